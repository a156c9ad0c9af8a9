#pragma once
// A template page made reusable: registered in the project with its preview
// beside the page file, and exported as a template component package
// ("<page id>.exmqel" in the project's Export folder) carrying the page, its
// preview, its server code under the component's class name ("tmp.code"),
// the site files its elements use and the data sources and server events
// it relies on ("info.b").
//
// Windowless, but it reaches the canvas for the preview and the site
// writer for the code, so it lives above both.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CElementList.h"
#include "store/CDataTableInfo.h"
#include "store/ServerEventRecord.h"

class CLanBaseWrite;
class CPageLoader;
class CPageView;
class CProjectModel;
struct CPageData;

class CExportTemplate {
public:
    static constexpr size_t kMaxDescription = 100;

    explicit CExportTemplate(CPageView* view);
    ~CExportTemplate();
    CExportTemplate(const CExportTemplate&) = delete;
    CExportTemplate& operator=(const CExportTemplate&) = delete;

    void SetServerEvents(const std::map<std::wstring, ServerEventRecord>& events) { events_ = events; }
    void SetDataSources(const std::map<std::wstring, CDataTableInfo>& sources) { dataSources_ = sources; }
    // Site-relative paths ("\" or "/") carried besides the collected ones.
    void SetFiles(const std::vector<std::wstring>& files) { files_ = files; }
    void SetVersion(float version) { version_ = version; }
    // Cut to its first 100 characters.
    void SetDescription(const std::wstring& description);

    // The page file's path relative to the project's BIN folder.
    std::wstring GetTemplateKey() const;
    // Registers the template under its key, then saves the page file.
    void RegisterTemplate(CPageLoader& loader);
    // The preview beside the page file, the template in the project,
    // "保存模板成功！", and hub 44 (when it was registered before) and 17.
    void SaveTemplate(const std::wstring& key);
    // The component package; false after telling the user why not.
    bool ExportPackage();

    // "tmp.code" in the work folder: the template's server code under the
    // component's class name, UTF-8 without a mark.
    bool WriteTemplateCode(const std::wstring& workFolder);
    // Depth first: image and background paths, the stylesheets and scripts
    // of the elements' JavaScript events into files; the known data sources
    // bound and server events called into the carried maps.
    void CollectElementDependencies(const CElementList& elements, std::vector<std::wstring>& files);
    // The known server events the page calls and data sources it binds.
    void CollectPageDependencies();
    bool WriteInfoFile(const std::wstring& path);

    const std::map<std::wstring, ServerEventRecord>& GetServerEvents() const { return events_; }
    const std::map<std::wstring, CDataTableInfo>& GetDataSources() const { return dataSources_; }

private:
    void DropOtherViewsPictures(const std::wstring& key);
    void AddKnownSource(const std::wstring& name);
    void AddKnownEvent(const std::wstring& name);

    CPageView* view_;
    CPageData& page_;
    CProjectModel* project_;
    std::unique_ptr<CLanBaseWrite> writer_;
    std::map<std::wstring, ServerEventRecord> events_;
    std::map<std::wstring, CDataTableInfo> dataSources_;
    std::vector<std::wstring> files_;
    float version_ = 1.0f;
    std::wstring description_;
};
