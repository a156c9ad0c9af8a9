/*
 * Points the inherited diagram at the handle's position offsets, for loading and for storing.
 */
#include "editors/style/CNTabStylePosition.h"

#include "editors/style/CStyleHandle.h"

void CNTabStylePosition::CTabCommit()
{
    if (handle_)
        handle_->SetPosition(GetEdited());
}

const CBoxSides* CNTabStylePosition::CTabGetSides()
{
    return handle_ ? handle_->GetPosition() : nullptr;
}
