/*
 * Loads a picture and, unless it already has the wanted size, draws it into a new bitmap whose
 * longer side is capped.
 */
#include "uikit/controls/LoadThumbnail.h"

#include "platform/gfx/Graphics.h"
#include "platform/gfx/ImageFile.h"

#include <system_error>

std::unique_ptr<gfx::Bitmap> LoadThumbnail(const std::filesystem::path& path, int maxWidth, int maxHeight,
                                           os::SIZE* sourceSize)
{
    // With an error code the check answers false for a path that can't be read instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    gfx::Bitmap picture = gfx::ImageFile::Load(path);
    if (!picture.IsValid())
        return nullptr;
    const int width = picture.Width();
    const int height = picture.Height();
    // Written only once the picture has loaded; after a null result the caller's value is
    // unchanged.
    if (sourceSize)
        *sourceSize = {width, height};
    if (width == maxWidth && height == maxHeight)
        return std::make_unique<gfx::Bitmap>(std::move(picture));
    int targetWidth = width;
    int targetHeight = height;
    // The longer side sets the scale: 400 x 800 with a limit of 100 gives 0.125, so 50 x 100.
    // Smaller pictures are not enlarged.
    if (height > width) {
        if (height >= maxHeight) {
            const float scale = float(maxHeight) / float(height);
            targetHeight = maxHeight;
            targetWidth = int(float(width) * scale);
        }
    } else if (width >= maxWidth) {
        const float scale = float(maxWidth) / float(width);
        targetWidth = maxWidth;
        targetHeight = int(float(height) * scale);
    }
    // A very flat picture can round to no rows: 1000 x 2 at width 100 gives int(0.2), which is 0,
    // hence the minimum of 1.
    auto thumbnail = std::make_unique<gfx::Bitmap>(std::max(targetWidth, 1), std::max(targetHeight, 1));
    {
        // The inner block ends the drawing before the bitmap is handed out.
        gfx::Graphics graphics(*thumbnail);
        graphics.DrawImage(picture, gfx::RectF{0, 0, float(targetWidth), float(targetHeight)});
    }
    return thumbnail;
}
