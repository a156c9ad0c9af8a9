#include "platform/os/WindowSystem.h"

#include "platform/os/CWnd.h"
#include "platform/os/CodePage.h"
#include "platform/os/UserActionGuard.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"

#include <algorithm>
#include <cstdio>

namespace os {

LRESULT WindowSystem::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!OnUiThread())
        return queue_.SendFromWorker({hwnd, message, wParam, lParam});
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    // The depth falls again whatever the procedure throws, so that the
    // window can still be freed.
    struct Dispatching {
        WindowSystem& system;
        Window* window;
        Dispatching(WindowSystem& s, Window* w) : system(s), window(w) { ++window->dispatchDepth; }
        ~Dispatching()
        {
            --window->dispatchDepth;
            system.FreeIfUnused(window);
        }
    } dispatching(*this, w);
    WNDPROC proc = w->proc;
    return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

// The worker waits until the UI thread, in whatever loop it runs, has
// handled the message; a window system going away releases it with 0.
LRESULT WindowSystem::CallOnUiThread(std::function<LRESULT()> call)
{
    if (OnUiThread())
        return call();
    return queue_.CallFromWorker(std::move(call));
}

bool WindowSystem::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool onUiThread = OnUiThread();
    return queue_.Post({hwnd, message, wParam, lParam, driver_->NowMs(), onUiThread ? input_.CursorPos() : POINT{}},
                       !onUiThread);
}

void WindowSystem::PostQuit(int code)
{
    queue_.PostQuit(code);
}

void WindowSystem::RunOnUiThread(std::function<void()> task)
{
    if (OnUiThread()) {
        task();
        return;
    }
    queue_.QueueTask(std::move(task));
}

void WindowSystem::RunWhenIdle(std::function<void()> task)
{
    idleTasks_.push_back(std::move(task));
}

bool WindowSystem::RunIdleTask()
{
    if (idleTasks_.empty())
        return false;
    std::function<void()> task = std::move(idleTasks_.front());
    idleTasks_.pop_front();
    RunUserAction(kActionFailedText, task);
    return true;
}

bool WindowSystem::RunCrossThreadWork()
{
    return queue_.RunCrossThreadWork([this](const MSG& msg) { return Send(msg.hwnd, msg.message, msg.wParam, msg.lParam); });
}

UINT_PTR WindowSystem::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs)
{
    if (!Find(hwnd))
        return 0;
    return queue_.SetTimer(hwnd, id, elapseMs, Now());
}

bool WindowSystem::KillTimer(HWND hwnd, UINT_PTR id)
{
    return queue_.KillTimer(hwnd, id);
}

std::optional<std::uint64_t> WindowSystem::NextDeadline() const
{
    std::optional<std::uint64_t> next = queue_.NextTimerDue();
    for (std::optional<std::uint64_t> due : {input_.HoverDue(), HeldMoveDue()}) {
        if (due && (!next || *due < *next))
            next = due;
    }
    return next;
}

// While a button is held (a drag), a lone mouse move taken within one
// refresh of the move before it waits for the next refresh; moves arriving
// meanwhile join it, and any other input behind it lets it through at once,
// in order. A pointer moving with no button held is followed move by move,
// as menus and lists opened on hover expect.
std::optional<std::uint64_t> WindowSystem::HeldMoveDue() const
{
    const std::optional<std::uint64_t> interval = driver_->RefreshIntervalMs();
    const bool dragging = input_.IsDown(VK_LBUTTON) || input_.IsDown(VK_RBUTTON);
    if (!interval || !dragging || !lastMoveTaken_ || !input_.OnlyMovePending())
        return std::nullopt;
    const std::uint64_t due = *lastMoveTaken_ + *interval;
    return Now() < due ? std::optional<std::uint64_t>(due) : std::nullopt;
}

std::optional<InputEvent> WindowSystem::TakeInput()
{
    if (HeldMoveDue())
        return std::nullopt;
    std::optional<InputEvent> event = input_.TakeNext();
    if (event && event->kind == InputKind::MouseMove)
        lastMoveTaken_ = Now();
    return event;
}

// Sent messages from other threads first, then posted messages, raw input,
// paint and timers, as the Windows queue orders them.
bool WindowSystem::NextMessage(MSG* msg, bool wait)
{
    const auto idleSince = std::chrono::steady_clock::now();
    bool ranWorkersWork = false;
    for (;;) {
        ranWorkersWork |= RunCrossThreadWork();
        driver_->PollInput([this](InputEvent e) { input_.Inject(std::move(e)); });
        FollowScreenSize();
        if (queue_.TakePosted(msg, driver_->NowMs(), input_.CursorPos()))
            return true;
        if (std::optional<InputEvent> event = TakeInput()) {
            if (ConvertInput(*event, msg))
                return true;
            continue;
        }
        HWND paintTarget = nullptr;
        if (FindPaintWindow(&paintTarget)) {
            *msg = {paintTarget, WM_PAINT, 0, 0, Now(), input_.CursorPos()};
            return true;
        }
        FireHoverIfDue();
        if (queue_.TakeDueTimer(msg, Now(), input_.CursorPos()))
            return true;
        if (queue_.HasWork())
            continue;
        PresentIfDirty();
        if (!wait)
            return false;
        // After an idle task or step, or a worker's task or call that may
        // have ended the caller's loop, the loop looks at its end condition
        // again instead of sleeping past it.
        const bool idleStepRan = RunIdleTask() || (testHooks_.idle && testHooks_.idle());
        if (idleStepRan || ranWorkersWork) {
            *msg = {nullptr, WM_NULL, 0, 0, Now(), input_.CursorPos()};
            return true;
        }
        WaitForWork(idleSince);
    }
}

