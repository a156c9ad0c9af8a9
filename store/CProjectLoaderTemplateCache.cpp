// The template code cache's reader of CProjectLoader, apart from the project
// file's readers: the page loader reads the cache, and the project file's
// readers load pages.
#include "store/CProjectLoader.h"

#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/ProjectRecordVisitors.h"
#include "store/RecordFieldReader.h"
#include "store/TemplateCacheEntry.h"

void CProjectLoader::ReadTemplateCache(CRecordFile& file, std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>>& entries)
{
    CRecord record(file);
    RecordFieldReader fields(record);
    VisitTemplateCache(fields, entries);
}
