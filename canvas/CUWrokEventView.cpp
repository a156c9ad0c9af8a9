/*
 * Routes a canvas's input to the in-place text editor first and to the canvas second, and starts
 * drags from the panels. Left button and move messages reach the base class when the editor
 * answers false. Forwarded keys pass the editor, the command keys and the canvas in that order.
 * Selection and history are read through the bound page view, so both are null while none is
 * bound.
 */
#include "canvas/CUWrokEventView.h"

#include <cstdint>

#include "canvas/CDragRecord.h"
#include "canvas/CPageView.h"
#include "canvas/CRulerDragRecord.h"
#include "canvas/CUOleDropTarget.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "platform/os/DragDrop.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"

namespace {

constexpr int kEditKey = 0x71;  // F2
// Ruler kind of the horizontal ruler, which gives horizontal guides.
constexpr int kHorizontalRuler = 1;

// Each drag gets its own serial, so a drop answers only the drag whose
// record the target holds.
std::uint32_t NextDragSerial()
{
    // The first drag gets 1, which differs from the 0 a new target holds.
    static std::uint32_t serial = 0;
    return ++serial;
}

// Consumes the record in every case. A CDragRecord is handed on as the same object; a ruler's
// record is replaced by a guide record with an empty name; null or another type gives null.
std::unique_ptr<CDragRecord> ToDragRecord(std::unique_ptr<CHubRecord> record)
{
    if (auto* drag = dynamic_cast<CDragRecord*>(record.get())) {
        // Without the release both pointers would own the record and delete it twice.
        record.release();
        return std::unique_ptr<CDragRecord>(drag);
    }
    if (auto* ruler = dynamic_cast<CRulerDragRecord*>(record.get())) {
        const int kind = ruler->kind == kHorizontalRuler ? CDragRecord::kHorizontalGuide : CDragRecord::kVerticalGuide;
        return std::make_unique<CDragRecord>(CDragRecord::kTemplateSource, std::wstring(), kind);
    }
    return nullptr;
}

}

CUWrokEventView::CUWrokEventView() = default;

CUWrokEventView::~CUWrokEventView()
{
    // The registration refers to dropTarget_, so it is withdrawn while the target exists. A
    // derived class that has already reset the target makes this step do nothing.
    if (dropTarget_ && m_hWnd)
        os::RevokeDragDrop(m_hWnd);
    // The page view may hand the renderer to image caches: it goes first.
    pageView_.reset();
    draw_.reset();
}

os::DWORD CUWrokEventView::StartDrag(std::unique_ptr<CHubRecord> record)
{
    std::unique_ptr<CDragRecord> drag = ToDragRecord(std::move(record));
    if (!drag || !dropTarget_)
        return os::DROPEFFECT_NONE;
    // Read before the move below, which leaves drag null.
    const int kind = drag->kind;
    const std::uint32_t serial = NextDragSerial();
    // The payload has to be in place before DoDragDrop runs, because DragEnter checks the block
    // against its serial.
    dropTarget_->SetPayload(std::move(drag), GetPageView(), serial);
    os::DataObject data;
    data.SetData(CUOleDropTarget::PrivateFormat(), CUOleDropTarget::MakeBlock(kind, serial));
    return os::DoDragDrop(data, os::DROPEFFECT_MOVE);
}

void CUWrokEventView::SetDraw(std::unique_ptr<BaseDraw> draw)
{
    draw_ = std::move(draw);
}

CPageSelection* CUWrokEventView::GetSelection() const
{
    return pageView_ ? &pageView_->GetSelection() : nullptr;
}

CActionHistory* CUWrokEventView::GetHistory() const
{
    return pageView_ ? &pageView_->GetHistory() : nullptr;
}

void CUWrokEventView::Show(bool show)
{
    // A hidden page keeps no open edit: its text goes into the element.
    if (!show)
        textEditor_.EndEdit(false);
    ShowWindow(show ? os::SW_SHOW : os::SW_HIDE);
    scrollBars_.Show(show);
}

os::LRESULT CUWrokEventView::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == os::WM_IME_STARTCOMPOSITION && textEditor_.IsEditing())
        os::ImmSetCompositionPoint(m_hWnd, textEditor_.GetCaretPoint());
    return CUControls::WindowProc(message, wParam, lParam);
}

bool CUWrokEventView::BeginTextEdit()
{
    CPageSelection* selection = GetSelection();
    if (!selection || selection->GetCount() != 1)
        return false;
    CElemeBaseAttrModel* element = selection->GetFirst();
    if (!element->CanHoldText() || !element->GetDrawObject())
        return false;
    textEditor_.BeginEdit(*element);
    // BeginEdit returns nothing, so IsEditing tells whether the edit started; the page's live edit
    // begins after that. pageView_ needs no test below, since GetSelection returns null without
    // it.
    if (!textEditor_.IsEditing())
        return false;
    pageView_->BeginLiveEdit(element);
    InvalidateRect(nullptr, false);
    return true;
}

bool CUWrokEventView::OnCommandKey(int key, os::LPARAM)
{
    if (key != kEditKey)
        return false;
    // F2 counts as taken even when no edit starts, so it does not go on to the canvas.
    BeginTextEdit();
    return true;
}

void CUWrokEventView::OnChar(wchar_t character, os::KeyFlags)
{
    // The key state is negative while the key is held down, as its high bit is set.
    textEditor_.OnCharMsg(character, os::GetKeyState(os::VK_CONTROL) < 0);
}

void CUWrokEventView::OnLButtonDblClk(os::MouseFlags, os::POINT)
{
    BeginTextEdit();
    DefaultHandling();
}

void CUWrokEventView::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    if (!textEditor_.OnLButtonDown(point, flags.shift))
        CUControls::OnLButtonDown(flags, point);
}

void CUWrokEventView::OnLButtonUp(os::MouseFlags flags, os::POINT point)
{
    if (!textEditor_.OnLButtonUp())
        CUControls::OnLButtonUp(flags, point);
}

void CUWrokEventView::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    if (!textEditor_.OnMouseMove(point))
        CUControls::OnMouseMove(flags, point);
}

void CUWrokEventView::AdoptPageView(std::unique_ptr<CPageView> view)
{
    // A null view leaves the bound one in place; any other replaces and destroys it.
    if (view)
        pageView_ = std::move(view);
}

os::LRESULT CUWrokEventView::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case kForwardedKeyDown: {
        // The editor takes every key first while it edits, except Ctrl+S:
        // the save commits the edited text first and saves the page.
        const bool save = wParam == os::WPARAM('S') && os::GetKeyState(os::VK_CONTROL) < 0;
        // For Ctrl+S the first test is already true, so OnKeyDown is not called and the key goes
        // to OnCommandKey. Other keys get there when the editor returns false, and OnCanvasKeyDown
        // sees what neither took.
        if ((save || !textEditor_.OnKeyDown(int(wParam))) && !OnCommandKey(int(wParam), lParam))
            OnCanvasKeyDown(int(wParam));
        return 1;
    }
    case kForwardedKeyUp:
        // While text is edited the canvas is not told of key releases, but the message is still
        // answered with 1.
        if (!textEditor_.IsEditing())
            OnCanvasKeyUp(int(wParam));
        return 1;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}
