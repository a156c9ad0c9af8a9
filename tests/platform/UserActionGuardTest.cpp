// Whatever a user's action throws stops that action alone: the user reads
// one sentence naming what failed and why, what the action began is put
// back, and the message loop goes on with the next click.
#include "RecordingWindow.h"

#include "platform/os/TestHarness.h"
#include "platform/os/UserActionGuard.h"
#include "platform/os/WindowApi.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

using tavrotest::RecordingWindow;

namespace user_action_guard_test {

using namespace os;

TEST(UserActionGuard, TheSentenceNamesWhatFailedAndWhy)
{
    struct Case {
        const char* what;
        std::function<void()> action;
        std::wstring sentence;
    } cases[] = {
        {"finished", [] {}, L""},
        {"a reason in UTF-8", [] { throw std::runtime_error("\xE7\xA3\x81\xE7\x9B\x98\xE5\xB7\xB2\xE6\xBB\xA1"); },
         L"无法保存页面“a.qel”：磁盘已满"},
        {"a library's own text", [] { throw std::bad_alloc(); }, L"无法保存页面“a.qel”：std::bad_alloc"},
        {"an exception without a text", [] { throw std::runtime_error(""); }, L"无法保存页面“a.qel”：未知错误"},
        {"not an exception class", [] { throw 42; }, L"无法保存页面“a.qel”：未知错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FailureOf(L"无法保存页面“a.qel”", c.action), c.sentence);
    }
}

TEST(UserActionGuard, AFailedActionIsToldInAnErrorBoxAndTheCallerLearnsIt)
{
    tavrotest::ScriptedPrompts prompts;
    EXPECT_TRUE(RunUserAction(L"无法打开页面“a.qel”", [] {}));
    EXPECT_TRUE(prompts.Asked().empty());
    EXPECT_FALSE(RunUserAction(L"无法打开页面“a.qel”", [] { throw std::runtime_error("Is a directory"); }));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, L"无法打开页面“a.qel”：Is a directory");
    EXPECT_EQ(prompts.Asked()[0].type, unsigned(kPromptOk | kPromptIconError));
}

// A click, a posted command and a paint that throw: each is told, and the
// loop goes on to the next input. A window that fails to paint is told
// once, not at every paint the box under it causes.
TEST(UserActionGuard, TheMessageLoopTellsAFailedHandlerAndGoesOn)
{
    TestHarness harness;
    tavrotest::ScriptedPrompts prompts;
    RecordingWindow failing;
    failing.CreatePopup({0, 0, 200, 200});
    failing.fill = RGB(255, 255, 255);
    RecordingWindow healthy;
    healthy.CreatePopup({300, 0, 500, 200});
    failing.hook = [](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_LBUTTONDOWN)
            throw std::runtime_error("click");
        if (message == WM_USER + 1)
            throw std::logic_error("command");
        if (message == WM_PAINT)
            throw std::runtime_error("paint");
        return std::nullopt;
    };
    harness.Pump();
    harness.Click(failing.m_hWnd);
    failing.PostMessage(WM_USER + 1, 0, 0);
    harness.Pump();
    for (int paint = 0; paint < 3; ++paint) {
        InvalidateRect(failing.m_hWnd, nullptr, true);
        harness.Pump();
    }
    harness.Click(healthy.m_hWnd);
    EXPECT_EQ(healthy.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::wstring>{L"操作未能完成：paint", L"操作未能完成：click",
                                                          L"操作未能完成：command"}));
    EXPECT_TRUE(IsWindow(failing.m_hWnd));
}

// The mark the program installs is taken as each action on the user
// interface's thread begins, and put back only when the action fails.
TEST(UserActionGuard, AFailedActionPutsBackWhatItsMarkRecorded)
{
    TestHarness harness;
    tavrotest::ScriptedPrompts prompts;
    int marks = 0;
    int putBack = 0;
    SetRollbackMark([&] {
        ++marks;
        return std::function<void()>([&] { ++putBack; });
    });
    RunUserAction(L"x", [] {});
    EXPECT_EQ(putBack, 0);
    RunUserAction(L"x", [] { throw std::runtime_error("y"); });
    EXPECT_EQ(putBack, 1);
    const int marksOnUiThread = marks;
    std::thread([] { EXPECT_FALSE(FailureOf(L"x", [] { throw std::runtime_error("y"); }).empty()); }).join();
    EXPECT_EQ(marks, marksOnUiThread) << "a worker has no user interface state to put back";
    EXPECT_EQ(putBack, 1);
    SetRollbackMark({});
}

}
