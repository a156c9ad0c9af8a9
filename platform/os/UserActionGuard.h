#pragma once
// Where an action of the user begins (a message taken from the queue, with
// every command, key and click in it; opening a page or a project; a worker
// started for the user), whatever a loader or writer throws stops that
// action and nothing more: what the action had begun is put back, and the
// user is told in one sentence what failed and why. Nothing else catches
// exceptions for the user.
#include <functional>
#include <string>

namespace os {

// The failure of an action that has no name of its own: a click, a key, a
// posted command, a task run for another thread.
inline constexpr wchar_t kActionFailedText[] = L"操作未能完成";

// Called as an action begins: what puts back the program's state as it is
// now, should the action fail (the open page's undo history, for one). The
// program installs it once; without one nothing is put back.
using RollbackMark = std::function<std::function<void()>()>;
void SetRollbackMark(RollbackMark mark);

// Runs the action; when it throws, the state marked before it is put back
// and the answer is the sentence "<failure>：<reason>" (the reason the
// exception gives), else an empty text.
std::wstring FailureOf(const std::wstring& failure, const std::function<void()>& action);

// As FailureOf, and the sentence is shown in the program's message box;
// true when the action ended normally. A failure while that box is up (a
// window behind it that fails to paint) goes to standard error, so that
// failures never pile boxes on boxes.
bool RunUserAction(const std::wstring& failure, const std::function<void()>& action);

// Shows a failure's sentence as RunUserAction does.
void TellFailure(const std::wstring& sentence);

}
