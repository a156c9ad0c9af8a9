#pragma once
// Edits the text of one element in place on the canvas: the text in the
// element's box at the zoom, a caret, a selection band, per-character
// wrapping at the box width, keys, characters and the clipboard, with an
// undo history of its own. Committing writes the text into the element as
// one undoable change of the page.
#include <unordered_map>
#include <string>
#include <vector>

#include "canvas/CEditLine.h"
#include "canvas/CEditLineLayout.h"
#include "canvas/CTextPos.h"
#include "canvas/CTextUndoHistory.h"
#include "canvas/draw/CDrawBrush.h"
#include "model/CFontStyle.h"
#include "platform/os/WinTypes.h"

class BaseDraw;
class CElemeBaseAttrModel;
class CPageView;

class CUIViewRectText {
public:
    static constexpr int kAlignLeft = CEditLineLayout::kAlignLeft;
    static constexpr int kAlignCentre = CEditLineLayout::kAlignCentre;
    static constexpr int kAlignRight = CEditLineLayout::kAlignRight;

    CUIViewRectText();

    void Attach(BaseDraw* draw, os::HWND window);
    void SetPageView(CPageView* view) { view_ = view; }
    bool IsEditing() const { return editing_; }
    CElemeBaseAttrModel* GetElement() const { return element_; }

    // Starts editing with the whole text selected.
    void BeginEdit(CElemeBaseAttrModel& element);
    // Commits a changed text as one page undo step, then stops.
    void EndEdit(bool showCaret);
    void Paint(float zoom);
    // The canvas scroll offset; with moveCaret the caret follows it.
    void SetOrigin(int x, int y, bool moveCaret);
    // The page's snapshot shows one scroll offset and window size: after
    // either changed, the next frame takes it again.
    void RenewLiveEdit();

    bool OnKeyDown(int key);
    void OnCharMsg(wchar_t character, bool ctrl);
    bool OnLButtonDown(os::POINT point, bool shift);
    bool OnLButtonUp();
    bool OnMouseMove(os::POINT point);

    // The edited text, paragraphs ended by "\r\n".
    std::wstring GetText() const;
    std::wstring GetSelectedText() const;
    const std::vector<CEditLine>& GetLines() const { return layout_.GetLines(); }
    const CEditLineLayout& GetLayout() const { return layout_; }
    // The caret in the window.
    os::POINT GetCaretPoint() const { return caretPoint_; }
    CTextUndoHistory& GetUndoHistory() { return history_; }

    // Editing operations; record pushes undo records.
    void InsertTypedText(wchar_t character, bool record);
    void InsertText(const std::wstring& text, bool record);
    void NewLine(bool record);
    void Backspace(bool record);
    void DeleteForward(bool record);
    void DeleteSelection(bool record);
    void SelectAll();

private:
    bool HasSelection() const { return selStart_ != selEnd_; }
    void ClearSelection();
    // Replaces the characters [pos, pos + removed) of the text and wraps
    // the lines that change.
    void ReplaceText(std::size_t pos, std::size_t removed, const std::wstring& inserted);
    float CharWidth(wchar_t character);
    // The width of a character the layout has measured.
    float WidthOf(wchar_t character) const;
    // The text between the indexes as it is drawn: a tab as four blanks.
    std::wstring ShownText(std::size_t from, std::size_t to) const;
    CTextPos PosFromIndex(std::size_t index) const;
    std::size_t IndexFromPos(const CTextPos& pos) const;
    std::size_t IndexFromPoint(os::POINT point) const;
    void PlaceCaret();
    void MoveCaret(int step, bool extend);
    void MoveCaretLine(int step, bool extend);
    void ExtendTo(std::size_t index);
    void Changed();
    void Repaint() const;
    void UpdateElementHeight();
    void StopEdit(bool showCaret);
    void Capture(CTextUndoRecord& record) const;
    void Apply(int operation, CTextUndoRecord& record);
    CTextUndoRecord& PushRecord(int operation, const std::wstring& text);
    void CompleteRecord(CTextUndoRecord& record) const;
    void InsertRaw(const std::wstring& text);
    float BoxLeft() const;
    float BoxTop() const;

    BaseDraw* draw_ = nullptr;
    os::HWND window_ = nullptr;
    CPageView* view_ = nullptr;
    CElemeBaseAttrModel* element_ = nullptr;
    bool editing_ = false;
    std::wstring before_;
    // The text with '\n' for each paragraph end.
    std::wstring text_;
    std::size_t caret_ = 0;
    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;
    std::size_t anchor_ = 0;
    bool mouseSelecting_ = false;
    CEditLineLayout layout_;
    std::unordered_map<wchar_t, float> widths_;
    CFontStyle font_;
    float zoom_ = 1.0f;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    bool wrap_ = true;
    int align_ = kAlignLeft;
    int spacing_ = 0;
    int lineHeight_ = 0;
    int lineStep_ = 0;
    int scrollX_ = 0;
    int scrollY_ = 0;
    os::POINT caretPoint_;
    int caretHeight_ = 0;
    bool caretShown_ = false;
    CDrawBrush textBrush_;
    CDrawBrush selectedTextBrush_{255, 255, 255, 255};
    CDrawBrush selectionBrush_{200, 57, 57, 57};
    CTextUndoHistory history_;
};
