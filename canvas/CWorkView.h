#pragma once
// The design canvas of one page: the page at a zoom factor on a grey working
// area larger than the window, scrolled by the overlay scroll bars and zoomed
// with Ctrl+wheel. A concrete canvas per drawing back-end paints the frame;
// this class draws the page into it, runs the layout queue after each frame,
// maps page rectangles to window repaints and exports the page as a picture.
#include <memory>
#include <optional>
#include <string>

#include "canvas/CDragRecord.h"
#include "canvas/CElemeAlign.h"
#include "canvas/CPageCanvas.h"
#include "canvas/CUWrokEventView.h"
#include "uikit/docking/CUIMenuOwner.h"
#include "model/CFontStyle.h"
#include "model/CIntRect.h"
#include "model/CViewSize.h"

class CConfigColors;
class CD2DImageHolder;
class CElemeBaseAttrModel;
class CPageDocument;
class CPageDraw;
struct CImageExportSettings;
struct CUIDropOption;
struct CTemplateRecord;
class ToolChoice;

namespace gfx {
class Bitmap;
}

class CWorkView : public CUWrokEventView, public CUIMenuOwner {
public:
    static constexpr os::UINT kControlId = 101548;
    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 400;
    static constexpr int kZoomStep = 10;
    // Exports larger than this many pixels are refused (nothing is written).
    static constexpr long long kMaxExportPixels = 64LL * 1024 * 1024;
    // The grey of the working area around the page.
    static constexpr os::COLORREF kWorkAreaColour = os::RGB(207, 207, 207);

    CWorkView();
    ~CWorkView() override;

    CPageData* GetPageData() override;
    CElementList* GetMasterElements() override;
    CElementList* GetElements() override;

    // Creates the window, sizes it to the rectangle and binds the page view
    // (when one is given); the creation result, positive on success.
    int CreateView(os::CWnd* parent, const os::RECT& rect, std::unique_ptr<CPageView> view) override;
    void BindPageView(std::unique_ptr<CPageView> view);
    // Binds page view, selection, history and painter to the loaded page.
    void AttachPage();
    // The loaded page is attached: the canvas paints from now on.
    void ReloadPage(int ignored);
    // Without a window (a build-all run): puts the page's content holders
    // in the places of the master's containers, as ReloadPage does.
    void AttachMasterContent();
    // Recomputes the page font and the page's background style.
    void SyncMasterAndFont();

    virtual void InvalidatePage();
    // rect: page units with the scroll offset (divided by the zoom) taken off.
    virtual void InvalidatePageRect(const CIntRect& rect);
    virtual void InvalidateSelection(int dx, int dy);
    // rect: window pixels; an empty one repaints nothing.
    void InvalidateWindowRect(const CIntRect& rect);
    virtual void CreateRenderTarget() {}
    virtual void ResizeRenderTarget(int width, int height) {}
    // Renders the page into <folder>/<fileName>.<extension>; false (and
    // nothing written) for a page without elements or a refused size.
    virtual bool ExportPageImage(const CImageExportSettings& options, const std::wstring& extension);
    // Renders the rectangle of the first top-level element at 100 % (a
    // template's preview picture); null when the page has no elements or the
    // element lies off the page.
    virtual std::unique_ptr<gfx::Bitmap> RenderElementPicture();
    // The same picture, saved at path; null, and nothing written, when there
    // is none or it cannot be saved.
    std::unique_ptr<gfx::Bitmap> RenderElementImage(const std::wstring& path);
    // The after-paint step: runs the layout queue; back-ends paint first.
    virtual void PaintView();

    // Draws the page, the pending object, the overlays and the editor.
    void DrawPage(int width, int height, bool withOverlays);
    // Renders the area of the page at 100 % into an image saved at path
    // (format from its extension); null when the page has no elements or
    // the area is refused.
    std::unique_ptr<gfx::Bitmap> RenderToImage(const CIntRect& area, bool withOverlays, bool transparent,
                                               const std::wstring& path);

    void UpdateExtents(bool fit);
    void UpdateScrollBars(int width, int height);
    void ApplyDeferredScroll();
    // After the page's zoom percent changed.
    void ApplyZoom();
    // Sets the zoom percent (clamped) and applies it when it changed.
    void SetZoomPercent(int percent);
    void Redraw();

