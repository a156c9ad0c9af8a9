#include "store/ProjectSettingSaves.h"

#include <utility>

namespace {

// The slot takes the value for the write and gets its old one back when the
// write fails.
template <class Value>
SettingSaveOutcome ReplaceAndSave(CProjectModel& project, Value& slot, Value value)
{
    std::swap(slot, value);
    if (project.Save())
        return SettingSaveOutcome::Saved;
    std::swap(slot, value);
    return SettingSaveOutcome::ProjectNotSaved;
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
    // The old entry is kept whole, so one put back is the same object an
    // open editor may still hold.
    CProjectModel::FontMap::node_type previous = map.extract(key);
    if (font)
        map.emplace(key, *font);
    if (project.Save())
        return SettingSaveOutcome::Saved;
    map.erase(key);
    if (previous)
        map.insert(std::move(previous));
    return SettingSaveOutcome::ProjectNotSaved;
}

SettingSaveOutcome SaveReferencedFiles(CProjectModel& project, std::vector<std::wstring> files)
{
    return ReplaceAndSave(project, project.referencedFiles, std::move(files));
}
