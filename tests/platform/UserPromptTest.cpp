#include "platform/os/UserPrompt.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

TEST(UserPrompt, ScriptedAnswersInOrderThenDefault)
{
    tavrotest::ScriptedPrompts prompts(os::kAnswerCancel);
    prompts.Queue(os::kAnswerYes);
    EXPECT_EQ(os::AskUser({L"确定要移除项目！", L"", os::kPromptYesNo}), os::kAnswerYes);
    EXPECT_EQ(os::AskUser({L"无法找到ROWID"}), os::kAnswerCancel);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"确定要移除项目！", L"无法找到ROWID"}));
}
