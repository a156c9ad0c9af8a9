#pragma once
// The create-copy-drop rule every style setter follows for an optional
// record: a target that has the record drops it for an all-unset update and
// takes the update's values otherwise; a target without it gets a new record
// only for an update that sets something.
#include <memory>

// copy(target, update) fills the target record from the update; with fresh
// the old record is replaced by a new one before the copy.
template <class Record, class Copy>
void CreateCopyDrop(std::unique_ptr<Record>& slot, const Record* update, bool updateUnset, Copy copy,
                    bool fresh = false)
{
    if (updateUnset) {
        slot.reset();
        return;
    }
    if (!slot || fresh)
        slot = std::make_unique<Record>();
    copy(*slot, *update);
}
