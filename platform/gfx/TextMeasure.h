#pragma once
// The program's one text measurer: one line of text in a face and size at
// 96 DPI, through the shared extent cache that the drawing back-ends fill
// under the same keys. Safe on worker threads.
#include <string>

#include "platform/os/WinTypes.h"

namespace gfx {

// The text's measured width and the font's line height + 1 (the cache's
// stored form).
void MeasureTextLine(const std::wstring& text, const std::wstring& face, float size, bool bold, bool useCache,
                     float& width, float& height);

// The box of the text: its widest line, and its lines at the font's line
// height, each rounded up. False (out untouched) for a size of 0 or less;
// false also when the box has no height.
bool MeasureTextBox(const std::wstring& text, const std::wstring& face, int size, bool bold, bool useCache,
                    os::SIZE& out);

}
