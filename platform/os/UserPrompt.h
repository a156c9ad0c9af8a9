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

// Answers keep the Windows identifiers.
enum PromptAnswer : int {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

// Which box asks: the program's own toolkit box or the framework's plain one.
enum class PromptStyle { Toolkit, Plain };

struct Prompt {
    std::wstring text;
    std::wstring caption;
    unsigned type = kPromptOk;
    PromptStyle style = PromptStyle::Toolkit;
};

using PromptHandler = std::function<int(const Prompt&)>;

// Shows the prompt through the installed handler and returns its answer.
// Without a handler the text goes to standard error and the answer is the
// default button's (OK, or Yes for the yes/no sets).
int AskUser(const Prompt& prompt);

// The program's message box in the toolkit style: type 0 OK, 1 OK and
// Cancel. 1 for OK or yes, 2 for cancel or a box closed otherwise.
int ShowAlert(const std::wstring& text, unsigned type);

// Installs a handler and returns the one it replaces.
PromptHandler SetPromptHandler(PromptHandler handler);

}
