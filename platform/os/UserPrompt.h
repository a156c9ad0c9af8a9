#pragma once
// Every question or message the program puts to the user passes through one
// seam: the toolkit installs its message box here, tests install scripted
// answers, and nothing else shows a box directly. A question asked on a
// worker thread is put to the user on the UI thread, and the worker waits
// for the answer.
#include <functional>
#include <string>

namespace os {

// Button sets and icons keep the Windows message-box bit values.
enum PromptType : unsigned {
    kPromptOk = 0x0,
    kPromptOkCancel = 0x1,
    kPromptYesNoCancel = 0x3,
    kPromptYesNo = 0x4,
    kPromptIconError = 0x10,
    kPromptIconQuestion = 0x20,
    kPromptIconWarning = 0x30,
    kPromptIconInfo = 0x40,
};

// Answers keep the Windows identifiers, so a box's button id is its answer.
enum class PromptAnswer : int {
    Ok = 1,
    Cancel = 2,
    Yes = 6,
    No = 7,
};

// Which box asks: the program's own toolkit box or the framework's plain one.
enum class PromptStyle { Toolkit, Plain };

struct Prompt {
    std::wstring text;
    std::wstring caption;
    unsigned type = kPromptOk;
    PromptStyle style = PromptStyle::Toolkit;
};

using PromptHandler = std::function<PromptAnswer(const Prompt&)>;

// Shows the prompt through the installed handler and returns its answer.
// Without a handler the text goes to standard error and the answer is the
// default button's (OK, or Yes for the yes/no sets).
PromptAnswer AskUser(const Prompt& prompt);

// The program's message box in the toolkit style, with OK alone or OK and
// Cancel: Ok for OK or yes, Cancel for cancel or a box closed otherwise.
PromptAnswer ShowAlert(const std::wstring& text, PromptType type);

// Installs a handler and returns the one it replaces.
PromptHandler SetPromptHandler(PromptHandler handler);

}
