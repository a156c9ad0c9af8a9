#pragma once
// Records the database statements the designer runs as versioned scripts of
// the generated site: a version file naming the current version and one
// script per version holding every statement of that version.
#include <cstdint>
#include <memory>
#include <string>

#include "generate/CLanBaseWrite.h"

class CSQLVersionLog {
public:
    CSQLVersionLog() = default;

    // A new version of the current project: a new stamp, new paths from the
    // project's writer, and no statements yet.
    void BeginVersion();
    // Writes the whole script of the version, then, at the version's first
    // statement, the version file, so the version file never names a
    // missing script. False when either could not be written (or no version
    // was begun): the files are then as they were, and the statement stays
    // in the version to go out with the next write.
    bool AddStatement(const std::wstring& statement);

    std::int64_t GetVersion() const { return version_; }
    const std::wstring& GetStatements() const { return statements_; }

private:
    // Records the version in the project's own database as well.
    void StoreVersionInProjectDatabase() const;

    std::int64_t version_ = 0;
    std::wstring versionFilePath_;
    std::wstring scriptFilePath_;
    bool headerWritten_ = false;
    std::wstring statements_;
    std::unique_ptr<CLanBaseWrite> writer_;
};
