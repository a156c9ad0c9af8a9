#pragma once
#include "platform/os/UserPrompt.h"

#include <deque>
#include <vector>

namespace tavrotest {

// Answers every prompt while alive: the queued answers first, then the
// default answer; records what was asked.
class ScriptedPrompts {
public:
    explicit ScriptedPrompts(os::PromptAnswer defaultAnswer = os::PromptAnswer::Ok);
    ~ScriptedPrompts();
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    void Queue(os::PromptAnswer answer) { answers_.push_back(answer); }
    const std::vector<os::Prompt>& Asked() const { return asked_; }
    std::vector<std::wstring> Texts() const;

private:
    os::PromptAnswer defaultAnswer_;
    std::deque<os::PromptAnswer> answers_;
    std::vector<os::Prompt> asked_;
    os::PromptHandler previous_;
};

}
