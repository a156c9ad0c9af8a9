#pragma once
// The readers of the project store, mirrors of the writers of
// CProjectSerializer. A reader consumes the next records of the file in the
// order the writer made them. Every count read from a file is bounded by the
// bytes left in it, and element nesting is capped, so a damaged file loads
// partly but never drives a reader past its end.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CElementList.h"
#include "model/CRowIdEntry.h"
#include "model/CStoredGuide.h"
#include "model/NamedValue.h"

class CElemeBaseAttrModel;
class CPagePictures;

class CRecord;
class CRecordFile;
class CProjectModel;
struct CDataTableInfo;
struct CImageAttr;
struct TemplateCacheEntry;
struct CDataSourceBinding;
struct CFontStyle;
struct CPageData;
struct EventPropertyRecord;
struct ScriptEventRecord;
struct ServerEventRecord;
struct TagComponentRef;
struct TransitionRecord;

class CProjectLoader {
public:
    using StringMap = std::map<std::wstring, std::wstring>;
    using RowMap = std::map<std::wstring, CRowIdEntry>;
    using GuideList = std::vector<CStoredGuide>;

    // Deeper element trees are not read; their records stay unread.
    static constexpr int kMaxElementDepth = 256;

    // With a picture store (a page loaded into a view) the pictures of the
    // elements are attached while they are read.
    explicit CProjectLoader(CPagePictures* imageCache = nullptr) : imageCache_(imageCache) {}

    // Element tree.
    void ReadChildList(CRecordFile& file, int count, CElementList* list, CElemeBaseAttrModel* parent);
    void ReadElement(CRecordFile& file, CElemeBaseAttrModel* element);
    // Returns the count of attribute records the element announces.
    std::int32_t ReadElementProperties(CElemeBaseAttrModel* element, CRecord& record);
    // The picture of an image element, from the cache or loaded into it.
    void AttachElementImage(CElemeBaseAttrModel* element);

    // List-shaped members of an element.
    void ReadStringMap(StringMap& map, CRecordFile& file, int count);
    void ReadNamedValues(CRecord& record, std::vector<NamedValue>& values, const std::wstring& prefix);
    void ReadTagComponents(CRecord& record, std::vector<TagComponentRef>& components, int count);
    void ReadTransitions(std::unique_ptr<std::vector<TransitionRecord>>& slot, CRecordFile& file, int count);

    // Data-source bindings and the list shapes they share.
    void ReadDataList(CRecordFile& file, CDataSourceBinding* binding, std::wstring* key);
    void ReadNameMap(CRecord& record, StringMap& map, int count);

    // Event records.
    void ReadJsEvents(CRecordFile& file, std::map<std::wstring, ScriptEventRecord>& events, int count,
                      bool keyByIdentifier);
    void ReadJsEvent(CRecordFile& file, ScriptEventRecord& event);
    void ReadAjaxMethods(CRecordFile& file, std::map<std::wstring, ServerEventRecord>& events, int count);
    void ReadEventProperties(CRecordFile& file, std::vector<EventPropertyRecord>& properties, int count);

    // Page file.
    void ReadPageHeader(CRecordFile& file, CPageData& page, int& cidC, int& elementCount, int& rowCount,
                        int& guideCount, int& masterContentCount);
    void ReadPageRows(CRecordFile& file, RowMap& rows, int count);
    void ReadGuides(CRecordFile& file, GuideList* guides, int count);
    void ReadFontMap(CRecordFile& file, std::map<std::int32_t, CFontStyle>& fonts, int count);

    // --- Project file, plug-in list and template code cache --------------------
    // False when there is no file at the model's path (nothing is read) or
    // when the user chose not to open a project whose stored password cannot
    // be opened here. A damaged file loads what it can and marks the model.
    bool ReadProject(CProjectModel& model, const std::wstring& folder);
    // Tables and fields whose names are not plain identifiers are dropped.
    void ReadDbTables(CRecord& record, std::map<std::wstring, CDataTableInfo>& tables, int count);
    void ReadPluginRefs(CRecord& record, CProjectModel& model);
    void ReadTemplates(CRecordFile& file, CProjectModel& model, int count);
    void ReadImages(CRecordFile& file, std::map<std::wstring, CImageAttr>& images);
    // Adds the entries of the plug-in list file to the program's list; an
    // entry whose key or page name could reach outside its own plug-in
    // folder is dropped.
    void ReadPluginList();
    // Entries already in the map stay.
    void ReadTemplateCache(CRecordFile& file, std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>>& entries);

private:
    // Pictures are attached only through a cache with the project's image
    // store behind it.
    bool HasImageStore() const;
    // The composed background of the element's style and its box shadow.
    void AttachStyleImages(CElemeBaseAttrModel& element);

    CPagePictures* imageCache_ = nullptr;
    int depth_ = 0;
};