    const CFontStyle& GetPageFont() const { return pageFont_; }
    void SetPageFont(const CFontStyle& font) { pageFont_ = font; }
    CIntRect GetPageRect() const { return pageRect_; }
    const CIntRect* GetPageOrigin() const { return &pageRect_; }
    os::SIZE GetExtent() const { return {extentWidth_, extentHeight_}; }
    os::POINT GetScroll() const { return {scrollX_, scrollY_}; }
    os::POINT GetScrollInPageUnits() const;
    CPageCanvas& GetPainter() { return painter_; }
    float GetZoomFactor() const;
    bool IsPaintReady() const { return paintEnabled_ != 0 && pageReady_ != 0; }

    // ---- Commands and keys (CWorkViewCommands.cpp) ----
    // Dock pane ids the key table toggles; the tool box is its own window.
    static constexpr int kFilePane = 15610;
    static constexpr int kTagComponentPane = 15611;
    static constexpr int kPageComponentPane = 15612;
    static constexpr int kLayerPane = 15613;
    static constexpr int kCommonPropertyPane = 15614;
    static constexpr int kObjectPropertyPane = 15615;
    static constexpr int kFontPropertyPane = 15616;
    static constexpr int kToolBox = 15617;
    // The header bar's alignment list: state query and command, lParam the
    // list's option.
    static constexpr os::UINT kAlignStateMessage = 0x142A;
    static constexpr os::UINT kAlignCommandMessage = 0x142B;
    // The header bar's Save sends a key down with this lParam.
    static constexpr os::LPARAM kHeaderSaveKey = 0x53;

    // Writes the page file and its generated page; true when both were
    // written and the title lost its "*".
    bool SavePage();
    // The page file's checked path relative to the project's BIN folder;
    // empty without a page view, a project, or for a file outside BIN.
    std::wstring GetPageKey() const;
    bool RegeneratePageHtml(const std::wstring& key, CPageData& page);
    // A saved template page's preview picture beside its page file, also
    // taken by its registry record.
    void SaveTemplatePreview(const CPageData& page);
    void SaveChangedProject(CPageDocument& document);
    // A template page has exactly one root that can hold children and is
    // not a template instance; otherwise the user is told why.
    bool CheckTemplateRoot();
    // The attribute dialog of the last selected element; nothing without one.
    void OpenAttributes();
    void Copy();
    void Paste();
    void Cut();
    void Undo();
    void Redo();
    void TogglePane(int id);
    void ToggleToolBox();
    void ToggleGrouped();
    void ToggleViewElement();
    void ToggleDefaultBorder();
    void ApplyDefaultBorder();
    void ToggleMasterContainer();
    // The image-object dialog for the first selected element, an image.
    void OpenImageObject(CPageView* view);
    // The element's text in the text dialog; a changed text is one undo step.
    void EditText(CPageView* view);
    void OpenTemplateData(CPageView* view);
    // The link's "href" in the one-value dialog.
    void EditHyperlink(CPageView* view);
    // Asks first; the element leaves its parent for the container under it
    // or the page's top level.
    void ResetPosition();
    void ClearFontStyle();
    // ---- Mouse and keys (CWorkViewMouse.cpp, CWorkViewKeys.cpp) ----
    // A press and a move that stays within this many pixels on both axes
    // neither moves nor resizes.
    static constexpr int kDragThreshold = 5;
    // Makes the tool current; the canvas owns the choice from here on.
    void SetCreateTool(std::unique_ptr<ToolChoice> choice);
    void ChooseTool(int tool);
    void ChooseHandTool();
    void ClearSelection();
    void NotifyToolState();
    // 1: the page view was announced; 2: the last selected element.
    void NotifySelectionChanged(int kind);
    // After a change of the page, once the change is complete and laid out,
    // the panes are told the selection again (many changes make one call).
    void SchedulePanelRefresh();
    // A panel's record, dragged with the button held: a component not
    // dropped on the page is then held, like a tool, until the next press
    // on the page places it there.
    void TakePanelRecord(std::unique_ptr<CHubRecord> record);
    const CDragRecord* GetHeldComponent() const { return heldComponent_.get(); }
    // Places a dropped component as a template instance at the window point.
    void CreateTemplateInstanceAt(const CTemplateRecord& component, bool plugin, int x, int y);
    // q in page units: inside every content holder of the master page.
    bool IsInsideMasterContainer(os::POINT q) const;
    // The picture shown under a component dragged over the canvas; null
    // removes it. point: window pixels.
    void SetDragMarker(std::shared_ptr<CD2DImageHolder> picture, os::POINT point);
    void DeleteSelection(bool record) override;
    void OnCanvasKeyDown(int key) override;
    void OnCanvasKeyUp(int key) override;
    const std::wstring& GetStatusText() const { return statusText_; }
    const ToolChoice* GetToolChoice() const { return toolChoice_.get(); }
    const CPageDraw* GetPendingObject() const { return pending_.get(); }
    bool IsResizing() const { return resizing_ != 0; }
    int GetResizeHandle() const { return handle_; }

protected:
    void OnPaint() override;
    void OnSize(int width, int height) override;
    os::LRESULT OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    // The element and layer menus' rules: commands not listed are greyed.
    bool IsMenuCommandEnabled(int id) const override;
    bool IsMenuCommandChecked(int id) const override;
    void OnMenuCommand(int id) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnRButtonUp(os::MouseFlags flags, os::POINT point) override;
    void UpdateCursor(int x, int y) override;
    // The rubber band or creation preview, over the page.
    void PaintPendingObject();
    // The drag marker, then the guides, then the selection's handles.
    void PaintInputOverlays();

