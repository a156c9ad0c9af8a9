#pragma once
// The export wizard "导出": the package's version and description, then the
// data sources to carry, and for a template component also the server
// events and images. Event mode (one server event given) writes the event
// package; template mode hands the choices to CExportTemplate for the page
// the user works on. Nothing is written before the last page's "导出" is
// confirmed; switching pages keeps every tick.
#include <memory>
#include <string>
#include <vector>

#include "uikit/base/CUIDialogShadow.h"

class CNTabExportData;
class CNTabExportEvent;
class CNTabExportImage;
class CNTabExportInfo;
class CUIImageTextButton;
class CUIText;
struct ServerEventRecord;

class CNDialogExport : public CUIDialogShadow {
public:
    static constexpr os::UINT kTitleId = 1250;
    static constexpr os::UINT kPrevId = 1350;
    static constexpr os::UINT kNextId = 1351;
    static constexpr os::UINT kCancelId = 1352;
    static constexpr os::UINT kFirstPageId = 1586;
    enum PageType : int { kInfoPage = 0, kDataPage = 1, kEventPage = 2, kImagePage = 3 };

    CNDialogExport();
    ~CNDialogExport() override;

    // The event mode's opener: the wizard for the event, with its
    // description and version; 1 after an export, 2 after Cancel.
    static int RunForEvent(ServerEventRecord& event);

    void SetExportEvent(ServerEventRecord* event) { event_ = event; }
    void SetPackageInfo(const std::wstring& description, float version);

    int PageCount() const { return int(pages_.size()); }
    int CurrentPage() const { return current_; }
    CUIImageTextButton* PrevButton() const { return prev_.get(); }
    CUIImageTextButton* NextButton() const { return next_.get(); }
    CUIImageTextButton* CancelButton() const { return quit_.get(); }
    CNTabExportInfo& InfoPage() const { return *info_; }
    CNTabExportData& DataPage() const { return *data_; }
    CNTabExportEvent& EventPage() const { return *events_; }
    CNTabExportImage& ImagePage() const { return *images_; }
    const std::wstring& TitleText() const { return titleText_; }

protected:
    bool OnInitDialog() override;
    void DrawButtonBar(gfx::Graphics* g, bool force) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    struct Page {
        std::wstring title;
        int type;
    };
    void AddPage(const std::wstring& title, int type);
    os::CWnd* PageWindow(int type) const;
    void CreateButtons();
    void ShowPage();
    void OnNext();
    void OnPrev();
    void Finish();
    void FinishEvent(float version, const std::wstring& description);
    void FinishTemplate(float version, const std::wstring& description);

    std::unique_ptr<CNTabExportData> data_;
    std::unique_ptr<CNTabExportInfo> info_;
    std::unique_ptr<CNTabExportEvent> events_;
    std::unique_ptr<CNTabExportImage> images_;
    std::unique_ptr<CUIText> title_;
    std::wstring titleText_;
    ServerEventRecord* event_ = nullptr;
    std::wstring description_;
    float version_ = 0;
    int current_ = 0;
    std::vector<Page> pages_;
    std::unique_ptr<CUIImageTextButton> prev_;
    std::unique_ptr<CUIImageTextButton> next_;
    std::unique_ptr<CUIImageTextButton> quit_;
};
