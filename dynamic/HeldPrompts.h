#pragma once
// Holds back the messages of the layers below while a package is read, so
// that a damaged package is told once, by the reader's caller.
#include "platform/os/UserPrompt.h"

class HeldPrompts {
public:
    HeldPrompts() : previous_(os::SetPromptHandler([](const os::Prompt&) { return os::PromptAnswer::Ok; })) {}
    ~HeldPrompts() { os::SetPromptHandler(std::move(previous_)); }
    HeldPrompts(const HeldPrompts&) = delete;
    HeldPrompts& operator=(const HeldPrompts&) = delete;

private:
    os::PromptHandler previous_;
};
