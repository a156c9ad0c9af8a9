#pragma once
// The settings dialog "配置": a tree of pages on the left, the selected page
// on the right. Every page edits one working copy of the settings; OK asks,
// copies it into the live settings, saves them and refreshes the open page
// views; restore-defaults resets and saves the live settings at once.
#include "editors/CTabSettingBase.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/controls/CDialogTemplate.h"
#include "platform/os/controls/CTreeCtrl.h"
#include "store/CConfigStore.h"

#include <map>
#include <memory>

class CPageView;

class CDialogPSetting : public os::CDialogEx {
public:
    static constexpr os::UINT kResource = 1419;
    static constexpr int kIdRestoreDefaults = 1061;
    static constexpr int kIdTree = 1062;
    static constexpr int kIdBottomRule = 1063;
    static constexpr int kIdTopRule = 1064;
    static constexpr int kIdTitle = 1065;
    static constexpr int kGeneralPage = 8;

    explicit CDialogPSetting(os::CWnd* parent = nullptr);
    ~CDialogPSetting() override;

    CTabSettingBase* CurrentPage() const { return page_.get(); }
    os::CTreeCtrl& Tree() { return tree_; }
    int IsModified() const { return modified_; }

    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    static bool RefreshViewCallback(CPageView* view, bool isActive);

private:
    void DoDataExchange(os::CDialogTemplate& dx);
    void BuildPageTree();
    void InsertPageItem(const std::wstring& text, int number);
    void ShowPage(int number);
    void OnTreeSelChanged(const os::NMTREEVIEW& notice);
    void OnRestoreDefaults();
    // Refreshes the open views and closes as OK, or as cancel without a view.
    void RefreshViewsAndClose();
    static std::unique_ptr<CTabSettingBase> MakePage(int number);

    std::unique_ptr<CTabSettingBase> page_;
    int modified_ = 0;
    std::map<os::HTREEITEM, int> pageMap_;
    os::CTreeCtrl tree_;
    os::RECT pageRect_{};
    CConfigStore workingCopy_;
    os::HTREEITEM root_ = nullptr;
    os::CDialogTemplate template_;
};
