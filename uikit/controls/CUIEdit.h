#pragma once
// The toolkit's single-line edit box: a row of measured character cells
// drawn by the control, a caret moved by hand, six kinds of field, a caption,
// borders, an option list, password mode and a one-step undo that toggles
// with redo. It tells its parent with the ToolkitMsg edit notices.
//
// Files: CUIEdit.cpp (creation, value, options, focus, layout),
// CUIEditDraw.cpp, CUIEditMouse.cpp, CUIEditKeys.cpp (keys, typing, paste),
// CUIEditUndo.cpp (removing the selection, undo).
#include "uikit/base/CUControls.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/controls/CUIEditBorder.h"
#include "uikit/controls/CUIEditCell.h"
#include "uikit/controls/CUIEditUndoRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CUIEdit : public CUControls {
public:
    enum EditType : int {
        kText = 0,
        kCombo = 1,
        kPickList = 2,
        kNumber = 3,
        kTextWithButton = 4,
        kReadOnlyWithButton = 5,
    };
    enum LabelPosition : int { kLabelLeft = 0, kLabelAbove = 1 };
    static constexpr int kMaxLength = 1000;
    static constexpr std::size_t kPasteCap = 100000;
    static constexpr int kButtonWidth = 15;

    CUIEdit();
    ~CUIEdit() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id, int editType);

    void SetLabel(const std::wstring& text, int gap, int position);
    void GetLabelText(std::wstring& out) const { out = label_; }
    void SetLabelText(const std::wstring& text, bool redraw);
    void SetTextFont(const std::wstring& face, os::COLORREF colour, float size, int style);
    void SetLabelFont(const std::wstring& face, os::COLORREF colour, float size, int style);
    // The side a border is drawn on: one of four, or the whole rectangle.
    enum BorderSide : int { kLeftSide = 0, kTopSide = 1, kRightSide = 2, kBottomSide = 3, kWholeRectangle = 4 };
    static constexpr int kSolidLine = 0;
    void SetBorder(int width, os::COLORREF colour, int dashStyle, int side);
    void SetFocusBorder(int width, os::COLORREF colour, int dashStyle, int side);
    // The common case: one-pixel solid lines, unfocused and focused.
    void SetLineBorders(os::COLORREF normal, os::COLORREF focused, int side = kWholeRectangle);
    void SetBorderAroundLabel(bool on) { borderAroundLabel_ = on; }
    void SetPasswordMode(bool on) { password_ = on; }
    void SetFocusAfterChoice(bool on) { focusAfterChoice_ = on; }

    void GetText(std::wstring& out) const;
    std::wstring GetText() const;
    void SetText(const std::wstring& text, bool redraw);
    void SetValueText(const std::wstring& text);

    void AddOption(const std::wstring& text, int value, int icon, int hoverIcon);
    std::vector<CUIDropOption>& GetOptions();
    void ClearOptions(bool resetSelection);
    CUIDropOption* GetSelectedOption();
    void SelectOptionByValue(int value, bool redraw);

    void FocusNextEdit();
    bool IsEditable() const { return type_ != kPickList && type_ != kReadOnlyWithButton; }
    int GetEditType() const { return type_; }
    bool HasSelection() const { return selEnd_ > 0 && selEnd_ > selStart_; }
    // Caret in client coordinates, and the cell left of it (-1 at the start).
    os::POINT CaretPoint() const { return {caretX_, TextTop()}; }
    int CaretIndex() const { return caretIndex_; }
    int ScrollOffset() const { return scroll_; }
    int TextStart() const;
    int TextTop() const;
    int TextAreaWidth() const;
    CUIDrop* OpenList() const { return drop_.get(); }

    bool PreTranslateMessage(os::MSG* msg) override;
    // The whole text selected, the caret at its end: what Ctrl+A does, and
    // what a field reached by Tab shows, so typing replaces it.
    void SelectAllText();
    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;
    void UpdateCursor(int x, int y) override;
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    void OnUIMessage(os::WPARAM key) override;
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnSetFocus(os::HWND losing) override;
    void OnKillFocus(os::HWND gaining) override;
    void OnKeyDown(int vk, os::KeyFlags flags) override;
    void OnChar(wchar_t character, os::KeyFlags flags) override;
    void OnImeComposition() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    os::LRESULT OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    // CUIEdit.cpp
    CUIEditCell MakeCell(wchar_t character);
    int Measure(const std::wstring& text, const CUIFontSpec& font);
    void MeasureLabel();
    void RecalcX();
    int TextWidth() const;
    int RightReserve() const;
    bool HasButton() const;
    os::RECT ButtonRect() const;
    os::LRESULT Notify(os::UINT message, os::WPARAM value, bool toCreationParent = false);
    // Whether Enter, Escape or Tab stops at the field: its parent answered
    // it, or no dialog that takes the key holds the field.
    bool EnterTaken();
    bool EscapeTaken();
    bool TabTaken();
    void ShowCaret();
    void PlaceCaret();
    void MoveCaretToEnd();
    void SelectAll();
    void EndEditing();
    void Activate();
    void OnButtonClick();
    void OnListDone(os::WPARAM chosen);
    void DropUndo();
    void CellsFromValueText();

    // CUIEditMouse.cpp
    void PlaceCaretAt(int x);
    void DragTo(int x);
    void PageRightWhileDragging();
    void PageLeftWhileDragging();
    void SelectBetweenAnchorAndCaret();
    void UpdateHover(os::POINT point);
    void ApplyCursor(bool iBeam);

    // CUIEditKeys.cpp
    bool AcceptedByType(wchar_t character) const;
    void InsertChar(wchar_t character);
    void DeleteBack();
    void DeleteForward();
    void MoveCaretLeft();
    void MoveCaretRight();
    void ExtendSelection(int cell, bool left);
    void Paste();
    void HandleControlChar(wchar_t character);
    void CopySelection(bool cut);
    std::wstring SelectedText() const;

    // CUIEditUndo.cpp
    bool DeleteSelection(CUIEditUndoRecord* record, std::wstring* removedText);
    void Undo();
    void RemoveCells(int after, std::size_t count);
    void InsertCells(int after, const std::vector<CUIEditCell>& cells);
    void SyncCaretIndexToX();

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<gfx::SolidBrush> cellTextBrush_;
    std::unique_ptr<gfx::SolidBrush> selectionBrush_;
    std::unique_ptr<gfx::SolidBrush> selectedTextBrush_;
    int caretX_ = 0;
    int caretIndex_ = -1;
    std::vector<CUIEditCell> cells_;
    int scroll_ = 0;
    int lineHeight_ = 0;
    bool caretShown_ = false;
    int maxLength_ = kMaxLength;
    int selStart_ = 0;
    int selEnd_ = 0;
    std::unique_ptr<gfx::SolidBrush> backBrush_;
    std::wstring label_;
    os::SIZE labelSize_;
    bool labelMeasured_ = false;
    int labelGap_ = 0;
    int labelPosition_ = kLabelLeft;
    std::unique_ptr<gfx::SolidBrush> labelBrush_;
    bool mouseDown_ = false;
    os::POINT pressPoint_;
    int anchorIndex_ = -1;
    int anchorCaretX_ = 0;
    int anchorTextX_ = 0;
    bool typingRun_ = false;
    std::unique_ptr<CUIEditUndoRecord> undo_;
    os::COLORREF selectionColour_ = os::RGB(57, 57, 57);
    os::COLORREF selectedTextColour_ = os::RGB(255, 255, 255);
    std::optional<CUIEditBorder> border_;
    std::optional<CUIEditBorder> focusBorder_;
    bool borderAroundLabel_ = true;
    bool password_ = false;
    CUIFontSpec cellFont_;
    CUIFontSpec labelFont_;
    int type_ = kText;
    std::unique_ptr<gfx::SolidBrush> buttonBrush_;
    std::unique_ptr<gfx::SolidBrush> buttonHoverBrush_;
    std::unique_ptr<gfx::SolidBrush> buttonHighlightBrush_;
    int buttonY_ = -1;
    bool hoverButton_ = false;
    std::unique_ptr<std::vector<CUIDropOption>> options_;
    int widestOption_ = 0;
    std::unique_ptr<CUIDrop> drop_;
    std::optional<std::size_t> selectedOption_;
    bool focused_ = false;
    std::optional<std::wstring> valueText_;
    bool focusLossNotice_ = true;
    bool focusAfterChoice_ = true;
    bool iBeamShown_ = false;
    bool cursorApplied_ = false;
};