    // The back-end's memory or target frame; the base runs the queue.
    void DrawFrame(int width, int height);
    // Gives the renderer to the painter and every draw object of the page.
    void HandDrawToObjects(BaseDraw* draw);

    CPageCanvas painter_;
    int paintEnabled_ = 1;
    int pageReady_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int extentWidth_ = 0;
    int extentHeight_ = 0;
    CFontStyle pageFont_;
    CIntRect pageRect_;
    CViewSize clientSize_;
    const CConfigColors* look_ = nullptr;

    bool OnCommandKey(int key, os::LPARAM lParam) override;

private:
    // The area of the page at 100 %, as RenderToImage renders it, not saved.
    std::unique_ptr<gfx::Bitmap> RenderArea(const CIntRect& area, bool withOverlays, bool transparent);

    struct CommandState {
        bool enabled = false;
        bool checked = false;
    };
    CommandState StateOf(int id) const;
    void OnScrollPosition(bool vertical, int position);
    void OnPanelRefresh();
    // The pointer place and the selection's size, as a drag shows them.
    void SendSelectionStatus(os::POINT c);
    bool RunControlKey(int key);
    // The header's alignment list asks with its options: the value is the
    // command, the enabled flag is written back.
    void OnAlignState(CUIDropOption* option);
    void OnAlignCommand(const CUIDropOption* option);
    // Made on the first alignment command and kept.
    std::optional<CElemeAlign> aligner_;
    void NotifyScrollOrigin();

    os::POINT ToPagePoint(os::POINT windowPoint) const;
    void BeginGuideDrag();
    void SelectAtPoint(os::POINT q, os::POINT p);
    bool HitTestElements(CElementList& list, os::POINT q, os::POINT p);
    void StartRubberBand();
    bool PassedDragThreshold(os::POINT c);
    void HoverHandles(os::POINT c, os::POINT p);
    void ResetCursor();
    void PanWithHand(os::POINT c);
    void DragSelection(os::POINT c);
    void ResizeSelection(os::POINT c);
    void DragCreate(os::POINT c);
    void SendStatus(os::POINT c);
    void EndSelectionDrag();
    void EndPendingObject();
    void CreateElementFromTool();
    void PlaceNewElement(CElemeBaseAttrModel* element);
    void KeyboardMove(int key);
    void DeletePending();
    void PlaceHeldComponent(os::POINT p);
    CIntRect UnionLayoutDirtyRect();
    std::unique_ptr<CPageDraw> MakePreview(int tool) const;

    std::unique_ptr<ToolChoice> toolChoice_;
    std::unique_ptr<CPageDraw> pending_;
    std::unique_ptr<CDragRecord> heldComponent_;
    std::shared_ptr<CD2DImageHolder> dragMarker_;
    os::POINT dragMarkerPoint_{};
    os::POINT lastPoint_{};
    os::POINT pressPoint_{};
    std::wstring statusText_;
    int buttonDown_ = 0;
    int shiftDown_ = 0;
    int ctrlDown_ = 0;
    int resizing_ = 0;
    int cursorRefresh_ = 0;
    int keyboardMove_ = 0;
    int pendingShown_ = 0;
    int pendingActive_ = 0;
    int dragStarted_ = 0;
    int handle_ = 0;
    bool panelRefreshPosted_ = false;
};
