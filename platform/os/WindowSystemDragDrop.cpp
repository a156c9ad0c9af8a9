/*
 * Runs in-process drags and hands dropped files to registered targets. A drag lives in drag_:
 * RunDragLoop fills it and spins a nested message loop, DragLoopTakesMouse turns mouse input into
 * calls on the target under the pointer, and a left release or DragLoopCancel clears drag_.active,
 * which ends the loop. File drops bypass drag_ and make their calls in one go. The free functions
 * at the end forward to the installed window system.
 */
#include "platform/os/WindowSystem.h"

#include "platform/os/DragDrop.h"
#include "platform/os/WinConstants.h"

namespace os {

bool WindowSystem::RegisterDropTarget(HWND hwnd, DropTarget* target)
{
    if (!Find(hwnd) || !target || dropTargets_.count(hwnd))
        return false;
    dropTargets_[hwnd] = target;
    return true;
}

bool WindowSystem::RevokeDropTarget(HWND hwnd)
{
    // Forgetting the current window keeps a revoked target from getting DragLeave. If the window
    // registers again during the drag, the next mouse event counts as a fresh entry and calls
    // DragEnter.
    if (drag_.over == hwnd)
        drag_.over = nullptr;
    return dropTargets_.erase(hwnd) != 0;
}

// The registered target nearest above the window under the point.
std::pair<HWND, DropTarget*> WindowSystem::DropTargetAt(POINT screen) const
{
    HWND h = HitTest(screen).first;
    if (!IsInputEnabled(h))
        return {nullptr, nullptr};
    for (; h; h = Find(h)->parent) {
        auto it = dropTargets_.find(h);
        if (it != dropTargets_.end())
            return {h, it->second};
    }
    return {nullptr, nullptr};
}

DWORD WindowSystem::DragKeyState() const
{
    return DWORD(input_.MouseKeyFlags());
}

DWORD WindowSystem::RunDragLoop(const DataObject& data, DWORD allowed)
{
    // A drag needs the left button held, because its release is what ends the loop with a drop. A
    // second drag inside a running one gets no effect.
    if (drag_.active || !input_.IsDown(VK_LBUTTON))
        return DROPEFFECT_NONE;
    drag_ = {true, &data, allowed, nullptr, DROPEFFECT_NONE};
    RunLoopWhile([this] { return drag_.active; });
    // The handlers clear only active, so the final effect is still here to read before the reset
    // drops the pointer to the caller's data.
    DWORD effect = drag_.effect;
    drag_ = {};
    return effect;
}

bool WindowSystem::DragLoopTakesMouse(const InputEvent& event)
{
    if (!drag_.active)
        return false;
    auto [hwnd, target] = DropTargetAt(event.pt);
    if (hwnd != drag_.over || !Find(drag_.over)) {
        if (drag_.over && dropTargets_.count(drag_.over))
            dropTargets_[drag_.over]->DragLeave();
        drag_.over = hwnd;
        drag_.effect = target ? target->DragEnter(*drag_.data, DragKeyState(), event.pt, drag_.allowed) : DROPEFFECT_NONE;
    } else if (target && event.kind == InputKind::MouseMove) {
        drag_.effect = target->DragOver(DragKeyState(), event.pt, drag_.allowed);
    }
    // A release over a newly reached window gets DragEnter above and Drop here from the same
    // event. Masking the answer means a target that reports a move when only copying is allowed
    // yields no effect.
    if (event.kind == InputKind::MouseUp && event.button == MouseButton::Left) {
        drag_.effect = target ? target->Drop(*drag_.data, DragKeyState(), event.pt, drag_.allowed) & drag_.allowed
                              : DROPEFFECT_NONE;
        drag_.active = false;
    }
    return true;
}

bool WindowSystem::DragLoopCancel()
{
    if (!drag_.active)
        return false;
    if (drag_.over && dropTargets_.count(drag_.over))
        dropTargets_[drag_.over]->DragLeave();
    drag_.effect = DROPEFFECT_NONE;
    drag_.active = false;
    return true;
}

void WindowSystem::DropFilesAt(POINT screen, const std::vector<std::wstring>& files)
{
    auto [hwnd, target] = DropTargetAt(screen);
    if (!target)
        return;
    DataObject data;
    data.SetFiles(files);
    DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_LINK;
    // With no pointer movement to follow, DragEnter is the only chance to refuse. A refusal is
    // still paired with DragLeave.
    if (target->DragEnter(data, 0, screen, allowed) == DROPEFFECT_NONE) {
        target->DragLeave();
        return;
    }
    target->Drop(data, 0, screen, allowed);
}

bool RegisterDragDrop(HWND hwnd, DropTarget* target)
{
    return WindowSystem::Instance().RegisterDropTarget(hwnd, target);
}

bool RevokeDragDrop(HWND hwnd)
{
    return WindowSystem::Instance().RevokeDropTarget(hwnd);
}

DWORD DoDragDrop(const DataObject& data, DWORD allowedEffects)
{
    return WindowSystem::Instance().RunDragLoop(data, allowedEffects);
}

}
