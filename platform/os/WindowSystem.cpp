/*
 * Runs the life of the window system and its windows: it picks a video driver, keeps the
 * registered classes, creates and destroys windows and answers questions about their tree. The
 * windows_ table owns the records, while parents, child lists and topLevels_ hold only handles, so
 * each step goes back through Find. Create and DestroyTree send messages along the way, and the
 * procedures that receive them may destroy or rearrange windows; hence the repeated lookups and
 * copied lists. A record released while one of its messages is still being handled moves to
 * zombies_ and is freed later.
 */
#include "platform/os/WindowSystem.h"

#include "platform/os/CWnd.h"
#include "platform/os/HeadlessDriver.h"
#include "platform/os/SdlDriver.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace os {

// Handles count upward in steps of 2 and are never given out twice: 0x10010, then 0x10012. A stale
// handle therefore fails the lookup instead of reaching a newer window.
std::atomic<std::uintptr_t> WindowSystem::nextHandle_{0x10010};

namespace {

// Holds the one instance, or null before first use and after Install(nullptr). Being local to the
// function, it is constructed on the first call, whatever the order in which other globals are
// initialised.
std::unique_ptr<WindowSystem>& Current()
{
    static std::unique_ptr<WindowSystem> current;
    return current;
}

SIZE ScreenSizeFromEnvironment()
{
    SIZE size{1600, 900};
    if (const char* text = std::getenv("TAVRO_SCREEN")) {
        int w = 0;
        int h = 0;
        // Both numbers must be present, positive and at most 16384. "1920x1080" is taken; "1920"
        // or "0x600" leaves the default of 1600 by 900.
        if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384)
            size = {w, h};
    }
    return size;
}

// Dialog windows close through Cancel, as the dialog manager does.
LRESULT DefDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a command is sent, so the dialog's own Cancel handling decides whether the window goes
    // away.
    if (message == WM_CLOSE) {
        SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}

// The queue and the screen size are initialised from driver_, so driver_ must stay declared before
// them in the class. The thread that runs this constructor becomes the UI thread.
WindowSystem::WindowSystem(std::unique_ptr<VideoDriver> driver)
    : driver_(std::move(driver))
    , uiThread_(std::this_thread::get_id())
    , queue_(*driver_)
    , screenSize_(driver_->ScreenSize())
{
    input_.SwapCursor(LoadSystemCursor(IDC_ARROW));
    RegisterSystemClasses();
    if (const char* map = std::getenv(UiMapWriter::kVariable); map && *map)
        uiMap_ = std::make_unique<UiMapWriter>(map);
}

WindowSystem::~WindowSystem()
{
    TearDown();
}

// Creates the system on first use, so the first caller also fixes which thread is the UI thread.
// Existing() is the way to ask without creating one.
WindowSystem& WindowSystem::Instance()
{
    auto& current = Current();
    if (!current)
        current = std::make_unique<WindowSystem>(DriverFromEnvironment());
    return *current;
}

WindowSystem* WindowSystem::Existing()
{
    return Current().get();
}

void WindowSystem::Install(std::unique_ptr<VideoDriver> driver)
{
    auto& current = Current();
    // The old system is torn down completely before the new one is built, so the two never
    // overlap. With a null driver none is left, and the next Instance() call chooses a driver from
    // the environment.
    current.reset();
    if (driver)
        current = std::make_unique<WindowSystem>(std::move(driver));
}

// The SDL driver is used only if headless mode was not requested, a display is announced and
// opening it succeeds; in all other cases the headless driver takes over.
std::unique_ptr<VideoDriver> WindowSystem::DriverFromEnvironment()
{
    SIZE size = ScreenSizeFromEnvironment();
    const char* video = std::getenv("TAVRO_VIDEO");
    bool headless = video && std::strcmp(video, "headless") == 0;
    bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!headless && hasDisplay) {
        if (auto sdl = SdlDriver::Open(size))
            return sdl;
    }
    return std::make_unique<HeadlessDriver>(size);
}

