/*
 * Turns the errno of a failed file operation into the message the user sees. FileFailureText first
 * reduces the error to a Cause, then lets the task pick the wording. Causes without wording of
 * their own end in a general message that carries the system's text for the errno. TellFileFailure
 * shows a finished text and builds none itself.
 */
#include "store/FileFailure.h"

#include "platform/os/CodePage.h"
#include "platform/os/UserPrompt.h"

#include <cerrno>
#include <cstring>

namespace {

enum class Cause { DiskFull, NoPermission, ReadOnly, NotFound, Other };

Cause CauseOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return Cause::DiskFull;
    case EACCES:
    case EPERM: return Cause::NoPermission;
    case EROFS: return Cause::ReadOnly;
    case ENOENT: return Cause::NotFound;
    default: return Cause::Other;
    }
}

std::wstring SystemText(int error)
{
    char buffer[256] = {};
    // The GNU form: the text may be a constant rather than the buffer.
    return os::FromUtf8(strerror_r(error, buffer, sizeof buffer));
}

std::wstring SaveText(Cause cause, int error, const std::wstring& name)
{
    switch (cause) {
    case Cause::DiskFull: return L"磁盘已满，无法保存文件：" + name;
    case Cause::NoPermission: return L"没有权限写入文件：" + name;
    case Cause::ReadOnly: return L"磁盘为只读，无法保存文件：" + name;
    // The folder the file goes into is missing.
    case Cause::NotFound: return L"无法找到保存的文件：" + name;
    // Leaves the switch for the general text below, the one place in this function where the errno
    // itself is needed.
    case Cause::Other: break;
    }
    return L"无法保存文件：" + name + L"（" + SystemText(error) + L"）";
}

std::wstring ReadText(Cause cause, int error, const std::wstring& name)
{
    switch (cause) {
    case Cause::NoPermission: return L"没有权限读取文件：" + name;
    case Cause::NotFound: return L"无法找到文件：" + name;
    // A full or read-only disk has no wording of its own for reading, so EROFS, for example, gets
    // the general text with the system's message.
    default: break;
    }
    return L"无法读取文件：" + name + L"（" + SystemText(error) + L"）";
}

std::wstring ImportText(Cause cause, int error, const std::wstring& name)
{
    switch (cause) {
    case Cause::DiskFull: return L"磁盘已满，无法导入文件：" + name;
    case Cause::NoPermission: return L"没有权限写入，无法导入文件：" + name;
    case Cause::ReadOnly: return L"磁盘为只读，无法导入文件：" + name;
    case Cause::NotFound: return L"无法找到文件：" + name;
    case Cause::Other: break;
    }
    return L"无法导入文件：" + name + L"（" + SystemText(error) + L"）";
}

}

std::wstring FileFailureText(FileTask task, int error, const std::wstring& name)
{
    const Cause cause = CauseOf(error);
    switch (task) {
    case FileTask::Save: return SaveText(cause, error, name);
    case FileTask::Read: return ReadText(cause, error, name);
    // Import is answered after the switch, so the function returns a text on every path.
    case FileTask::Import: break;
    }
    return ImportText(cause, error, name);
}

std::wstring DamagedFileText(const std::wstring& name)
{
    return L"文件已损坏：" + name;
}

void TellFileFailure(const std::wstring& text)
{
    os::AskUser({.text = text, .type = os::kPromptOk | os::kPromptIconError});
}
