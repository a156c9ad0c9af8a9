#pragma once
// Windows and a page for the menu, header bar and command strip tests: a
// top-level window that records what it is sent (and answers menu state
// queries), and a page view made the application's current view with its
// canvas played by such a window.
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/ElemeKind.h"
#include "platform/os/TypedWnd.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigColors.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <functional>
#include <string>
#include <vector>

namespace tavrotest {

struct SentMessage {
    os::UINT message;
    os::WPARAM wParam;
    os::LPARAM lParam;
};

class RecordingWindow : public os::TypedWnd<os::CWnd> {
public:
    // Answers a state query (WM_USER + offset, id): enabled, checked.
    using QueryAnswer = std::function<void(int offset, int id, CUIMenuItemState& state)>;

    explicit RecordingWindow(const os::RECT& rect)
    {
        const std::wstring name = L"MenuSceneWindow";
        if (!os::IsClassRegistered(name)) {
            os::WNDCLASS cls;
            cls.lpfnWndProc = os::DefWindowProc;
            cls.background = os::RGB(255, 255, 255);
            cls.lpszClassName = name;
            os::RegisterClass(cls);
        }
        CreateEx(0, name, L"scene", os::WS_POPUP | os::WS_VISIBLE | os::WS_CLIPCHILDREN, rect, nullptr, 0);
    }
    ~RecordingWindow() override
    {
        if (m_hWnd)
            DestroyWindow();
    }

    int Count(os::UINT message, int id = -1) const
    {
        int count = 0;
        for (const SentMessage& sent : received)
            count += sent.message == message && (id < 0 || int(sent.wParam) == id);
        return count;
    }
    // The ids queried with that message, in order.
    std::vector<int> Ids(os::UINT message) const
    {
        std::vector<int> ids;
        for (const SentMessage& sent : received)
            if (sent.message == message)
                ids.push_back(int(sent.wParam));
        return ids;
    }

    std::vector<SentMessage> received;
    QueryAnswer answer = [](int, int, CUIMenuItemState& state) { state.enabled = 1; };
    // Messages whose lParam is a state record to fill.
    int firstQueryOffset = CUIMenuOwner::kQueryOffset;

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override
    {
        received.push_back({message, wParam, lParam});
        const int offset = int(message) - int(os::WM_USER);
        if (offset >= firstQueryOffset && offset != CUIMenuOwner::kExecuteOffset && offset < 1000 && lParam && answer)
            answer(offset, int(wParam), *reinterpret_cast<CUIMenuItemState*>(lParam));
        return 1;
    }
};

// A page with boxes, shown as the current view; its canvas records.
class PageScene {
public:
    explicit PageScene(RecordingWindow& canvas)
    {
        view.SetOwnerWindow(&canvas);
        selection().SetPageView(&view);
        selection().SetMoveStyle(&look_);
        selection().SetDraw(&gdi_);
        TheApp().SetActiveView(&view);
    }
    ~PageScene()
    {
        selection().Clear(false);
        TheApp().RemoveView(&view);
    }

    CPageSelection& selection() { return view.GetSelection(); }

    CElemeBaseAttrModel* Add(int kind, CElemeBaseAttrModel* parent = nullptr)
    {
        auto* element = new CElemeBaseAttrModel();
        element->kind = kind;
        element->elementId = L"e" + std::to_wstring(++count_);
        const int left = 20 * count_;
        auto draw = std::make_unique<CPageDraw>();
        draw->SetBounds(left, 10, left + 15, 25);
        element->SetDrawObject(std::move(draw));
        element->SetRect(left, 10, left + 15, 25);
        element->ResetLocalRect();
        element->page = &view.GetPageData();
        if (parent)
            element->AttachAsChild(parent);
        else
            view.GetElements().push_back(element);
        return element;
    }
    void Select(std::initializer_list<CElemeBaseAttrModel*> elements)
    {
        selection().Clear(false);
        for (CElemeBaseAttrModel* element : elements)
            selection().Add(element, false);
    }

    CPageView view;

private:
    CConfigColors look_;
    GDIDraw gdi_;
    int count_ = 0;
};

}
