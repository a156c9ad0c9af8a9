/*
 * Turns a record into its own inverse through two code tables. They differ for Enter alone: its
 * undo runs as a plain Backspace, yet the record becomes a backward join, whose inverse is Enter
 * again.
 */
#include "canvas/CTextUndoRecord.h"

#include <array>

namespace {

// By operation code: what applying it replays, and what the record becomes.
constexpr std::array<int, 10> kApplied{3, 7, 3, 0, 2, 6, 5, 1, 9, 8};
constexpr std::array<int, 10> kBecomes{3, 7, 4, 0, 2, 6, 5, 1, 9, 8};

}

int CTextUndoRecord::AppliedFor(int code)
{
    return code >= 0 && code < int(kApplied.size()) ? kApplied[std::size_t(code)] : code;
}

int CTextUndoRecord::InverseOf(int code)
{
    return code >= 0 && code < int(kBecomes.size()) ? kBecomes[std::size_t(code)] : code;
}

void CTextUndoRecord::Apply()
{
    operationToApply = AppliedFor(operation);
    operation = InverseOf(operation);
    if (apply)
        apply(operationToApply, *this);
}
