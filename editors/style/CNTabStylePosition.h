#pragma once
// The position tab: the margin diagram over the target's position offsets,
// editable on a positioned target as the margin is.
#include "editors/style/CNTabStyleMargin.h"

class CNTabStylePosition : public CNTabStyleMargin {
public:
    void CTabCommit() override;
    const CBoxSides* CTabGetSides() override;
    const wchar_t* LabelPrefix() const override { return L"Position"; }
};
