#pragma once
// The writers of the project store: each writes one kind of model object as
// keyed records (CRecordFile) and has a mirror reader on CProjectLoader that
// reads the same records in the same order. Counts and presence flags are
// written before what they announce; an empty collection writes no record.
#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "model/CElementList.h"
#include "model/CRowIdEntry.h"
#include "model/CStoredGuide.h"
#include "model/NamedValue.h"

class CElemeBaseAttrModel;

class CRecord;
class CRecordFile;
class CProjectModel;
struct CDataTableInfo;
struct CFontStyle;
struct CImageAttr;
struct CTemplateRecord;
struct TemplateCacheEntry;
struct CDataSourceBinding;
struct CFontStyle;
struct CPageData;
struct CSerialCounter;
struct EventPropertyRecord;
struct ScriptEventRecord;
struct ServerEventRecord;
struct TagComponentRef;
struct TransitionRecord;

class CProjectSerializer {
public:
    using StringMap = std::map<std::wstring, std::wstring>;
    using RowMap = std::map<std::wstring, CRowIdEntry>;
    using GuideList = std::vector<CStoredGuide>;

    CProjectSerializer() = default;

    // Element tree: one element with its whole subtree, depth first.
    void WriteElement(CRecordFile& file, CElemeBaseAttrModel* element, CSerialCounter& counter);
    void WriteChildList(const CElementList& list, CRecordFile& file, CSerialCounter& counter,
                        CElemeBaseAttrModel* parent);
    void WriteElementProperties(CElemeBaseAttrModel* element, CRecord& record);

    // List-shaped members of an element.
    void WriteStringMap(const StringMap& map, CRecordFile& file);
    void WriteNamedValues(CRecord& record, const std::vector<NamedValue>& values, const std::wstring& prefix);
    void WriteTagComponents(CRecord& record, const std::vector<TagComponentRef>& components);
    void WriteTransitions(const std::vector<TransitionRecord>* transitions, CRecordFile& file);

    // Data-source bindings and the list shapes they share.
    void WriteDataList(CRecordFile& file, const CDataSourceBinding* binding, const std::wstring& key);
    void WriteNameMap(const StringMap& map, CRecord& record);

    // Event records.
    void WriteJsEvents(CRecordFile& file, const std::map<std::wstring, ScriptEventRecord>& events);
    void WriteJsEvent(CRecordFile& file, const ScriptEventRecord& event);
    void WriteAjaxMethods(CRecordFile& file, const std::map<std::wstring, ServerEventRecord>& events);
    void WriteEventProperties(CRecordFile& file, const std::vector<EventPropertyRecord>& properties);

    // Page file: the header with its sub-records, the layout rows, the guides.
    void WritePageHeader(CRecordFile& file, const CPageData& page, int cidC, int elementCount, int rowCount,
                         int guideCount, int masterContentCount);
    void WritePageRows(CRecordFile& file, const RowMap& rows);
    void WriteGuides(CRecordFile& file, const GuideList* guides);
    // Fonts keyed by number (a page's or the project's fonts and named
    // styles): one record per entry.
    void WriteFontMap(CRecordFile& file, const std::map<std::int32_t, CFontStyle>& fonts);
    // The file of a new page: its header and nothing else. False when the
    // folder cannot be made or the file cannot be written.
    bool CreatePageFile(const CPageData& page);

    // --- Project file, plug-in list and template code cache --------------------
    // The project file at the model's path; a file that loaded damaged is
    // first kept beside it as "<name>.damaged". False when the file could not
    // be written (the user has been told).
    bool WriteProject(CProjectModel& model);
    void WriteDbTables(CRecord& record, const std::map<std::wstring, CDataTableInfo>& tables);
    void WritePluginRefs(CRecord& record, const std::map<std::wstring, std::unique_ptr<CTemplateRecord>>& plugins);
    void WriteTemplates(CRecordFile& file, const CProjectModel& model);
    void WriteImages(CRecordFile& file, const std::map<std::wstring, CImageAttr>& images);
    // The program's plug-in list, under the data folder's "plugins" folder.
    // False when it could not be written (the user has been told).
    bool WritePluginList();
    // Nothing for an empty map; each entry's CSS is appended to the text.
    void WriteTemplateCache(CRecordFile& file,
                            const std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>>& entries,
                            std::wstring& cssText);
    // The CSS WriteTemplateCache appends for the entries.
    static std::wstring TemplateCacheCss(const std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>>& entries);
};
