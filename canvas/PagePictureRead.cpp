/*
 * Loads a picture file under a guard that turns a failure into a message, so the caller gets an
 * empty bitmap and not an exception.
 */
#include "canvas/PagePictureRead.h"

#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/UserActionGuard.h"

#include <cstdio>

gfx::Bitmap ReadPagePicture(const std::filesystem::path& file)
{
    gfx::Bitmap picture;
    const std::wstring failure = os::FailureOf(L"无法读取图片“" + os::FromUtf8(file.string()) + L"”", [&] {
        picture = gfx::ImageFile::Load(file, gfx::ImageFile::kPagePictureMaxPixels);
    });
    if (failure.empty())
        return picture;
    std::fprintf(stderr, "%s\n", os::ToUtf8(failure).c_str());
    return {};
}
