#pragma once
// The row limit and the paging of a binding's query. The row limit reaches
// the binding as soon as it is valid; the paging part only on a valid OK.
#include "model/CDataSourceBinding.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/controls/CButton.h"
#include "platform/os/controls/CCaptionBar.h"
#include "platform/os/controls/CDialogTemplate.h"
#include "platform/os/controls/CEdit.h"

class CDialogDataDBAdvanced : public os::CDialogEx {
public:
    static constexpr os::UINT kResource = 1465;
    static constexpr int kRowLimitId = 1289;
    static constexpr int kPagingId = 1290;
    static constexpr int kTotalNameId = 1291;
    static constexpr int kSizeNameId = 1292;
    static constexpr int kPageSizeId = 1293;
    // The online help's page of this dialog, opened by the caption's help box.
    static constexpr int kHelpPage = 103;

    explicit CDialogDataDBAdvanced(CDataSourceBinding* binding, os::CWnd* parent = nullptr);

    os::CEdit& Edit(int id);
    os::CButton& Paging() { return paging_; }
    os::CCaptionBar& Caption() { return caption_; }

    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void EnablePagingEdits();
    // The name in the edit when it is a valid parameter name, lower-cased;
    // else the refusal is shown, the edit focused and false returned.
    bool ReadName(int id, const wchar_t* refusal, std::wstring& name);

    CDataSourceBinding* binding_;
    SQLScript pagingCopy_;
    os::CCaptionBar caption_;
    os::CDialogTemplate template_;
    os::CEdit rowLimit_;
    os::CButton paging_;
    os::CEdit totalName_;
    os::CEdit sizeName_;
    os::CEdit pageSize_;
};
