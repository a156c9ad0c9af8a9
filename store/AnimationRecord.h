#pragma once
// The stored form of one animation: one keyed record holding its settings,
// its keyframes and their property values.
#include <memory>

class CRecordFile;
struct CAnimationData;

// Writes nothing for a null animation.
void WriteAnimation(const CAnimationData* animation, CRecordFile& file);
// Reads nothing when `skip` is set; otherwise a new animation in the slot
// takes the next record of the file.
void ReadAnimation(std::unique_ptr<CAnimationData>& slot, CRecordFile& file, bool skip);
