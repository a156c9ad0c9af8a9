#pragma once
// "过渡": the CSS transitions of the element selected last, in a grid with
// a popup to add, edit and delete them. The dialog works on a copy; OK
// asks before the element takes it (not undoable) and marks the page
// modified, and changes nothing when the list is as it was.
#include <string>
#include <vector>

#include "canvas/draw/CGridViewWnd.h"
#include "editors/dynamic/CGridItemMenu.h"
#include "model/TransitionRecord.h"
#include "uikit/base/CUIDialogShadow.h"

class CElemeBaseAttrModel;
class CPageView;

class CNDialogTransition : public CUIDialogShadow {
public:
    static constexpr os::UINT kGridId = 56984;
    static constexpr int kBodyWidth = 550;
    static constexpr int kBodyHeight = 300;

    // The view's last selected element is edited; the opener makes sure
    // there is one.
    explicit CNDialogTransition(CPageView* view);
    ~CNDialogTransition() override;

    // MD5 of every entry's title, property, function and times ("%f").
    static std::wstring Fingerprint(const std::vector<TransitionRecord>& list);

    CGridViewWnd& Grid() { return grid_; }
    const std::vector<TransitionRecord>& Working() const { return working_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void RunCommand(CGridItemMenu::Command command, CGridViewWnd::TR* row);
    void AddTransition();
    void EditTransition(size_t index);
    void DeleteTransition(size_t index);
    // The rows again from the working list, each carrying its index.
    void Refill();
    static size_t RowIndex(const CGridViewWnd::TR& row);

    CPageView* view_;
    CElemeBaseAttrModel* element_ = nullptr;
    std::vector<TransitionRecord> working_;
    std::wstring loadedFingerprint_;
    CGridViewWnd grid_;
    CGridItemMenu menu_;
};
