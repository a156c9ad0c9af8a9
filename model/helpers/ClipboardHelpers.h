#pragma once
// Plain text through the clipboard.
#include <string>

// Replaces the clipboard's content with the text.
void CopyTextToClipboard(const std::wstring& text);
// Empties the out text, then takes the clipboard's text; false when it holds
// none.
bool GetClipboardText(std::wstring& text);
