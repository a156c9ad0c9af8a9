#pragma once
// Creates a project: its kind (plain HTML, ASP.NET with SQL Server, PHP with
// MySQL), name, title, parent folder and virtual directory, and for the
// server kinds its database connection. On OK the project folder and its
// fixed sub-folders are made and the loading box lays out the rest; result
// 1 when the project was created and became the current project.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/base/CUIDialogShadow.h"

class CMultirowList;
class CUIEdit;
class CUIImageTextButton;
class CUIText;
struct CDBConnectInfo;
struct MListItem;

class CNDialogNewProject : public CUIDialogShadow {
public:
    static constexpr os::UINT kLabelId = 1540;
    static constexpr os::UINT kKindListId = 115;
    static constexpr os::UINT kDescriptionId = 1550;
    static constexpr os::UINT kNameId = 1541;
    static constexpr os::UINT kTitleId = 1542;
    static constexpr os::UINT kPathId = 1543;
    static constexpr os::UINT kBrowseId = 1544;
    static constexpr os::UINT kDirectoryId = 1545;
    static constexpr int kBodyWidth = 640;
    static constexpr int kBodyHeight = 480;

    struct KindRecord {
        std::wstring text;
        std::wstring description;
        int kind = 0;
        int icon = 0;
        int selectedIcon = 0;
    };

    // The database connection dialog of a server kind: 1 and the record
    // filled when the user confirmed it, kWithoutConnection and the record
    // as typed when he chose to make the project without a connected data
    // source. Its owner registers it; without one a server project cannot
    // be set up and OK stops silently.
    using ConnectionDialog = std::function<int(int kind, CDBConnectInfo& connection)>;
    static constexpr int kConnected = 1;
    static constexpr int kWithoutConnection = 100;
    static void SetConnectionDialog(ConnectionDialog dialog);

    CNDialogNewProject();
    ~CNDialogNewProject() override;

    // The base itself when no sub-folder of that name (in any letter case)
    // exists in the folder, else the base and the first free counter from 1.
    static std::wstring MakeDefaultProjectName(const std::wstring& folder);

    // Selects the kind's item as a click would.
    void SelectKind(int kind);
    const std::vector<KindRecord>& GetKinds() const { return kinds_; }
    CUIEdit* GetEdit(os::UINT id) const;
    CUIText* GetDescription() const { return description_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void Draw(gfx::Graphics* g) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void CreateKindList();
    void CreateEdits();
    void OnTypeSelected(MListItem* item);
    int OnBrowse();
    // A folder that exists, or one made after asking when ask is set; false
    // (the user told) when it could not be made.
    bool EnsureFolder(const std::wstring& path, bool ask);
    bool MakeProjectFolders(const std::wstring& projectFolder);
    bool CheckName(std::wstring& name);

    std::unique_ptr<CMultirowList> kindList_;
    std::unique_ptr<CUIText> description_;
    std::unique_ptr<CUIText> listLabel_;
    std::unique_ptr<CUIText> descriptionLabel_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUIEdit> title_;
    std::unique_ptr<CUIEdit> path_;
    std::unique_ptr<CUIEdit> directory_;
    std::unique_ptr<CUIImageTextButton> browse_;
    std::vector<KindRecord> kinds_;
    MListItem* chosen_ = nullptr;
};
