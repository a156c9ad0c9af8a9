#pragma once
// The sender's one dialog: asks the user to send the crash dump, checks it,
// uploads it with a progress bar, deletes it after the server took it and
// closes itself five seconds later. States: ready (OK reads "提交"), sending
// (OK disabled, progress moving, Cancel asks first), done (OK reads "关闭",
// countdown running); a failed upload goes back to ready.
#include "faultpost/CHttpUpload.h"
#include "faultpost/FaultpostSettings.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/Resources.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/controls/CButton.h"
#include "platform/os/controls/CProgressCtrl.h"
#include "platform/os/controls/CStatic.h"

#include <filesystem>
#include <string>

class CFaultpostDlg : public os::CDialogEx {
public:
    static constexpr int kIdd = 102;
    static constexpr int kIdProgress = 1002;
    static constexpr int kIdHeadline = 1003;
    static constexpr int kIdSeparator = 1004;
    static constexpr int kIdStatus = 1005;
    static constexpr os::UINT_PTR kProgressTimer = 1205;
    static constexpr os::UINT_PTR kCountdownTimer = 1206;
    static constexpr os::UINT kProgressIntervalMs = 200;
    static constexpr os::UINT kCountdownIntervalMs = 1000;
    static constexpr int kLogoResource = 130;
    static constexpr os::POINT kLogoPosition = {50, 35};

    // dataFolder: the per-user data folder (kept only when it is a folder);
    // commandTail: the dump's relative name, or empty to pick one.
    CFaultpostDlg(FaultpostSettings settings, const std::filesystem::path& dataFolder, std::wstring commandTail,
                  os::CWnd* parent = nullptr);

    const std::wstring& RelativeName() const { return relativeName_; }
    // Where uploads go; lets a caller shorten the time-outs.
    CHttpUpload& Uploader() { return uploader_; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void CreateControls();
    void PickDumpFromBugFolder();
    void LoadLogo();
    void OnPaint();
    void OnTimer(os::UINT_PTR id);
    void OnUploadDone(os::LPARAM result);
    void OnSubmit();
    bool CheckDump();
    void StartSending();
    os::PromptAnswer Ask(const std::wstring& text, unsigned type) const;

    FaultpostSettings settings_;
    os::CStatic headline_;
    os::CStatic thanks_;
    os::CStatic status_;
    os::CProgressCtrl progress_;
    os::CStatic separator_;
    os::CButton okButton_;
    os::CButton cancelButton_;
    std::wstring relativeName_;
    std::filesystem::path dataFolder_;
    CHttpUpload uploader_;
    std::filesystem::path fullPath_;
    int counter_ = 0;
    int sending_ = 0;
    int done_ = 0;
    os::SurfacePtr logo_;
};
