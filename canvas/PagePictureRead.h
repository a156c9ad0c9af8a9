#pragma once
// Every picture file a page names is read here. A picture that cannot be
// read, whatever its reader throws, is a missing picture: the page shows it
// as missing and opens, paints and saves as it would without it. The
// reason goes to standard error; a box for it would come back at every
// paint.
#include "platform/gfx/Bitmap.h"

#include <filesystem>

gfx::Bitmap ReadPagePicture(const std::filesystem::path& file);
