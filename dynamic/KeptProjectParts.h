#pragma once
// The parts of a project that merging, releasing and deleting data sources,
// events and component bindings change, kept so a failed action can put them back. They go
// back in place: an entry that was there before keeps its node, so what
// points at it (a dialog's rows, the record an editor holds) stays valid.
#include <map>
#include <string>

#include "store/CProjectModel.h"

class KeptProjectParts {
public:
    explicit KeptProjectParts(CProjectModel& project)
        : project_(project), tables_(project.GetTables()), serverEvents_(project.serverEvents),
          jsEvents_(project.jsEvents), bindings_(project.dataLists)
    {
    }

    void Restore() const
    {
        RestoreMap(project_.GetTables(), tables_);
        RestoreMap(project_.serverEvents, serverEvents_);
        RestoreMap(project_.jsEvents, jsEvents_);
        RestoreMap(project_.dataLists, bindings_);
    }

private:
    template <class Map>
    static void RestoreMap(Map& map, const Map& kept)
    {
        std::erase_if(map, [&](const auto& entry) { return !kept.count(entry.first); });
        for (const auto& [key, value] : kept)
            map[key] = value;
    }

    CProjectModel& project_;
    CProjectModel::TableMap tables_;
    std::map<std::wstring, ServerEventRecord> serverEvents_;
    std::map<std::wstring, ScriptEventRecord> jsEvents_;
    std::map<std::wstring, CDataSourceBinding> bindings_;
};