// Objects are detached while their window records still exist, and only then are the records
// freed. No destroy messages are sent on this path.
void WindowSystem::TearDown()
{
    queue_.ShutDown();
    for (auto& [handle, window] : windows_)
        if (window->object)
            CWnd::DetachFromSystem(window->object);
    windows_.clear();
    zombies_.clear();
}

void WindowSystem::RegisterSystemClasses()
{
    WNDCLASS dialog;
    dialog.lpszClassName = L"#32770";
    dialog.style = CS_DBLCLKS;
    dialog.lpfnWndProc = &DefDialogProc;
    dialog.background = RGB(240, 240, 240);
    // This resolves to the member function. The free function of the same name would go through
    // Instance() while this object is still being constructed.
    RegisterClass(dialog);
    classes_[L"#32770"]->dialog = true;
}

// The first registration of a name stands; a second one, or an empty name, is refused without
// changing anything.
bool WindowSystem::RegisterClass(const WNDCLASS& cls)
{
    if (cls.lpszClassName.empty() || classes_.count(cls.lpszClassName))
        return false;
    auto entry = std::make_shared<WindowClassEntry>();
    entry->info = cls;
    classes_.emplace(cls.lpszClassName, std::move(entry));
    return true;
}

bool WindowSystem::IsClassRegistered(const std::wstring& name) const
{
    return classes_.count(name) != 0;
}

