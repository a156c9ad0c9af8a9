#pragma once
// A library JavaScript event as a package file ("<id>.exjqel" in the
// project's Export folder): a header naming the event's id, then a zip of
// the folder "<id>" with "info.b" (record 1 the export time "time", record 2
// the event) and the site files the event lists, at their site paths.
//
// An import takes from the package only the event and the files its three
// lists name of the kinds a package may carry, each to its listed path in
// the site; the event must carry the package's own id. Every check runs
// before the site or the library changes.
#include <optional>
#include <string>
#include <vector>

class CPackageStage;
class CProjectModel;
struct ScriptEventRecord;

class CScriptEventPackage {
public:
    struct Outcome {
        bool done = false;
        std::wstring message;  // what the user is told
        bool error = false;    // told as an error
    };

    // Writes the event's package; "导出JavaScript事件成功！" or
    // "导出文件失败！" (also for an id that is not 32 hexadecimal digits).
    static Outcome Export(const CProjectModel& project, const ScriptEventRecord& event);
    // Imports the package into the project's site and library (the event
    // imported, group 2, its export time, no images) and saves the project.
    // When listed files would replace site files of other content, the user
    // is asked first, the files listed; on no nothing changes and the
    // message is empty. A failed copy or a project file that cannot be
    // saved leaves the site and the library as they were and says so.
    static Outcome Import(CProjectModel& project, const std::wstring& packagePath);
    // Unpacks the package into the stage; what to tell when it cannot (not a
    // package, damaged, or the disk refused), nothing when it is unpacked.
    static std::optional<Outcome> ExtractPackage(CPackageStage& stage, const std::wstring& packagePath);

    // The event's stylesheets, scripts and images from the site into the
    // work folder at their site paths; paths leading out of the site are
    // skipped, failed copies ignored.
    static void CopyReferencedFiles(const CProjectModel& project, const ScriptEventRecord& event,
                                    const std::wstring& workFolder);
    static bool WriteInfoFile(const std::wstring& path, const ScriptEventRecord& event);
    // The event of an "info.b" with its time set to the export time; false
    // for a damaged file, which the caller tells.
    static bool ReadInfoFile(const std::wstring& path, ScriptEventRecord& event);
};
