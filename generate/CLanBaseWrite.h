#pragma once
// The server-code writer: the one interface through which generators ask
// for what depends on the project's server language. This class is also the
// writer of plain-HTML projects, which write nothing server-side.
#include <cstdint>
#include <memory>
#include <string>

class CProjectModel;

class CLanBaseWrite {
public:
    // The writer of the project's kind (null: the current project): ASP.NET,
    // PHP, or this plain writer for any other kind.
    static std::unique_ptr<CLanBaseWrite> Create(const CProjectModel* project);

    explicit CLanBaseWrite(const CProjectModel* project) : project_(project) {}
    virtual ~CLanBaseWrite() = default;
    CLanBaseWrite(const CLanBaseWrite&) = delete;
    CLanBaseWrite& operator=(const CLanBaseWrite&) = delete;

    // Makes the version-script folder of the generated site and gives the
    // paths of the version file and of this version's script. The version
    // appears as its low 32 bits, signed.
    virtual void WriteVersionScripts(std::int64_t version, std::wstring& versionFile, std::wstring& scriptFile);
    // Failures of these two are not reported.
    virtual void WriteNumberValueFile(const std::wstring& path, const std::wstring& value);
    virtual void WriteStringValueFile(const std::wstring& path, const std::wstring& value);

protected:
    // Makes project folder + "\html\" + site folder + "\VersionSQL" and
    // returns it.
    std::wstring MakeVersionFolder(const std::wstring& siteFolder) const;

    const CProjectModel* project_;
};
