#pragma once
// The window system of the program: one in-process tree of windows owned by
// the UI thread, its message queue, input routing, painting into per-window
// back buffers and the composition of the screen. The Win32-shaped free
// functions of WindowApi.h are the interface the rest of the program uses;
// this class is what they share.
//
// The class keeps the window table and the tree and routes to its
// collaborators, which hold the rest of the state:
//   MessageQueue  posted and cross-thread messages, worker calls, tasks, quit, timers
//   InputState    raw input, focus, active window, capture, pointer, keys, hover, caret
//   PaintState    invalid areas, back buffers, the composed screen (with Compositor)
//
// Index of the implementation files:
//   WindowSystem.cpp          lifetime, classes, creation, destruction, tree
//   WindowSystemGeometry.cpp  show, move, z-order, activation, focus, styles
//   WindowSystemMessages.cpp  send, post, the loop, timers
//   WindowSystemInput.cpp     raw input to messages, capture, hover, caret
//   WindowSystemPaint.cpp     invalidation, paint, scrolling, layered windows, screen
//   WindowSystemScrollBars.cpp standard window scroll bars
//   WindowSystemDragDrop.cpp  in-process drag and drop, desktop file drops
#include "platform/os/DataObject.h"
#include "platform/os/DropTarget.h"
#include "platform/os/InputEvent.h"
#include "platform/os/InputState.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/PaintState.h"
#include "platform/os/UiMapWriter.h"
#include "platform/os/WinConstants.h"
#include "platform/os/VideoDriver.h"
#include "platform/os/Window.h"
#include "platform/os/WindowClassEntry.h"
#include "platform/os/WindowRecords.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace os {

class CWnd;

struct CreateParams {
    DWORD exStyle = 0;
    std::wstring className;
    std::wstring windowName;
    DWORD style = 0;
    RECT rect;
    HWND parent = nullptr;
    int id = 0;
    void* createParam = nullptr;
    CWnd* object = nullptr;
};

class WindowSystem {
public:
    explicit WindowSystem(std::unique_ptr<VideoDriver> driver);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The program's window system, made on first use with the driver the
    // environment asks for (TAVRO_VIDEO, TAVRO_SCREEN).
    static WindowSystem& Instance();
    // Replaces the window system (tests, driver choice); windows still open
    // in the old one are torn down without messages.
    static void Install(std::unique_ptr<VideoDriver> driver);
    static std::unique_ptr<VideoDriver> DriverFromEnvironment();
    // The installed window system, or null; never makes one.
    static WindowSystem* Existing();

    VideoDriver& Driver() { return *driver_; }
    bool OnUiThread() const { return std::this_thread::get_id() == uiThread_; }

    // Classes
    bool RegisterClass(const WNDCLASS& cls);
    bool IsClassRegistered(const std::wstring& name) const;
    std::shared_ptr<WindowClassEntry> FindClass(const std::wstring& name) const;

    // Creation and the tree
    HWND Create(const CreateParams& params);
    bool Destroy(HWND hwnd);
    Window* Find(HWND hwnd) const;
    bool IsAlive(HWND hwnd) const;
    HWND Root(HWND hwnd) const;
    HWND GetParentOrOwner(HWND hwnd) const;
    HWND GetRelated(HWND hwnd, UINT relation) const;
    std::vector<HWND> Children(HWND hwnd) const;
    const std::vector<HWND>& TopLevels() const { return topLevels_; }
    std::vector<HWND> AllWindows() const;
    bool IsVisibleOnScreen(HWND hwnd) const;
    bool IsInputEnabled(HWND hwnd) const;

