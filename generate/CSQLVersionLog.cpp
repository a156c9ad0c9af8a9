#include "generate/CSQLVersionLog.h"

#include <atomic>
#include <optional>

#include "dynamic/DatabaseWait.h"
#include "dynamic/PackageFolder.h"
#include "dynamic/ProjectDatabase.h"
#include "model/helpers/ClockHelpers.h"
#include "model/helpers/TextHelpers.h"

void CSQLVersionLog::BeginVersion()
{
    TimeNow(&version_);
    writer_ = CLanBaseWrite::Create(nullptr);
    writer_->WriteVersionScripts(version_, versionFilePath_, scriptFilePath_);
    headerWritten_ = false;
    // A version's script holds only its own statements.
    statements_.clear();
}

bool CSQLVersionLog::AddStatement(const std::wstring& statement)
{
    if (!writer_)
        return false;
    statements_ += statement;
    statements_ += EndsWith(TrimText(statement), L";", false) ? L"\r\n" : L"\r\n;\r\n";
    if (!writer_->WriteStringValueFile(scriptFilePath_, statements_))
        return false;
    if (!headerWritten_) {
        if (!writer_->WriteNumberValueFile(versionFilePath_, std::to_wstring(static_cast<std::int32_t>(version_)))) {
            // The version's script is new with its first statement.
            RemoveFileIfPresent(scriptFilePath_);
            return false;
        }
        StoreVersionInProjectDatabase();
        headerWritten_ = true;
    }
    return true;
}

void CSQLVersionLog::StoreVersionInProjectDatabase() const
{
    // A database that cannot be reached, or a wait the user gave up, is not
    // reported: the scripts carry the version to the deployed database
    // anyway.
    const std::optional<ProjectDatabaseLink> link = CurrentDatabaseLink();
    if (!link)
        return;
    dbwait::Run([&, version = version_](const std::atomic<bool>& cancel) {
        ConnectProjectDatabase(*link, cancel)->UpdateVersion(version);
    });
}
