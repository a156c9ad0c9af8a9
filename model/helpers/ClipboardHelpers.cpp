/*
 * Passes plain text to and from the clipboard, turning an absent text into false with an emptied
 * out string.
 */
#include "model/helpers/ClipboardHelpers.h"

#include "platform/os/Clipboard.h"

void CopyTextToClipboard(const std::wstring& text)
{
    os::Clipboard::SetText(text);
}

bool GetClipboardText(std::wstring& text)
{
    text.clear();
    std::optional<std::wstring> held = os::Clipboard::GetText();
    if (!held)
        return false;
    text = *held;
    return true;
}