// With a virtual clock a loop with nothing to do jumps to its next timer; with
// nothing at all to wait for it sleeps until another thread wakes it.
void WindowSystem::WaitForWork(std::chrono::steady_clock::time_point idleSince)
{
    std::optional<std::uint64_t> deadline = NextDeadline();
    if (driver_->HasVirtualClock()) {
        if (deadline) {
            driver_->AdvanceTo(*deadline);
            return;
        }
        if (testHooks_.stuckTimeoutMs) {
            auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - idleSince);
            if (std::uint64_t(waited.count()) >= *testHooks_.stuckTimeoutMs) {
                if (testHooks_.onStuck)
                    testHooks_.onStuck();
                return;
            }
            driver_->Wait(*testHooks_.stuckTimeoutMs);
            return;
        }
        driver_->Wait(std::nullopt);
        return;
    }
    std::uint64_t now = Now();
    if (deadline)
        driver_->Wait(*deadline > now ? *deadline - now : 0);
    else
        driver_->Wait(std::nullopt);
}

bool WindowSystem::GetMessage(MSG* msg)
{
    NextMessage(msg, true);
    return msg->message != WM_QUIT;
}

bool WindowSystem::PeekMessage(MSG* msg)
{
    return NextMessage(msg, false);
}

LRESULT WindowSystem::Dispatch(const MSG& msg)
{
    if (!msg.hwnd || !Find(msg.hwnd))
        return 0;
    const std::uint64_t paintsBefore = paint_.BeginPaints();
    LRESULT result = Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (msg.message == WM_PAINT && Find(msg.hwnd) && paint_.BeginPaints() == paintsBefore)
        Validate(msg.hwnd, nullptr);
    return result;
}

bool WindowSystem::Translate(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN)
        return false;
    wchar_t ch = msg.character;
    int vk = int(msg.wParam);
    if (!ch) {
        if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)
            ch = wchar_t(vk);
        else if (input_.IsDown(VK_CONTROL) && vk >= 'A' && vk <= 'Z')
            ch = wchar_t(vk - 'A' + 1);
    }
    if (!ch)
        return false;
    queue_.PostFirst({msg.hwnd, WM_CHAR, WPARAM(ch), msg.lParam, msg.time, msg.pt});
    return true;
}

bool WindowSystem::PreTranslateWalk(MSG& msg)
{
    HWND h = msg.hwnd;
    while (Window* w = Find(h)) {
        HWND next = w->parent;
        if (w->object && w->object->PreTranslateMessage(&msg))
            return true;
        h = next;
    }
    return false;
}

// Enter and Esc end the dialog that holds the target, unless the target asks
// for every key.
bool WindowSystem::DialogKeys(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || (msg.wParam != WPARAM(VK_RETURN) && msg.wParam != WPARAM(VK_ESCAPE)))
        return false;
    HWND top = Root(msg.hwnd);
    Window* dialog = Find(top);
    if (!dialog || !dialog->windowClass->dialog)
        return false;
    MSG copy = msg;
    LRESULT code = Send(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&copy));
    if (code & DLGC_WANTALLKEYS)
        return false;
    Send(top, WM_COMMAND, msg.wParam == WPARAM(VK_RETURN) ? IDOK : IDCANCEL, 0);
    return true;
}

// Every input and every posted command reaches the program here, in
// whatever loop: the one place where what the user set going is guarded.
void WindowSystem::Process(MSG& msg)
{
    const std::wstring failure = FailureOf(kActionFailedText, [&] {
        if (msg.hwnd && (PreTranslateWalk(msg) || DialogKeys(msg)))
            return;
        Translate(msg);
        Dispatch(msg);
    });
    if (failure.empty())
        return;
    if (msg.message != WM_PAINT) {
        TellFailure(failure);
        return;
    }
    // A window that fails to paint would fail again as soon as the box is
    // gone: it is told once, and left painted as far as it got.
    if (Find(msg.hwnd))
        Validate(msg.hwnd, nullptr);
    if (paintFailed_.insert(msg.hwnd).second)
        TellFailure(failure);
    else
        std::fprintf(stderr, "%s\n", ToUtf8(failure).c_str());
}

void WindowSystem::RunLoopWhile(const std::function<bool()>& keepRunning)
{
    while (keepRunning()) {
        MSG msg;
        if (!GetMessage(&msg)) {
            PostQuit(int(msg.wParam));
            return;
        }
        Process(msg);
    }
}

int WindowSystem::RunMessageLoop()
{
    MSG msg;
    while (GetMessage(&msg))
        Process(msg);
    return int(msg.wParam);
}

void WindowSystem::PumpPending()
{
    MSG msg;
    while (PeekMessage(&msg)) {
        if (msg.message == WM_QUIT) {
            PostQuit(int(msg.wParam));
            return;
        }
        Process(msg);
    }
}

// Moves the virtual clock forward, stopping at every timer and hover that
// falls due on the way.
void WindowSystem::AdvanceClock(std::uint64_t ms)
{
    std::uint64_t target = Now() + ms;
    PumpPending();
    for (;;) {
        std::optional<std::uint64_t> next = NextDeadline();
        if (!next || *next > target)
            break;
        driver_->AdvanceTo(std::max(*next, Now()));
        PumpPending();
    }
    driver_->AdvanceTo(target);
    PumpPending();
}

}
