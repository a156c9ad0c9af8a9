#pragma once
// The guide lines of a page as the undo actions and the stores see them:
// records found by name. The canvas implements them (CPageAuxiliaryLines);
// this base is the guides of a page without a canvas, which has none.
#include <cstdint>
#include <string>
#include <vector>

#include "model/CGuideRecord.h"
#include "model/CIntRect.h"
#include "model/CStoredGuide.h"

class CPageGuides {
public:
    CPageGuides() = default;
    CPageGuides(const CPageGuides&) = delete;
    CPageGuides& operator=(const CPageGuides&) = delete;
    virtual ~CPageGuides() = default;

    // The named guide's place in the list; -1 when there is none.
    virtual int IndexOf(const std::wstring& name) const { return -1; }
    // Re-creates a guide from a record at the given place in the list
    // (appended for -1 or a place past the end); the window band to repaint.
    virtual CIntRect AddLine(const CGuideRecord& record, int place = -1) { return {}; }
    // Frees the named guide; an empty band when there is none.
    virtual CIntRect RemoveLine(const std::wstring& name) { return {}; }
    // Moves the named guide to the record's position; its old position
    // (truncated) goes to oldX/oldY. The union of both bands, or an empty
    // band when there is no such guide.
    virtual CIntRect MoveLine(const CGuideRecord& record, std::int32_t& oldX, std::int32_t& oldY) { return {}; }
    // Moves every guide by whole page units.
    virtual void ShiftAll(int dx, int dy) {}
    // The guides as the page file keeps them, in list order.
    virtual std::vector<CStoredGuide> GetStored() const { return {}; }
    // Appends guides read from a page file, each under a fresh name.
    virtual void AddStored(const std::vector<CStoredGuide>& guides) {}
};
