#pragma once
// "项目引用文件": the script and style files that every page of the project
// includes, kept in lower case; a changed list is written to the project
// file at once.
#include "editors/dialogs/CNDialogUsingBase.h"

class CProjectModel;

class CNDialogProjectUsing : public CNDialogUsingBase {
public:
    CNDialogProjectUsing();

protected:
    bool OnInitDialog() override;
    const std::vector<std::wstring>* StoredList() const override;
    bool StoreList(std::vector<std::wstring> list) override;

private:
    CProjectModel* project_ = nullptr;
};
