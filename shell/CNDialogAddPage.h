#pragma once
// Creates a page file in a folder of the project: a normal page (perhaps on
// a master page, whose size it then takes), a template page or a master
// page. On OK the empty page file is written and the caller takes the new
// page record.
#include <memory>
#include <string>
#include <vector>

#include "uikit/base/CUIDialogShadow.h"

class CMultirowList;
class CUIEdit;
class CUIImageTextButton;
struct CPageData;
struct MListItem;

class CNDialogAddPage : public CUIDialogShadow {
public:
    static constexpr os::UINT kKindListId = 115;
    static constexpr os::UINT kNameId = 1567;
    static constexpr os::UINT kTitleId = 1568;
    static constexpr os::UINT kWidthId = 1569;
    static constexpr os::UINT kHeightId = 1570;
    static constexpr os::UINT kMasterCheckId = 1571;
    static constexpr int kBodyWidth = 680;
    static constexpr int kBodyHeight = 450;
    // Narrower or lower pages are refused.
    static constexpr int kMinSize = 100;

    struct KindRecord {
        std::wstring text;
        std::wstring description;
        int kind = 0;
        std::wstring extension;
        std::wstring baseName;
        int icon = 0;
        int selectedIcon = 0;
    };

    // folder: the full path of the folder the page goes into.
    explicit CNDialogAddPage(const std::wstring& folder);
    ~CNDialogAddPage() override;

    // The base name itself, or with the first counter from 1, such that no
    // file of the folder has that name with the extension (any letter case).
    static std::wstring MakeDefaultName(const std::wstring& folder, const std::wstring& base,
                                        const std::wstring& extension);

    // After OK: the new page; the caller owns it.
    std::unique_ptr<CPageData> GetPage();
    int GetPageKind() const { return kind_; }

    // Selects the kind's item as a click would.
    void SelectKind(int kind);
    const std::vector<KindRecord>& GetKinds() const { return kinds_; }
    CUIEdit* GetEdit(os::UINT id) const;
    CUIImageTextButton* GetMasterCheck() const { return masterCheck_.get(); }
    CMultirowList* GetKindList() const { return kindList_.get(); }

protected:
    os::LRESULT OnCreate() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void Draw(gfx::Graphics* g) override;

private:
    void CreateKindList();
    void CreateEdits();
    void OnTypeSelected(MListItem* item);
    const KindRecord& ChosenKind() const;
    // Shows the text, puts the focus into the edit and gives false.
    bool Refuse(const std::wstring& text, CUIEdit* edit);
    bool ValidateTexts(std::wstring& name, std::wstring& title, int& width, int& height);
    // The master page chosen for the page; false when none was chosen.
    bool ChooseMaster(CPageData& page);

    std::wstring folder_;
    std::unique_ptr<CMultirowList> kindList_;
    std::unique_ptr<CUIEdit> name_;
    std::unique_ptr<CUIEdit> title_;
    std::unique_ptr<CUIEdit> width_;
    std::unique_ptr<CUIEdit> height_;
    std::unique_ptr<CUIImageTextButton> masterCheck_;
    std::vector<KindRecord> kinds_;
    MListItem* chosen_ = nullptr;
    int kind_ = 0;
    int captionWidth_ = 0;
    os::RECT typeCaption_{};
    os::RECT descriptionCaption_{};
    os::RECT descriptionRect_{};
    std::unique_ptr<CPageData> page_;
};
