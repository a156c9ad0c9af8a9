/*
 * Each save puts the new value in memory under a rollback that then writes the project file. When
 * that write fails, the old value is back before ProjectNotSaved is returned.
 */
#include "store/ProjectSettingSaves.h"

#include <utility>

#include "store/ProjectRollback.h"

namespace {

template <class Value>
SettingSaveOutcome ReplaceAndSave(CProjectModel& project, Value& slot, Value value)
{
    ProjectRollback rollback(project);
    rollback.Replace(slot, std::move(value));
    return rollback.WriteProject() ? SettingSaveOutcome::Saved : SettingSaveOutcome::ProjectNotSaved;
}

}

SettingSaveOutcome SaveDefaultFont(CProjectModel& project, const CFontStyle& font)
{
    return ReplaceAndSave(project, project.defaultFont, font);
}

SettingSaveOutcome SaveBodyStyle(CProjectModel& project, std::unique_ptr<CStyleTable> style)
{
    return ReplaceAndSave(project, project.bodyStyle, std::move(style));
}

SettingSaveOutcome SaveSharedFont(CProjectModel& project, CProjectModel::FontMap& map, int key,
                                  const std::optional<CFontStyle>& font)
{
    ProjectRollback rollback(project);
    // The old entry is kept whole, so one put back is the same object an
    // open editor may still hold.
    auto previous = std::make_shared<CProjectModel::FontMap::node_type>(map.extract(key));
    // Registered before the new entry goes in, so a throw from emplace restores the old one too.
    // The node handle is move-only while std::function needs a copyable callable, hence the
    // shared_ptr.
    rollback.OnFailure([&map, key, previous] {
        // Inserting a node whose key is taken changes nothing, so the new entry goes first. The
        // handle is empty when the key had no entry.
        map.erase(key);
        if (*previous)
            map.insert(std::move(*previous));
    });
    if (font)
        map.emplace(key, *font);
    return rollback.WriteProject() ? SettingSaveOutcome::Saved : SettingSaveOutcome::ProjectNotSaved;
}

SettingSaveOutcome SaveReferencedFiles(CProjectModel& project, std::vector<std::wstring> files)
{
    return ReplaceAndSave(project, project.referencedFiles, std::move(files));
}
