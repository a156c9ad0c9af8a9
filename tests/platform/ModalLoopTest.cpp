/*
 * Runs modal dialogs inside real message loops and checks owners, focus, results, worker threads
 * and windows destroyed in the middle of a dispatch. DoModal blocks its caller, so a test first
 * queues a step with WhenIdle or WhenShown and then opens the dialog; the step runs inside the
 * modal loop and has to close it. Results are compared after the blocking call returns. Tests with
 * workers also depend on which side is waiting for the other.
 */
#include "RecordingWindow.h"

#include "platform/os/CDialogEx.h"
#include "platform/os/TestHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using tavrotest::RecordingWindow;

namespace modal_loop_test {

using namespace os;

constexpr UINT kAskValue = WM_USER + 5;

// The tests find this dialog by its caption. It answers kAskValue with twice wParam, so a sender
// can tell a real answer from a default one.
class AnswerDialog : public CDialogEx {
public:
    using CDialogEx::CDialogEx;

    bool OnInitDialog() override
    {
        SetWindowText(L"问题");
        MoveWindow({300, 300, 600, 500});
        return CDialogEx::OnInitDialog();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kAskValue) {
            ++asked;
            return LRESULT(wParam * 2);
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }

    int asked = 0;
};

// A main window with one button; clicking it runs the dialog modally.
struct MainWithButton {
    RecordingWindow main;
    RecordingWindow button;
    int result = 0;
    std::function<void(AnswerDialog&)> whileOpen;

    MainWithButton()
    {
        main.CreatePopup({0, 0, 800, 600});
        button.CreateChild(main.m_hWnd, {10, 10, 90, 40}, 1001, L"打开");
        // The dialog runs inside the handler of the button's mouse-up, so a click on the button
        // does not return until the dialog has closed and result is set.
        button.hook = [this](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_LBUTTONUP) {
                AnswerDialog dialog(CDialogEx::kEmptyPopupTemplate, &button);
                result = dialog.DoModal();
            }
            return std::nullopt;
        };
    }
};

TEST(ModalLoop, DialogFromAButtonDisablesTheOwnerAndReturnsTheAnswer)
{
    TestHarness harness;
    MainWithButton ui;
    bool ownerWasDisabled = false;
    bool clickOnOwnerArrived = false;
    // This must be queued before the click, which blocks until the step has pressed Return.
    harness.WhenIdle([&] {
        HWND dialog = harness.FindByCaption(L"问题");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(harness.Active(), dialog);
        // The dialog was given the button as its parent, yet its owner is the top-level window
        // around it.
        EXPECT_EQ(GetParent(dialog), ui.main.m_hWnd);
        ownerWasDisabled = !IsWindowEnabled(ui.main.m_hWnd);
        int before = ui.button.Count(WM_LBUTTONDOWN);
        // The owner is disabled, so this click must not reach its button; a second dialog would
        // open if it did.
        harness.Click(ui.button.m_hWnd);
        clickOnOwnerArrived = ui.button.Count(WM_LBUTTONDOWN) != before;
        harness.PressKey(VK_RETURN);
    });

    harness.Click(ui.button.m_hWnd);

    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_FALSE(clickOnOwnerArrived);
    EXPECT_EQ(ui.result, IDOK);
    EXPECT_TRUE(IsWindowEnabled(ui.main.m_hWnd));
    EXPECT_EQ(harness.Active(), ui.main.m_hWnd);
    EXPECT_EQ(harness.FindByCaption(L"问题"), nullptr);
    // No step is left over, which proves that the checks inside the dialog did run.
    EXPECT_EQ(harness.PendingSteps(), 0u);
}

TEST(ModalLoop, EscapeCancelsUnlessAControlSwallowsIt)
{
    TestHarness harness;
    MainWithButton ui;
    harness.WhenIdle([&] {
        HWND dialog = harness.FindByCaption(L"问题");
        RecordingWindow edit;
        edit.CreateChild(dialog, {10, 10, 100, 30}, 2547);
        edit.hook = [](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            // A control is asked with the key in wParam. By claiming Escape it gets the key
            // itself, and the dialog does not take it as Cancel.
            if (message == WM_GETDLGCODE && wParam == WPARAM(VK_ESCAPE))
                return DLGC_WANTALLKEYS;
            return std::nullopt;
        };
        edit.SetFocus();
        harness.PressKey(VK_ESCAPE);
        EXPECT_EQ(edit.Count(WM_KEYDOWN), 1);
        EXPECT_TRUE(IsWindow(dialog));
        // With the focus off the claiming control, the same key now cancels.
        SetFocus(dialog);
        harness.PressKey(VK_ESCAPE);
    });
    harness.Click(ui.button.m_hWnd);
    EXPECT_EQ(ui.result, IDCANCEL);
}

