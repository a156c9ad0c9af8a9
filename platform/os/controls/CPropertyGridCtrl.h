#pragma once
// The framework's property grid: groups of named properties in two
// columns, a description area below the list showing the selected
// property's name and description, and modified values drawn in bold.
// A click on the selected property's value edits it in place: typed values
// in an edit (Enter or leaving it keeps the text, Esc drops it), listed
// values from the drop-down arrow; a double click steps a listed value on.
#include "platform/os/CWnd.h"
#include "platform/os/controls/CEdit.h"
#include "platform/os/controls/CPopupList.h"
#include "platform/os/controls/CPropertyGridProperty.h"

#include <memory>
#include <vector>

namespace os {

class CPropertyGridCtrl : public CWnd {
public:
    static constexpr const wchar_t* kClassName = L"PropertyGrid";
    static constexpr int kRowHeight = 20;
    static constexpr int kDescriptionHeight = 64;
    static constexpr int kEditorId = 3;

    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void AddProperty(std::unique_ptr<CPropertyGridProperty> group);
    void MarkModifiedProperties(bool mark) { markModified_ = mark; }
    void SetDescriptionRows(bool show) { showDescription_ = show; }
    // The first property or group of that name, or null.
    CPropertyGridProperty* FindProperty(const std::wstring& name) const;
    const std::vector<std::unique_ptr<CPropertyGridProperty>>& Groups() const { return groups_; }
    CPropertyGridProperty* GetCurSel() const { return selected_; }
    void SetCurSel(CPropertyGridProperty* property);
    // Every value becomes its own original (nothing shows as modified).
    void ResetOriginalValues();
    // Client rectangles of a visible row's cells, empty when it is not shown.
    RECT NameRect(const CPropertyGridProperty* property) const;
    RECT ValueRect(const CPropertyGridProperty* property) const;
    RECT DropButtonRect(const CPropertyGridProperty* property) const;
    bool IsEditing() const { return editor_.m_hWnd != nullptr; }
    // Ends an in-place edit, keeping (true) or dropping what was typed.
    void EndEdit(bool keep);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG* msg) override;

protected:
    void OnPaint();
    void OnLButtonDown(POINT client);
    void OnLButtonDblClk(POINT client);
    void OnKeyDown(int vk);
    void OnVScroll(int code);
    void OnMouseWheel(int delta);
    void OnSize();
    LRESULT OnCommand(WPARAM wParam);

    std::vector<CPropertyGridProperty*> Rows() const;
    int RowIndex(const CPropertyGridProperty* property) const;
    CPropertyGridProperty* RowAt(POINT client) const;
    int ListHeight() const;
    int NameWidth() const;
    void UpdateScrollBar();
    void ScrollTo(int offset);
    void EnsureVisible(const CPropertyGridProperty* property);
    void BeginEdit();
    void OpenOptions();
    void StepOption();
    void PaintRow(cairo_t* cr, const CPropertyGridProperty* property, int row) const;
    void PaintDescription(cairo_t* cr) const;

    std::vector<std::unique_ptr<CPropertyGridProperty>> groups_;
    CPropertyGridProperty* selected_ = nullptr;
    CEdit editor_;
    CPopupList options_;
    int scroll_ = 0;
    bool markModified_ = false;
    bool showDescription_ = true;
    bool endingEdit_ = false;
};

}
