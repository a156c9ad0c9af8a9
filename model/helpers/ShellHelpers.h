#pragma once
// Opening pages of the online help in the desktop's browser.

// The address help pages are found under.
inline constexpr const wchar_t* kHelpBaseAddress = L"https://help.tavrosoft.example";

// Only for command 21 (the caption's help button): opens
// "<help base>/help/<page>".
void OpenHelpPage(int command, int page);