TEST(ModalLoop, NestedDialogsUnwindInOrder)
{
    TestHarness harness;
    RecordingWindow main;
    main.CreatePopup({0, 0, 400, 400});
    int outerResult = 0;
    int innerResult = 0;
    harness.WhenIdle([&] {
        HWND outer = GetActiveWindow();
        AnswerDialog inner(CDialogEx::kEmptyPopupTemplate, CWnd::FromHandlePermanent(outer));
        // Queued from within the outer dialog's step, this one runs in the inner loop that DoModal
        // starts below.
        harness.WhenIdle([&] {
            EXPECT_FALSE(IsWindowEnabled(outer));
            inner.EndDialog(7);
        });
        innerResult = inner.DoModal();
        EXPECT_TRUE(IsWindowEnabled(outer));
        // By now the inner loop has ended and the outer dialog is enabled again, so the posted OK
        // closes the outer one.
        CWnd::FromHandlePermanent(outer)->PostMessage(WM_COMMAND, IDOK);
    });
    AnswerDialog outer(CDialogEx::kEmptyPopupTemplate, &main);
    outerResult = outer.DoModal();
    EXPECT_EQ(innerResult, 7);
    EXPECT_EQ(outerResult, IDOK);
}

// A veil that, 5 ms after it opens, runs the real dialog from a posted
// message: two nested loops driven by the virtual clock.
class Veil : public CDialogEx {
public:
    Veil(CDialogEx& inner, CWnd* owner)
        : CDialogEx(kEmptyPopupTemplate, owner)
        , inner_(inner)
    {
    }

    bool OnInitDialog() override
    {
        // The alpha value set next takes effect only on a layered window; 10 of 255 is almost
        // transparent.
        ModifyStyleEx(0, WS_EX_LAYERED);
        SetLayeredWindowAttributes(m_hWnd, 0, 10, LWA_ALPHA);
        SetTimer(1, 5);
        return CDialogEx::OnInitDialog();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER) {
            // The dialog is started from a posted message, so this timer handler can return first.
            // The timer is stopped because it would otherwise fire every 5 ms.
            PostMessage(kRunDialog);
            KillTimer(1);
            return 0;
        }
        if (message == kRunDialog) {
            // The veil stays open while the inner dialog runs and then passes its answer on, with
            // anything but IDOK becoming IDCANCEL.
            EndDialog(inner_.DoModal() == IDOK ? IDOK : IDCANCEL);
            return 1;
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }

private:
    static constexpr UINT kRunDialog = 0x1414;
    CDialogEx& inner_;
};

TEST(ModalLoop, DialogRunFromATimerInsideAVeilNests)
{
    TestHarness harness;
    RecordingWindow main;
    main.CreatePopup({0, 0, 800, 600});
    // No owner is given, so the checks below show that the active veil becomes the owner.
    AnswerDialog dialog;
    Veil veil(dialog, &main);
    // The veil opens first, so the step waits for the caption of the real dialog and not just for
    // an idle moment.
    harness.WhenShown(L"问题", [&](HWND shown) {
        EXPECT_EQ(GetActiveWindow(), shown);
        HWND veilHandle = GetWindow(shown, GW_OWNER);
        EXPECT_FALSE(IsWindowEnabled(veilHandle));
        // The owners form a chain from dialog to veil to main window, and both windows below the
        // dialog are disabled.
        EXPECT_FALSE(IsWindowEnabled(GetWindow(veilHandle, GW_OWNER)));
        harness.PressKey(VK_RETURN);
    });
    std::uint64_t started = GetTickCount64();
    EXPECT_EQ(veil.DoModal(), IDOK);
    EXPECT_GE(GetTickCount64() - started, 5u);
    EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
    EXPECT_EQ(harness.Active(), main.m_hWnd);
}

TEST(ModalLoop, WorkerSendIsHandledInsideTheModalLoop)
{
    TestHarness harness;
    MainWithButton ui;
    std::thread worker;
    std::atomic<LRESULT> workerGot{0};
    harness.WhenIdle([&] {
        HWND dialog = harness.FindByCaption(L"问题");
        // dialog is captured by value, because the step and its locals may be gone while the
        // worker still runs.
        worker = std::thread([&, dialog] {
            // The send blocks the worker until the modal loop has answered 21 with 42. Only then
            // is OK posted, so the dialog cannot close before the question is handled.
            workerGot = ::os::SendMessage(dialog, kAskValue, 21, 0);
            ::os::PostMessage(dialog, WM_COMMAND, IDOK, 0);
        });
    });
    harness.Click(ui.button.m_hWnd);
    worker.join();
    EXPECT_EQ(workerGot.load(), 42);
    EXPECT_EQ(ui.result, IDOK);
}

