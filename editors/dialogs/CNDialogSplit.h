#pragma once
// "拆分元素": cuts the first selected element of the current page into a
// grid of new children (strips, columns or both) of one kind, as one undo
// step. LI pieces go into a new UL of the element's box, recorded in the
// same step. Opened without a selected element it shows why and changes
// nothing.
#include "editors/dialogs/SplitRequest.h"
#include "model/CIntRect.h"
#include "platform/gfx/Pen.h"
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <optional>
#include <string>

class CElemeBaseAttrModel;
class CPageView;
class CUIEdit;
class CUIImageTextButton;
class CUIText;

class CNDialogSplit : public CUIDialogShadow {
public:
    static constexpr os::UINT kTypeId = 1540;
    static constexpr os::UINT kToggleId = 1541;
    static constexpr os::UINT kCountId = 1542;
    static constexpr os::UINT kCountHintId = 1543;
    static constexpr os::UINT kSizeId = 1544;
    static constexpr os::UINT kSizeHintId = 1545;
    static constexpr int kBodyWidth = 350;
    static constexpr int kBodyHeight = 340;

    // One direction's toggle and the four controls it enables.
    struct Group {
        std::unique_ptr<CUIImageTextButton> toggle;
        std::unique_ptr<CUIEdit> count;
        std::unique_ptr<CUIText> countHint;
        std::unique_ptr<CUIEdit> size;
        std::unique_ptr<CUIText> sizeHint;
    };

    CNDialogSplit();
    ~CNDialogSplit() override;

    // The view's first selected element and its size, as the dialog works
    // on them (opening takes the current view's); false when there is none.
    bool TakeSelection(CPageView* view);
    // The request the fields hold, or nothing after telling the user why
    // (focus on the offending field).
    std::optional<SplitRequest> ReadSplitRequest();
    // Makes the pieces (and for LI their UL) and records the step; the
    // selection taken must be there.
    void Split(const SplitRequest& request);

    CUIEdit* GetTypeEdit() const { return type_.get(); }
    Group& Horizontal() { return horizontal_; }
    Group& Vertical() { return vertical_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void Draw(gfx::Graphics* g) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void CreateGroup(Group& group, int top, const wchar_t* toggleText, const wchar_t* countHint,
                     const wchar_t* sizeLabel, const wchar_t* sizeHint);
    void OnDirectionToggled(os::HWND sender);
    static void EnableGroup(Group& group, bool enable);
    // Reads one direction: false after a refusal.
    bool ReadDirection(Group& group, bool rows, int extent, bool& chosen, int& count, int& size);
    bool Refuse(const std::wstring& text, CUIEdit* field);
    // The UL the LI pieces go into, attached to the split element.
    CElemeBaseAttrModel* CreateListParent();

    Group horizontal_;
    Group vertical_;
    std::unique_ptr<CUIEdit> type_;
    CPageView* view_ = nullptr;
    CElemeBaseAttrModel* element_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    CIntRect repaint_{};
    gfx::Pen framePen_;
};
