#pragma once
// Gives the editor dialogs the program's interface face and its labelled
// dialog edit. It installs itself while it lives.
#include "editors/DialogLookHost.h"

class CTAVROSoftApp;

class CDialogLookLink : public DialogLookHost {
public:
    explicit CDialogLookLink(CTAVROSoftApp& app);
    ~CDialogLookLink() override;

    std::wstring UiFace() const override;
    void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
                  os::UINT id, int editType) override;

private:
    CTAVROSoftApp& app_;
};
