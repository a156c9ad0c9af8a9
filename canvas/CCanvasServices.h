#pragma once
// What the canvas, and the editors above it, ask of the application besides
// the generator's services: the open page views and the active one, and the
// few things only the main window can do for a canvas (the element menu,
// the dock panes, the clipboard format, the preview browser). The
// application derives from these (see model/CAppServices.h);
// CanvasServices() reaches them.
#include <functional>
#include <vector>

#include "canvas/ElementDialog.h"
#include "generate/CSiteServices.h"
#include "model/CElementList.h"
#include "platform/os/WinTypes.h"

class CElemeBaseAttrModel;
class CPageView;
namespace os {
class CWnd;
}

class CCanvasServices : public CSiteServices {
public:
    using ViewVisitor = std::function<bool(CPageView* view, bool isActive)>;

    // The active page view, or null (no page open, or a build-all run going).
    CPageView* GetCurrentView() const;
    CPageSide* GetCurrentPage() const override;
    // Calls the visitor for every open view, the active one flagged, until it
    // returns true.
    void ForEachView(const ViewVisitor& visit) const;
    // Whether an open page view has unsaved changes.
    bool HasUnsavedViews() const;
    // The document tabs tell which views are open and which one is active.
    void AddView(CPageView* view);
    void RemoveView(CPageView* view);
    void SetActiveView(CPageView* view);

    // Measured by the back-end the canvases draw with (Direct2D when its
    // loader is there, else GDI).
    int GetTextLineHeight(const CFontStyle& font) override;

    // The element menu of a canvas at a client point, for the selection.
    virtual void ShowElementMenu(os::CWnd* owner, os::POINT client, const CElementList& selected) {}
    // A dock pane by its control id (15610-15617); null when there is none.
    virtual os::CWnd* GetPaneById(int id) const { return nullptr; }
    // The clipboard format the program's own drags are registered under.
    virtual os::UINT GetClipboardFormat() const { return 0; }
    // Shows the view's page in the browser through the preview server.
    virtual void OpenPageInBrowser(CPageView* view) {}
    // Runs an element dialog over the view's selection.
    virtual void OpenElementDialog(ElementDialog which, CPageView& view) {}
    // The text dialog over the text; true, with the edited text, after OK.
    virtual bool AskText(std::wstring& text) { return false; }
    // The one-value dialog; true, with the entered value, after OK.
    virtual bool AskValue(const std::wstring& caption, const std::wstring& label, std::wstring& value)
    {
        return false;
    }

private:
    std::vector<CPageView*> views_;
    CPageView* activeView_ = nullptr;
};

inline CCanvasServices& CanvasServices()
{
    return ServicesOf<CCanvasServices>();
}
