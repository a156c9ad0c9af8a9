/*
 * Installs a prompt handler bound to this object and restores the previous one on destruction, so
 * nested instances must end in reverse order.
 */
#include "support/ScriptedPrompts.h"

namespace tavrotest {

ScriptedPrompts::ScriptedPrompts(os::PromptAnswer defaultAnswer) : defaultAnswer_(defaultAnswer)
{
    previous_ = os::SetPromptHandler([this](const os::Prompt& prompt) {
        asked_.push_back(prompt);
        // The default is not used up: it answers every prompt that finds the queue empty.
        if (answers_.empty())
            return defaultAnswer_;
        os::PromptAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ScriptedPrompts::~ScriptedPrompts()
{
    os::SetPromptHandler(std::move(previous_));
}

std::vector<std::wstring> ScriptedPrompts::Texts() const
{
    std::vector<std::wstring> texts;
    for (const auto& prompt : asked_)
        texts.push_back(prompt.text);
    return texts;
}

}
