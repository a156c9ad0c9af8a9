/*
 * Runs an action between taking a rollback mark and, if it throws, restoring that mark and
 * reporting the failure. RunUserAction gets the sentence from FailureOf and passes it to
 * TellFailure, which shows a box or, if this thread is already showing one, prints the sentence.
 * LoopStuck passes through FailureOf and PutBack uncaught. The installed mark is shared between
 * threads under a mutex, while the telling flag belongs to each thread.
 */
#include "platform/os/UserActionGuard.h"

#include "platform/os/CodePage.h"
#include "platform/os/LoopStuck.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WindowSystem.h"

#include <cstdio>
#include <exception>
#include <mutex>

namespace os {
namespace {

const wchar_t kUnknownReason[] = L"未知错误";

std::mutex& MarkLock()
{
    static std::mutex lock;
    return lock;
}

RollbackMark& InstalledMark()
{
    static RollbackMark mark;
    return mark;
}

// Whether this thread is showing a failure now.
thread_local bool telling = false;

// Call this only inside a catch handler: the bare throw raises the exception being handled again
// to find its type, and with none it would end the program.
std::wstring ReasonOfCurrentException()
{
    try {
        throw;
    } catch (const std::exception& error) {
        const std::wstring reason = FromUtf8(error.what());
        return reason.empty() ? kUnknownReason : reason;
    } catch (...) {
        return kUnknownReason;
    }
}

// The state marked is the user interface's: an action on a worker thread
// has none to put back.
std::function<void()> MarkNow()
{
    WindowSystem* windows = WindowSystem::Existing();
    if (!windows || !windows->OnUiThread())
        return {};
    // Copied under the lock but called after it is released, so a mark that itself calls
    // SetRollbackMark does not deadlock.
    RollbackMark mark;
    {
        std::lock_guard<std::mutex> guard(MarkLock());
        mark = InstalledMark();
    }
    return mark ? mark() : std::function<void()>();
}

void PutBack(const std::function<void()>& restore)
{
    if (!restore)
        return;
    try {
        restore();
    } catch (const LoopStuck&) {
        // This handler has to stand before the catch-all, which would otherwise swallow LoopStuck
        // and merely print it.
        throw;
    } catch (...) {
        std::fprintf(stderr, "%s\n", ToUtf8(L"无法撤销未完成的操作：" + ReasonOfCurrentException()).c_str());
    }
}

}

void SetRollbackMark(RollbackMark mark)
{
    std::lock_guard<std::mutex> guard(MarkLock());
    InstalledMark() = std::move(mark);
}

std::wstring FailureOf(const std::wstring& failure, const std::function<void()>& action)
{
    const std::function<void()> restore = MarkNow();
    try {
        action();
        return L"";
    } catch (const LoopStuck&) {
        throw;
    } catch (...) {
        // The colon keeps the sentence non-empty even when both texts around it are empty, so
        // RunUserAction can read an empty result as success.
        const std::wstring sentence = failure + L"：" + ReasonOfCurrentException();
        PutBack(restore);
        return sentence;
    }
}

void TellFailure(const std::wstring& sentence)
{
    if (telling) {
        std::fprintf(stderr, "%s\n", ToUtf8(sentence).c_str());
        return;
    }
    // The destructor clears the flag even if ShowAlert throws; otherwise every later failure on
    // this thread would only be printed.
    struct Telling {
        Telling() { telling = true; }
        ~Telling() { telling = false; }
    } now;
    ShowAlert(sentence, PromptType(kPromptOk | kPromptIconError));
}

bool RunUserAction(const std::wstring& failure, const std::function<void()>& action)
{
    const std::wstring sentence = FailureOf(failure, action);
    if (sentence.empty())
        return true;
    TellFailure(sentence);
    return false;
}

}