    // Geometry, state, z-order
    bool Show(HWND hwnd, int command);
    bool SetPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    bool Move(HWND hwnd, const RECT& rect, bool repaint);
    RECT WindowRectOnScreen(HWND hwnd) const;
    RECT ClientRect(HWND hwnd) const;
    POINT ClientOrigin(HWND hwnd) const;
    bool Enable(HWND hwnd, bool enable);
    LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value);
    LONG_PTR GetLong(HWND hwnd, int index) const;
    HWND SetActive(HWND hwnd, int how = WA_ACTIVE);
    HWND Active() const { return input_.Active(); }
    HWND SetFocus(HWND hwnd);
    HWND Focus() const { return input_.Focus(); }
    bool suppressActivateFocus = false;

    // Messages
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int code);
    void RunOnUiThread(std::function<void()> task);
    // Runs task on the UI thread once a loop has handled what was waiting and
    // shown the frame: one task per idle turn, in the order they came.
    void RunWhenIdle(std::function<void()> task);
    // Runs call on the UI thread, in whatever loop it is, and waits for it.
    LRESULT CallOnUiThread(std::function<LRESULT()> call);
    bool GetMessage(MSG* msg);
    bool PeekMessage(MSG* msg);
    bool Translate(const MSG& msg);
    LRESULT Dispatch(const MSG& msg);
    // PreTranslateMessage walk, dialog keys, translation, dispatch.
    void Process(MSG& msg);
    // Runs nested loops until keepRunning is false or WM_QUIT arrives.
    void RunLoopWhile(const std::function<bool()>& keepRunning);
    int RunMessageLoop();
    // Handles everything pending without waiting.
    void PumpPending();
    std::uint64_t Now() const { return driver_->NowMs(); }
    void AdvanceClock(std::uint64_t ms);

    // Timers
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
    bool KillTimer(HWND hwnd, UINT_PTR id);

    // Input
    void Inject(InputEvent event) { input_.Inject(std::move(event)); }
    bool HasPendingInput() const { return input_.HasPending(); }
    HWND SetCapture(HWND hwnd);
    bool ReleaseCapture();
    HWND Capture() const { return input_.Capture(); }
    bool TrackMouse(HWND hwnd, DWORD flags, UINT hoverTimeMs);
    short AsyncKeyState(int vk) const { return input_.AsyncKeyState(vk); }
    short KeyState(int vk) const { return input_.KeyState(vk); }
    POINT CursorPos() const { return input_.CursorPos(); }
    HCURSOR SetCursor(HCURSOR cursor);
    HCURSOR CurrentCursor() const { return input_.Cursor(); }
    std::pair<HWND, int> HitTest(POINT screen) const;
    void RunMoveLoop(HWND hwnd, POINT screen);
    bool InMoveLoop() const { return moveLoop_.active; }
    const std::wstring& ImeComposition() const { return input_.ImeComposition(); }
    void SetImePoint(HWND hwnd, POINT client);

    // Caret
    bool CreateCaret(HWND hwnd, int width, int height);
    bool DestroyCaret();
    bool SetCaretPos(int x, int y);
    POINT CaretPos() const { return input_.CaretInfo().pos; }
    bool ShowCaret(HWND hwnd);
    bool HideCaret(HWND hwnd);
    HWND CaretWindow() const { return input_.CaretInfo().hwnd; }
    bool CaretVisible() const { return input_.CaretVisible(); }

    // Painting
    bool Invalidate(HWND hwnd, const RECT* rect, bool erase);
    bool Validate(HWND hwnd, const RECT* rect);
    std::optional<RECT> InvalidBounds(HWND hwnd) const;
    // How often the window was invalidated since it was made.
    std::uint64_t InvalidateCount(HWND hwnd) const;
    cairo_t* BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
    void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
    cairo_t* GetDC(HWND hwnd);
    void ReleaseDC(HWND hwnd, cairo_t* dc);
    bool UpdateNow(HWND hwnd);
    bool ScrollContent(HWND hwnd, int dx, int dy);
    bool SetLayeredAttributes(HWND hwnd, BYTE alpha, DWORD flags);
    bool UpdateLayered(HWND hwnd, const POINT* dst, const SIZE* size, cairo_surface_t* source,
                       const POINT* srcPoint, BYTE alpha);
    cairo_surface_t* Screen();
    SurfacePtr CopyScreen();
    SurfacePtr CopyWindow(HWND hwnd);
    void MarkScreenDirty() { paint_.MarkScreenDirty(); }
    void PresentIfDirty();
    // The desktop window's title follows the caption of the program's main
    // window: the topmost visible top-level window without owner.
    void SyncDesktopTitle();

    // Screen
    RECT WorkArea() const;
    RECT TaskBarRect() const { return taskBar_; }
    void SetTaskBarRect(const RECT& rect) { taskBar_ = rect; }
    int SystemMetric(int index) const;

    // Drag and drop
    bool RegisterDropTarget(HWND hwnd, DropTarget* target);
    bool RevokeDropTarget(HWND hwnd);
    DWORD RunDragLoop(const DataObject& data, DWORD allowed);
    bool InDragLoop() const { return drag_.active; }

    // Standard scroll bars
    int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw);
    bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) const;
    bool ShowScrollBar(HWND hwnd, int bar, bool show);