std::shared_ptr<WindowClassEntry> WindowSystem::FindClass(const std::wstring& name) const
{
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

Window* WindowSystem::Find(HWND hwnd) const
{
    if (!hwnd)
        return nullptr;
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second.get();
}

// The window table belongs to the UI thread, so other threads ask the queue, which is told of each
// handle by AddLive and RemoveLive.
bool WindowSystem::IsAlive(HWND hwnd) const
{
    if (OnUiThread())
        return Find(hwnd) != nullptr;
    return queue_.IsLive(hwnd);
}

// Returns null if the class is unknown, a child has no live parent, WM_CREATE answers -1, or a
// handler destroys the window during creation.
HWND WindowSystem::Create(const CreateParams& params)
{
    auto cls = FindClass(params.className);
    if (!cls)
        return nullptr;
    bool child = (params.style & WS_CHILD) != 0;
    Window* parent = Find(params.parent);
    if (child && !parent)
        return nullptr;

    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.handle = reinterpret_cast<HWND>(nextHandle_.fetch_add(2));
    w.windowClass = cls;
    w.text = params.windowName;
    // Visibility is held back so that the window is not shown before its procedure has handled the
    // creation messages; the Show call at the end makes up for it.
    w.style = params.style & ~WS_VISIBLE;
    w.exStyle = params.exStyle;
    w.id = params.id;
    w.rect = params.rect;
    w.restoreRect = params.rect;
    w.proc = cls->info.lpfnWndProc;
    w.object = params.object;
    HWND handle = w.handle;
    if (child) {
        w.parent = parent->handle;
        // The front of the list is the top of the z-order, so a new child starts above its
        // siblings.
        parent->children.insert(parent->children.begin(), handle);
    } else {
        // For a top-level window the given parent means an owner. Ownership is kept between
        // top-level windows, so a child's handle is replaced by that of its root.
        w.owner = params.parent ? Root(params.parent) : nullptr;
        topLevels_.push_back(handle);
        PaintState::FitBackBuffer(w);
    }
    // From here on the handle resolves. This has to come before attaching the object and sending
    // WM_CREATE, because both may use it. The reference w stays valid, as only the pointer to the
    // record moves.
    windows_.emplace(handle, std::move(record));
    queue_.AddLive(handle);
    if (!child)
        BringToTop(handle);
    if (params.object)
        CWnd::AttachFromSystem(params.object, handle);

    CREATESTRUCT cs;
    cs.lpCreateParams = params.createParam;
    cs.x = params.rect.left;
    cs.y = params.rect.top;
    cs.cx = params.rect.Width();
    cs.cy = params.rect.Height();
    cs.hwndParent = params.parent;
    cs.style = params.style;
    cs.exStyle = params.exStyle;
    cs.name = params.windowName;
    cs.className = params.className;
    if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        Destroy(handle);
        return nullptr;
    }
    if (!IsAlive(handle))
        return nullptr;
    RECT client = ClientRect(handle);
    // The client size travels in the two halves of lParam: 300 by 200 is packed as 0x00C8012C,
    // width in the low half.
    Send(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (!IsAlive(handle))
        return nullptr;
    Send(handle, WM_MOVE, 0, MAKELPARAM(params.rect.left, params.rect.top));
    if (IsAlive(handle) && (params.style & WS_VISIBLE))
        Show(handle, SW_SHOW);
    return IsAlive(handle) ? handle : nullptr;
}

bool WindowSystem::Destroy(HWND hwnd)
{
    Window* w = Find(hwnd);
    // A handler that destroys its window again while it is already going down gets false, which
    // stops the recursion.
    if (!w || w->destroying)
        return false;
    DestroyTree(hwnd);
    return true;
}

void WindowSystem::DestroyTree(HWND hwnd)
{
    Window* w = Find(hwnd);
    w->destroying = true;

    // Owned windows go first. They are collected before any is destroyed, since Destroy removes
    // entries from the list being walked.
    std::vector<HWND> owned;
    for (HWND top : topLevels_) {
        Window* other = Find(top);
        if (other && other->owner == hwnd)
            owned.push_back(top);
    }
    for (HWND h : owned)
        Destroy(h);

    if (input_.Focus() && IsDescendantOrSelf(input_.Focus(), hwnd)) {
        HWND old = input_.Focus();
        // The focus is cleared before the message goes out, so a handler that asks for it no
        // longer finds the dying window.
        input_.SetFocus(nullptr);
        Send(old, WM_KILLFOCUS, 0, 0);
    }
    if (input_.Capture() && IsDescendantOrSelf(input_.Capture(), hwnd))
        ReleaseCapture();
    if (input_.Tracked() && IsDescendantOrSelf(input_.Tracked(), hwnd))
        input_.StopTracking();
    if (input_.CaretInfo().hwnd && IsDescendantOrSelf(input_.CaretInfo().hwnd, hwnd))
        input_.DestroyCaret();
    if (Find(hwnd) && (Find(hwnd)->style & WS_VISIBLE))
        Show(hwnd, SW_HIDE);

    // WM_DESTROY goes from parent to children and WM_NCDESTROY from children to parent. For a
    // parent P with child C the order is: destroy P, destroy C, final message to C, final message
    // to P. Records are released only after both passes, so handlers can still use their handles.
    SendDestroyMessages(hwnd);
    SendNcDestroyMessages(hwnd);
    if (input_.Active() == hwnd) {
        input_.SetActive(nullptr);
        ActivateNextAfter(hwnd);
    }
    Release(hwnd);
    paint_.MarkScreenDirty();
}

void WindowSystem::SendDestroyMessages(HWND hwnd)
{
    if (!Find(hwnd))
        return;
    Send(hwnd, WM_DESTROY, 0, 0);
    Window* w = Find(hwnd);
    if (!w)
        return;
    // Loops over a copy because handlers may change the child list. Marking the child first makes
    // a DestroyWindow call on it from a handler return false.
    for (HWND child : std::vector<HWND>(w->children)) {
        if (Window* c = Find(child))
            c->destroying = true;
        SendDestroyMessages(child);
    }
}

void WindowSystem::SendNcDestroyMessages(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return;
    for (HWND child : std::vector<HWND>(w->children))
        SendNcDestroyMessages(child);
    Send(hwnd, WM_NCDESTROY, 0, 0);
}

void WindowSystem::Unlink(Window& w)
{
    if (w.parent) {
        if (Window* parent = Find(w.parent)) {
            auto& list = parent->children;
            list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
        }
    } else {
        topLevels_.erase(std::remove(topLevels_.begin(), topLevels_.end(), w.handle), topLevels_.end());
    }
}

// Takes the window and its children out of the tree; a record still inside a
// dispatch waits among the zombies until that dispatch unwinds.
void WindowSystem::Release(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return;
    // Each child unlinks itself from w->children, so the loop needs its own copy.
    for (HWND child : std::vector<HWND>(w->children))
        Release(child);
    Unlink(*w);
    queue_.KillTimersOf(hwnd);
    paint_.Forget(hwnd);
    input_.Forget(hwnd);
    dropTargets_.erase(hwnd);
    if (drag_.over == hwnd)
        drag_.over = nullptr;
    queue_.RemoveLive(hwnd);
    if (w->object)
        CWnd::DetachFromSystem(w->object);
    w->object = nullptr;
    w->dead = true;
    auto it = windows_.find(hwnd);
    // The record is taken out of the table before the entry is erased; otherwise the erase would
    // free it while a dispatch may still be using it. If none is, it is freed when this function
    // returns.
    std::unique_ptr<Window> record = std::move(it->second);
    windows_.erase(it);
    if (record->dispatchDepth > 0)
        zombies_.emplace(hwnd, std::move(record));
}

// With nested dispatches the record survives until the count is back to 0. The pointer must not be
// used after this call, since the record may be gone.
void WindowSystem::FreeIfUnused(Window* w)
{
    if (w->dead && w->dispatchDepth == 0)
        zombies_.erase(w->handle);
}

// Follows parents only, so an owned window does not count as a descendant of its owner. The walk
// ends when Find gets the null parent of a top-level window.
bool WindowSystem::IsDescendantOrSelf(HWND hwnd, HWND ancestor) const
{
    for (Window* w = Find(hwnd); w; w = Find(w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

HWND WindowSystem::Root(HWND hwnd) const
{
    Window* w = Find(hwnd);
    while (w && w->parent)
        w = Find(w->parent);
    return w ? w->handle : nullptr;
}

HWND WindowSystem::GetParentOrOwner(HWND hwnd) const
{
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    return w->parent ? w->parent : w->owner;
}

std::vector<HWND> WindowSystem::Children(HWND hwnd) const
{
    Window* w = Find(hwnd);
    return w ? w->children : std::vector<HWND>{};
}

std::vector<HWND> WindowSystem::AllWindows() const
{
    std::vector<HWND> all;
    // A std::function, so that the lambda can call itself by name. Each window is listed before
    // its children.
    std::function<void(HWND)> walk = [&](HWND h) {
        all.push_back(h);
        for (HWND c : Children(h))
            walk(c);
    };
    for (HWND top : topLevels_)
        walk(top);
    return all;
}

HWND WindowSystem::GetRelated(HWND hwnd, UINT relation) const
{
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    // Top-level windows have no parent, so their siblings are the entries of topLevels_. Among
    // children, next means one step lower in the z-order and previous one step higher; either end
    // gives null.
    const std::vector<HWND>& siblings = w->parent ? Find(w->parent)->children : topLevels_;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (relation == GW_HWNDNEXT)
        return (it + 1) == siblings.end() ? nullptr : *(it + 1);
    if (relation == GW_HWNDPREV)
        return it == siblings.begin() ? nullptr : *(it - 1);
    return nullptr;
}

// One hidden or minimised ancestor is enough to hide the window. A dead handle never enters the
// loop, so the last line has to turn it into false.
bool WindowSystem::IsVisibleOnScreen(HWND hwnd) const
{
    for (Window* w = Find(hwnd); w; w = Find(w->parent)) {
        if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE))
            return false;
    }
    return Find(hwnd) != nullptr;
}

bool WindowSystem::IsInputEnabled(HWND hwnd) const
{
    for (Window* w = Find(hwnd); w; w = Find(w->parent))
        if (w->style & WS_DISABLED)
            return false;
    return Find(hwnd) != nullptr;
}

}
