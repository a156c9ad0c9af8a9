#include "generate/CLanBaseWrite.h"

#include "generate/CAspNetWrite.h"
#include "generate/CPHPWrite.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"

std::unique_ptr<CLanBaseWrite> CLanBaseWrite::Create(const CProjectModel* project)
{
    if (!project)
        project = TheApp().GetCurrentProject();
    std::int32_t kind = project ? project->kind : 0;
    if (kind == kProjectAspNet)
        return std::make_unique<CAspNetWrite>(project);
    if (kind == kProjectPhp)
        return std::make_unique<CPHPWrite>(project);
    return std::make_unique<CLanBaseWrite>(project);
}

std::wstring CLanBaseWrite::MakeVersionFolder(const std::wstring& siteFolder) const
{
    std::wstring projectFolder = project_ ? project_->folder : std::wstring();
    // Every level is made, so a site folder not generated yet does not lose
    // the scripts.
    EnsureFolderPath(projectFolder, L"html\\" + siteFolder + L"\\VersionSQL");
    return projectFolder + L"\\html\\" + siteFolder + L"\\VersionSQL";
}

void CLanBaseWrite::WriteVersionScripts(std::int64_t version, std::wstring& versionFile, std::wstring& scriptFile)
{
    std::wstring folder = MakeVersionFolder(L"App_Data");
    versionFile = folder + L"\\version.txt";
    scriptFile = folder + L"\\" + std::to_wstring(static_cast<std::int32_t>(version)) + L".sql";
}

void CLanBaseWrite::WriteNumberValueFile(const std::wstring& path, const std::wstring& value)
{
    WriteUtf8File(path, value, true);
}

void CLanBaseWrite::WriteStringValueFile(const std::wstring& path, const std::wstring& value)
{
    WriteUtf8File(path, value, true);
}
