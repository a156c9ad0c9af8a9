#pragma once
// What the user is told when a file cannot be written, read or installed:
// what happened, taken from the errno of the call that failed, and the
// user's own file (never a temporary or staging path), shown as an error.
// Every writer of the stores and every package installer tells it here,
// so one cause reads the same wherever it happens.
//
//   ENOSPC, EDQUOT  the disk is full
//   EACCES, EPERM   no permission
//   EROFS           the disk is read-only
//   ENOENT          not found
//   anything else   the system's own text for the errno
#include <string>

enum class FileTask {
    Save,    // writing the user's file
    Read,    // reading it, where that has to come before a save
    Import,  // installing a package into the program's or the site's folders
};

std::wstring FileFailureText(FileTask task, int error, const std::wstring& name);
// The file's bytes are not what the program wrote.
std::wstring DamagedFileText(const std::wstring& name);
// Shows the text in the message box with the error icon.
void TellFileFailure(const std::wstring& text);
