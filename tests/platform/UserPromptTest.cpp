/*
 * Queues one scripted answer and asks two questions, so the second gets the default passed at
 * construction, and both texts are recorded in order.
 */
#include "platform/os/UserPrompt.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

TEST(UserPrompt, ScriptedAnswersInOrderThenDefault)
{
    tavrotest::ScriptedPrompts prompts(os::PromptAnswer::Cancel);
    prompts.Queue(os::PromptAnswer::Yes);
    EXPECT_EQ(os::AskUser({L"确定要移除项目！", L"", os::kPromptYesNo}), os::PromptAnswer::Yes);
    EXPECT_EQ(os::AskUser({L"无法找到ROWID"}), os::PromptAnswer::Cancel);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"确定要移除项目！", L"无法找到ROWID"}));
}
