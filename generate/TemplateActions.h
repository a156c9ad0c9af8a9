#pragma once
// What the template commands do once the user has chosen: register a
// template page in the project with its preview, and export it as a
// template component package ("<page id>.exmqel" in the project's Export
// folder) carrying the page, its preview, its server code under the
// component's class name ("tmp.code"), the site files its elements use and
// the data sources and server events it relies on ("info.b"). The editor
// renders the preview and tells the outcome; a failed action leaves the
// project, its files and the page as they were.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CElementList.h"
#include "store/CDataTableInfo.h"
#include "store/ServerEventRecord.h"

class CPageLoader;
class CProjectModel;
struct CPageData;

enum class TemplateOutcome {
    Done,
    PreviewNotSaved,  // no preview picture, or its file could not be written
    ProjectNotSaved,  // the project file could not be written (the user was told)
    PageNotSaved,     // the page file could not be written (the user was told)
    NoPageFile,       // the page file is missing
    NoPreview,        // the preview beside the page file is missing
    NoCode,           // the template's server code file is missing (always for plain HTML)
    UnreadableCode,   // the server code file cannot be read
    NoClassName,      // the server code does not hold the template's class
    NotWritten,       // the package or a file of it could not be written, or the page name or id names no file
};

struct TemplateResult {
    TemplateOutcome outcome = TemplateOutcome::Done;
    std::wstring message;  // what to tell the user; empty for nothing
    bool replaced = false;  // a registration that took the place of an earlier one
};

// The code steps' messages are the framework's plain ones.
bool IsTemplateCodeOutcome(TemplateOutcome outcome);

struct TemplateRegistration {
    std::wstring key;   // the page's registry key (CPageLoader::RegistryKeyOf)
    std::wstring name;  // the page file name; the template is named up to its first "."
    std::shared_ptr<CPageData> page;  // the page record a new template shares
    std::vector<std::uint8_t> previewPng;
};

// Writes the preview beside the page file ("<key less its extension>.png"
// under BIN), enters the template in the project (writing the project file
// when it had no preview yet), then writes the page file through the
// loader. The template's picture is the decoded preview. Done tells
// "保存模板成功！".
TemplateResult RegisterTemplatePage(CProjectModel& project, CPageLoader& pageSaver,
                                    const TemplateRegistration& registration);

// The data sources and server events a component carries.
struct TemplateRecords {
    std::map<std::wstring, ServerEventRecord> events;
    std::map<std::wstring, CDataTableInfo> dataSources;
};

struct TemplatePackageChoices {
    TemplateRecords records;          // those ticked; the ones the page uses are added
    std::vector<std::wstring> files;  // site-relative ("\" or "/"); the ones the page uses are added
    float version = 1.0f;
    std::wstring description;  // cut to kMaxTemplateDescription characters
};

constexpr std::size_t kMaxTemplateDescription = 100;

// Depth first: image and background paths, the stylesheets and scripts of
// the elements' JavaScript events into files (trimmed of "/"); the data
// sources the project knows that they bind and the server events it knows
// that they call into records.
void CollectElementDependencies(const CProjectModel& project, const CElementList& elements,
                                std::vector<std::wstring>& files, TemplateRecords& records);
// The server events the page itself calls and the data sources it binds,
// those the project knows, into records.
void CollectPageDependencies(const CProjectModel& project, const CPageData& page, TemplateRecords& records);

// Writes the package of the page (roots: its top-level elements), replacing
// an earlier one only once the new one is whole; the work folder goes on
// every path. Done sets the page's description and tells nothing: the
// caller has its own word for it.
TemplateResult ExportTemplatePackage(const CProjectModel& project, CPageData& page, const CElementList& roots,
                                     const TemplatePackageChoices& choices);
