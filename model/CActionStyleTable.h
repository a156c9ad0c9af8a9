#pragma once
#include <memory>

#include "model/CBaseActions.h"
#include "model/CStyleTable.h"

// Undoes a change of an element's whole style record.
class CActionStyleTable : public CBaseActions {
public:
    void Capture() override;
    void Swap() override;
    bool IsRecordable() const override { return record_ != 0; }
    void SetRecord(int flag) { record_ = flag; }

private:
    std::unique_ptr<CStyleTable> saved_;
    int record_ = 1;
};
