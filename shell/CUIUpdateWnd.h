#pragma once
// The notice that a new installer is ready: the release notes, "立即安装"
// (close the designer, then the installer starts), "关闭之后安装" (the
// installer starts when the designer closes), a link to the release details
// and "不再提示". The updater fills it; the tool bar shows and owns it.
#include "uikit/base/CUIText.h"
#include "uikit/controls/CUIButImage.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/docking/CUINoticeContent.h"

#include <string>
#include <vector>

class CUIUpdateWnd : public CUINoticeContent {
public:
    static constexpr int kWidth = 370;
    static constexpr int kNotesWidth = 350;
    static constexpr os::UINT kId = 1012;
    static constexpr os::UINT kCloseBoxId = 1200;
    static constexpr os::UINT kTitleId = 1201;
    static constexpr os::UINT kNoRemindId = 1202;
    static constexpr os::UINT kDetailsId = 1203;
    static constexpr os::UINT kInstallNowId = 1235;
    static constexpr os::UINT kInstallLaterId = 1236;

    CUIUpdateWnd();
    ~CUIUpdateWnd() override;

    // Wraps the notes at 350 pixels and sizes the window; before Create.
    void SetNotes(float version, const std::wstring& notes);
    void SetInstallerPath(const std::wstring& path) { installerPath_ = path; }
    // At the parent's origin; the parent (the tool bar's toast) is told to
    // close the notice with CommandMsg::CloseUpdateNotice.
    bool Create(os::CWnd* parent, os::HWND notify);
    bool CreateIn(os::CWnd& toast) override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::wstring>& NoteLines() const { return noteLines_; }

protected:
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    void Draw(gfx::Graphics* g) override;

private:
    void CreateChildren();
    void OnButton(os::LPARAM sender);
    void InstallNow();
    void CloseNotice();
    void WrapNotes(const std::wstring& notes);

    int width_ = kWidth;
    int height_ = 0;
    int contentHeight_ = 0;
    int lineHeight_ = 0;
    float version_ = 0.0f;
    std::wstring installerPath_;
    std::vector<std::wstring> noteLines_;
    os::HWND notify_ = nullptr;
    CUIButImage closeBox_;
    CUIText title_;
    CUIImageTextButton noRemind_;
    CUIText details_;
    CUIImageTextButton installNow_;
    CUIImageTextButton installLater_;
};
