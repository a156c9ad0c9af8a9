#pragma once
// The event and command layer of a design canvas: owns the renderer, the
// page view bound to the canvas and the overlay scroll bars, keeps the scroll
// offset and takes the keys the main view forwards. Selection and undo
// history are the bound page view's, so canvas and page view share one of
// each.
#include <memory>

#include "canvas/CUIViewRectText.h"
#include "uikit/base/CUControls.h"
#include "uikit/base/CUIScrollBars.h"

class BaseDraw;
class CActionHistory;
class CHubRecord;
class CUOleDropTarget;
#include "model/CElementList.h"
class CPageSelection;
class CPageView;
struct CPageData;

class CUWrokEventView : public CUControls {
public:
    // Key down and key up forwarded by the main view (wParam the key).
    static constexpr os::UINT kForwardedKeyDown = 0x19F1;
    static constexpr os::UINT kForwardedKeyUp = 0x19F2;

    CUWrokEventView();
    ~CUWrokEventView() override;

    // The canvas owns the renderer from here on.
    void SetDraw(std::unique_ptr<BaseDraw> draw);
    BaseDraw* GetDraw() const { return draw_.get(); }
    CPageView* GetPageView() const { return pageView_.get(); }
    CPageSelection* GetSelection() const;
    CActionHistory* GetHistory() const;
    CUIViewRectText& GetTextEditor() { return textEditor_; }
    // Starts the in-place editor on the one selected element that holds text.
    bool BeginTextEdit();
    // Shows or hides the window together with its scroll bars.
    void Show(bool show);
    void SetDeferredScroll(bool deferred) { deferredScroll_ = deferred ? 1 : 0; }

    // A composition starting while the editor edits is placed at its caret.
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    // The command keys, after the editor and before the canvas: true when
    // one took the key. This base knows F2 only.
    virtual bool OnCommandKey(int key, os::LPARAM lParam);
    virtual void OnCanvasKeyDown(int key) {}
    virtual void OnCanvasKeyUp(int key) {}
    virtual CPageData* GetPageData() { return nullptr; }
    virtual CElementList* GetMasterElements() { return nullptr; }
    virtual CElementList* GetElements() { return nullptr; }
    virtual int CreateView(os::CWnd* parent, const os::RECT& rect, std::unique_ptr<CPageView> view) { return 1; }
    virtual void DeleteSelection(bool record) {}

    // Drags a panel's record (a component, or a ruler's guide) with the
    // button held; runs until the button comes up. The effect the drop took.
    os::DWORD StartDrag(std::unique_ptr<CHubRecord> record);
    CUOleDropTarget* GetDropTarget() const { return dropTarget_.get(); }

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    void OnChar(wchar_t character, os::KeyFlags flags) override;
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void AdoptPageView(std::unique_ptr<CPageView> view);
    // Hands the renderer out for a while (a back-end that renders pictures
    // through another one); SetDraw gives it back.
    std::unique_ptr<BaseDraw> TakeDraw() { return std::move(draw_); }

    int deferredScroll_ = 0;
    CUIViewRectText textEditor_;
    CUIScrollBars scrollBars_;
    int scrollX_ = 0;
    int scrollY_ = 0;
    std::unique_ptr<CUOleDropTarget> dropTarget_;

private:
    // Declared after the scroll bars' users: the page view goes before the
    // renderer it may still hold.
    std::unique_ptr<BaseDraw> draw_;
    std::unique_ptr<CPageView> pageView_;
};