TEST(ModalLoop, SendToAWindowThatDiesReleasesTheWorker)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({0, 0, 10, 10});
    HWND dead = w.m_hWnd;
    w.DestroyWindow();
    LRESULT got = -1;
    // The UI thread sits in join and handles no messages, so a send that waited for it would never
    // return.
    std::thread([&] { got = ::os::SendMessage(dead, WM_USER, 1, 2); }).join();
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(::os::PostMessage(dead, WM_USER, 0, 0));
}

TEST(ModalLoop, AWorkerWaitingOnTheUiThreadLeavesBeforeTheWindowSystemGoes)
{
    // Both are declared outside the scope, since the worker may still write its result while the
    // harness is being taken down.
    std::atomic<LRESULT> got{-1};
    std::thread worker;
    {
        TestHarness harness;
        WindowSystem* windows = &harness.System();
        harness.Driver().Wait(0);  // forget any earlier wake-up
        // No loop runs the queued call, so the worker is still waiting when the scope ends. It is
        // let go with 0, and the 7 is never produced.
        worker = std::thread([&got, windows] { got = windows->CallOnUiThread([] { return LRESULT(7); }); });
        // Only the worker's queued call wakes the driver.
        harness.Driver().Wait(std::nullopt);
    }
    worker.join();
    EXPECT_EQ(got.load(), 0);
}

TEST(ModalLoop, InvalidateFromAWorkerIsThreadSafe)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({0, 0, 100, 100});
    // Gets the first paint out of the way, so that only the paint caused by the worker is counted.
    harness.Pump();
    int paintsBefore = w.Count(WM_PAINT);
    std::thread([&] {
        // Fifty overlapping rectangles, from (0,0,2,2) to (49,49,51,51), add up to a single paint.
        for (int i = 0; i < 50; ++i) {
            RECT r{i, i, i + 2, i + 2};
            InvalidateRect(w.m_hWnd, &r, false);
        }
    }).join();
    harness.Pump();
    EXPECT_EQ(w.Count(WM_PAINT), paintsBefore + 1);
    EXPECT_FALSE(harness.InvalidRect(w.m_hWnd).has_value());
}

class SelfDestroying : public RecordingWindow {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN) {
            // After this the object is gone, so the handler returns at once without touching a
            // member or the base class.
            delete this;
            return 0;
        }
        return RecordingWindow::WindowProc(message, wParam, lParam);
    }
};

TEST(ModalLoop, HandlerThatDeletesItsWindowLeavesNothingDangling)
{
    TestHarness harness;
    RecordingWindow parent;
    parent.CreatePopup({0, 0, 200, 200});
    // Plain new without an owner, because the window deletes itself on the click.
    auto* child = new SelfDestroying;
    child->CreateChild(parent.m_hWnd, {10, 10, 50, 50}, 5);
    // The handle is copied now, as child must not be read after the click.
    HWND handle = child->m_hWnd;
    // A timer and a posted message are still due when the window dies; neither may reach the
    // deleted object.
    child->SetTimer(1, 5);
    ::os::PostMessage(handle, WM_USER + 1, 0, 0);

    harness.Click(handle);

    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(GetChildWindows(parent.m_hWnd).empty());
    // 20 ms is well past the timer's 5 ms, so a timer that outlived its window would fire here.
    harness.Advance(20);
    EXPECT_EQ(::os::SendMessage(handle, WM_USER, 0, 0), 0);

    RecordingWindow next;
    next.CreateChild(parent.m_hWnd, {10, 10, 50, 50}, 5);
    // A handle is not given out again at once, so a stale copy cannot reach the new window.
    EXPECT_NE(next.m_hWnd, handle);
}

TEST(ModalLoop, DestroyInsideNestedDispatchFreesAfterUnwinding)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({0, 0, 50, 50});
    HWND handle = w.m_hWnd;
    bool aliveAfterInnerSend = true;
    // WM_USER sends a second message whose handler destroys the window, so two dispatches to it
    // are still on the stack when it dies.
    w.hook = [&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            ::os::SendMessage(handle, WM_USER + 1, 0, 0);
            // The window already counts as gone here, yet this handler still runs to its end and
            // its 5 reaches the sender.
            aliveAfterInnerSend = IsWindow(handle);
            return 5;
        }
        if (message == WM_USER + 1)
            DestroyWindow(handle);
        return std::nullopt;
    };
    EXPECT_EQ(::os::SendMessage(handle, WM_USER, 0, 0), 5);
    EXPECT_FALSE(aliveAfterInnerSend);
    EXPECT_EQ(w.m_hWnd, nullptr);
    // w lives on the stack and outlasts its window, so its counts can still be read; each teardown
    // message came once.
    EXPECT_EQ(w.Count(WM_DESTROY), 1);
    EXPECT_EQ(w.Count(WM_NCDESTROY), 1);
}

}
