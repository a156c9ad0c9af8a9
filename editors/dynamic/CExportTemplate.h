#pragma once
// A template page made reusable, as the template commands and the export
// wizard reach it for the page a view shows: the editor gathers the
// choices and renders the preview picture, the template actions
// (generate/TemplateActions.h) register the template or write the
// component package, and the editor tells the outcome and brings the
// other open pages up to date.
#include <string>
#include <vector>

#include "generate/TemplateActions.h"
#include "model/CElementList.h"

class CPageLoader;
class CPageView;
class CProjectModel;
struct CPageData;

class CExportTemplate {
public:
    explicit CExportTemplate(CPageView* view);

    void SetServerEvents(const std::map<std::wstring, ServerEventRecord>& events) { choices_.records.events = events; }
    void SetDataSources(const std::map<std::wstring, CDataTableInfo>& sources)
    {
        choices_.records.dataSources = sources;
    }
    // Site-relative paths ("\" or "/") carried besides the collected ones.
    void SetFiles(const std::vector<std::wstring>& files) { choices_.files = files; }
    void SetVersion(float version) { choices_.version = version; }
    // The package keeps its first kMaxTemplateDescription characters.
    void SetDescription(const std::wstring& description) { choices_.description = description; }

    // The page file's path relative to the project's BIN folder.
    std::wstring GetTemplateKey() const;
    // Registers the template with its preview and saves the page file
    // through the loader; tells "保存模板成功！" and the panes (hub 44 when
    // it replaced an earlier registration, and 17), or why not. False when
    // nothing was registered.
    bool RegisterTemplate(CPageLoader& loader);
    // The component package; false after telling the user why not.
    bool ExportPackage();

    // The files the elements use and the known data sources and server
    // events they rely on, the latter kept for the package.
    void CollectElementDependencies(const CElementList& elements, std::vector<std::wstring>& files);

private:
    // The first top-level element as a PNG; empty when it cannot be drawn.
    std::vector<std::uint8_t> RenderPreview() const;
    void DropOtherViewsPictures(const std::wstring& key);
    static void Tell(const TemplateResult& result);

    CPageView* view_;
    CPageData& page_;
    CProjectModel* project_;
    TemplatePackageChoices choices_;
};