private:
    // What the test harness plugs into the loops; nothing else sets it.
    struct TestHooks {
        // Called when a loop runs out of work; returns true when it did something.
        std::function<bool()> idle;
        // A virtual-clock loop waiting this long (real time) with nothing to wait for is stuck.
        std::optional<std::uint64_t> stuckTimeoutMs;
        std::function<void()> onStuck;
    };
    friend class TestHarness;

    struct MoveLoop {
        bool active = false;
        HWND hwnd = nullptr;
        POINT grab;
    };
    struct DragLoop {
        bool active = false;
        const DataObject* data = nullptr;
        DWORD allowed = 0;
        HWND over = nullptr;
        DWORD effect = 0;
    };
    struct ScrollDrag {
        HWND hwnd = nullptr;
        int bar = SB_VERT;
        int grabOffset = 0;
    };

    // WindowSystem.cpp
    void RegisterSystemClasses();
    void DestroyTree(HWND hwnd);
    void SendDestroyMessages(HWND hwnd);
    void SendNcDestroyMessages(HWND hwnd);
    void Unlink(Window& w);
    void Release(HWND hwnd);
    void FreeIfUnused(Window* w);
    bool IsDescendantOrSelf(HWND hwnd, HWND ancestor) const;
    void TearDown();

    // WindowSystemGeometry.cpp
    void BringToTop(HWND hwnd);
    void SendToBottom(HWND hwnd);
    void PlaceBelow(HWND hwnd, HWND above);
    std::vector<HWND>& SiblingList(const Window& w);
    void ActivateNextAfter(HWND closing);
    RECT ClientRectOf(const Window& w) const;
    void FollowScreenSize();

    // WindowSystemMessages.cpp
    bool RunCrossThreadWork();
    bool RunIdleTask();
    bool NextMessage(MSG* msg, bool wait);
    std::optional<std::uint64_t> NextDeadline() const;
    std::optional<std::uint64_t> HeldMoveDue() const;
    std::optional<InputEvent> TakeInput();
    void WaitForWork(std::chrono::steady_clock::time_point idleSince);
    bool PreTranslateWalk(MSG& msg);
    bool DialogKeys(const MSG& msg);

    // WindowSystemInput.cpp
    bool ConvertInput(const InputEvent& event, MSG* msg);
    bool ConvertMouse(const InputEvent& event, MSG* msg);
    bool ConvertKey(const InputEvent& event, MSG* msg);
    HWND KeyboardTarget() const;
    void CheckLeave(HWND under);
    void FireHoverIfDue();
    void ClickActivate(HWND target, int hitCode, UINT message, bool* eat);
    bool HandleScrollBarMouse(const InputEvent& event, HWND target, int hitCode);
    bool CaretChanged(bool changed);

    // WindowSystemDragDrop.cpp
    std::pair<HWND, DropTarget*> DropTargetAt(POINT screen) const;
    bool DragLoopTakesMouse(const InputEvent& event);
    bool DragLoopCancel();
    void DropFilesAt(POINT screen, const std::vector<std::wstring>& files);
    DWORD DragKeyState() const;

    // WindowSystemPaint.cpp
    // paintedOver: an ancestor that does not clip its children paints this
    // area too, so the whole subtree under it repaints, whatever its own
    // clipping.
    void InvalidateRegion(Window& w, cairo_region_t* region, bool erase, bool paintedOver = false);
    // The window and every window under it: what a window shown or moved
    // uncovers, its clipped children included.
    void InvalidateTree(HWND hwnd);
    cairo_region_t* VisibleClientRegion(const Window& w, bool clipChildren) const;
    POINT OffsetInRoot(const Window& w) const;
    cairo_t* CreateWindowContext(const Window& w) const;
    bool FindPaintWindow(HWND* hwnd) const;
    std::optional<RECT> CaretOnScreen() const;
    // The visible top-level windows, bottom to top.
    std::vector<CompositorLayer> ScreenLayers();
    void DrawScrollBars(Window& w);
    void MarkClientChanged(HWND hwnd, const cairo_region_t* clientArea);
    void MarkWindowChanged(HWND hwnd);

    static std::atomic<std::uintptr_t> nextHandle_;

    std::unique_ptr<VideoDriver> driver_;
    std::thread::id uiThread_;
    std::map<std::wstring, std::shared_ptr<WindowClassEntry>> classes_;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows_;
    std::unordered_map<HWND, std::unique_ptr<Window>> zombies_;
    std::vector<HWND> topLevels_;  // z-order, topmost first
    MessageQueue queue_;
    InputState input_;
    PaintState paint_;

    MoveLoop moveLoop_;
    std::optional<ScrollDrag> scrollDrag_;
    DragLoop drag_;
    std::unordered_map<HWND, DropTarget*> dropTargets_;
    // The screen size the windows last followed.
    SIZE screenSize_;
    RECT taskBar_;
    TestHooks testHooks_;
    // Windows whose painting failed and was told once.
    std::unordered_set<HWND> paintFailed_;
    // Set when TAVRO_UI_MAP names a file.
    std::unique_ptr<UiMapWriter> uiMap_;
    std::deque<std::function<void()>> idleTasks_;
    // When the loop last took a mouse move (the driver's clock).
    std::optional<std::uint64_t> lastMoveTaken_;
};

}
