#pragma once
// "视图引用文件": the script and style files the current page refers to,
// edited as text, one file and a ";" per line.
#include "editors/dialogs/CNDialogUsingBase.h"

class CPageView;

class CNDialogPageUsing : public CNDialogUsingBase {
public:
    CNDialogPageUsing();

protected:
    bool OnInitDialog() override;
    const std::vector<std::wstring>* StoredList() const override;
    bool StoreList(std::vector<std::wstring> list) override;

private:
    CPageView* view_ = nullptr;
};
