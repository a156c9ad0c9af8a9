#pragma once
// Handed to the notification hub when a guide is pulled out of a ruler: the
// canvas starts dragging a guide of the ruler's orientation and keeps it.
#include "model/CHubRecord.h"

class CRulerDragRecord : public CHubRecord {
public:
    explicit CRulerDragRecord(int rulerKind) : kind(rulerKind) {}

    // 1 horizontal ruler, any other value vertical.
    int kind;
};
