#pragma once
// "添加引用文件" of the script event dialogs: the project's picker of
// scripts and stylesheets, and the line the picked file adds to the
// referenced-files text.
#include <string>

// Empty when nothing was picked, no project is open or the text names the
// file already (ignoring case).
std::wstring PickReferencedFileLine(const std::wstring& text);
