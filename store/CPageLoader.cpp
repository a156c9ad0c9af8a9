/*
 * Moves pages between their files, the open document and the project's registries of master and
 * template pages. LoadPage prepares the document and the registry, LoadPageFile does the reading
 * for pages, masters and components alike, and a page that names a master pulls it in through
 * FindOrLoadMaster. Saving goes through WritePageFile, which stores the parts in the order
 * LoadPageFile reads them: header, content or elements, rows, guides. The set loadingMasters_ is
 * shared by these paths and stops one master from loading another.
 */
#include "store/CPageLoader.h"

#include <filesystem>

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageDocument.h"
#include "model/CPageGuides.h"
#include "model/CPageSide.h"
#include "model/Helpers.h"
#include "model/NotifyIds.h"
#include "model/helpers/ElementList.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinPath.h"
#include "store/CPageFileCheck.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecordFile.h"
#include "store/CRecoveryCopyOwner.h"
#include "store/CStoreServices.h"
#include "store/PluginEntry.h"

namespace {

enum class PageRegistration { None, Master, Template };

// How a page file is registered when it is loaded into a view, with its
// registry key. Only files under the project's BIN folder are registered.
PageRegistration RegistrationOf(const CProjectModel& model, const std::wstring& path, std::wstring& key)
{
    key = CPageLoader::RegistryKeyOf(model, path);
    if (key.empty())
        return PageRegistration::None;
    // The leading backslash that RegistryKeyOf puts before master keys is the only mark that tells
    // the two kinds apart here.
    return key[0] == L'\\' ? PageRegistration::Master : PageRegistration::Template;
}

// The serial-name prefix of a page's elements: "_" and the letter name on a
// template page, "m" on a page with a master page, else "c".
std::wstring SerialPrefix(CPageData& page)
{
    if (page.pageType == PageType::Template) {
        std::wstring letters;
        GetLetterName(page, letters);
        return L"_" + letters;
    }
    if (page.pageType == PageType::Normal && !page.masterPagePath.empty())
        return L"m";
    return L"c";
}

void ShowLoadError(const std::wstring& text)
{
    os::AskUser({.text = L"error:" + text, .type = os::kPromptOk, .style = os::PromptStyle::Plain});
}

// A tree nested deeper than the reader follows is refused whole rather than
// shown cut off; the file counts as damaged, so its copy is kept before the
// page is saved over it.
void ReadElementTree(CRecordFile& file, CProjectLoader& reader, int count, CElementList& list)
{
    // The list may already hold elements, so its size is noted first and only what this read
    // appended is dropped on failure.
    const size_t before = list.size();
    reader.ReadChildList(file, count, &list, nullptr);
    if (file.GetDamage() != RecordDamage::NestingTooDeep)
        return;
    // Splicing moves the new nodes into a list of their own, so the delete below cannot touch
    // elements that were there before.
    CElementList read;
    read.splice(read.end(), list, std::next(list.begin(), std::ptrdiff_t(before)), list.end());
    DeleteElementList(&read, false);
}

std::wstring WithoutLast(const std::wstring& text, size_t count)
{
    // A text no longer than count gives an empty result; without the test the unsigned subtraction
    // would wrap around.
    return text.size() > count ? text.substr(0, text.size() - count) : std::wstring();
}

}

// With the project folder "D:\Shop", "D:\Shop\BIN\sub\list.tqel" gives "sub\list.tqel" and
// "D:\Shop\BIN\main.mqel" gives "\main.mqel".
std::wstring CPageLoader::RegistryKeyOf(const CProjectModel& model, const std::wstring& path)
{
    const bool master = EndsWith(path, L".mqel", true);
    if (!master && !EndsWith(path, L".tqel", true))
        return L"";
    const std::wstring binFolder = model.folder + L"\\BIN\\";
    std::wstring relative;
    // The prefix test must come first: it guarantees that the path is at least as long as the BIN
    // folder, which substr needs.
    if (!StartsWith(path, binFolder, true) || !NormaliseRelativePath(path.substr(binFolder.size()), relative))
        return L"";
    return master ? L"\\" + relative : relative;
}

// A null page leaves document_ null as well; LoadPage, SavePage and SaveRecoveryCopy test for that
// and do nothing. The default constructor skips Init, so a loader made that way reads no guides.
CPageLoader::CPageLoader(CPageSide* page) : page_(page), document_(page ? &page->GetDocument() : nullptr)
{
    Init();
}

void CPageLoader::Init()
{
    loadGuides_ = 1;
    registerPages_ = 1;
}

// Works in three steps: take an old registration of the same file out of the project, read the
// file into the document, then register the result under the same key. A page that is neither
// master nor template goes through the middle step only.
void CPageLoader::LoadPage(CPageData** page)
{
    if (!document_ || !page || !*page)
        return;
    CProjectModel* model = StoreServices().GetCurrentProject();
    std::wstring key;
    // Without an open project the kind is None, so the uses of *model below run only when there is
    // a model.
    const PageRegistration kind = registerPages_ && model ? RegistrationOf(*model, (*page)->filePath, key)
                                                          : PageRegistration::None;
    std::unique_ptr<gfx::Bitmap> thumbnail;
    if (kind == PageRegistration::Master)
        model->RemoveMasterPage(key);
    if (kind == PageRegistration::Template) {
        // The thumbnail is not part of what is read below, so it is taken from the old record
        // before RemoveTemplate drops that record, and handed to the new one.
        if (CTemplateRecord* previous = model->FindTemplate(key))
            thumbnail = std::move(previous->thumbnail);
        model->RemoveTemplate(key);
    }
    *page = kind == PageRegistration::None ? *page : SharePage(*page);
    document_->SetPageData(*page);

    std::unique_ptr<CPagePictures> cache = MakePictures();
    PageLoadContext context;
    context.pageData = *page;
    context.sourcePath = sourcePath_;
    // The reader fills the document's own element list directly; the registries later get clones
    // of it.
    context.elements = &document_->GetViewElements();
    context.loadGuides = 1;
    CProjectLoader reader(cache.get());
    // A master page shown in a view never loads a master of its own.
    if (kind == PageRegistration::Master)
        loadingMasters_.insert(key);
    LoadPageFile(context, reader);
    // A recovered page was read from its copy: the page file is still what
    // a save must not find changed behind its back.
    CPageFileCheck::Record(*document_, (*page)->filePath);
    if (kind == PageRegistration::Master)
        loadingMasters_.erase(key);
    // Done after the read, so that the store gets the guid the page has once its file has been
    // read.
    if (cache)
        cache->SetOwnerKey((*page)->guid);
    for (const auto& [rowKey, row] : context.rows)
        document_->GetRows().InsertRow(rowKey, row);
    // The reader worked on this store through a plain pointer; ownership passes to the page only
    // now. While a build runs the store is null.
    page_->SetPictures(std::move(cache));
    document_->loadedDamaged = context.loadedDamaged;

    // Registration has to follow the read, because it clones the elements the document holds by
    // now.
    if (kind == PageRegistration::Master)
        RegisterMaster(*model, key, context);
    else if (kind == PageRegistration::Template)
        RegisterTemplate(*model, key, context, std::move(thumbnail));
}

CPageData* CPageLoader::SharePage(CPageData* page)
{
    // The contents are moved into a new shared record, so the caller's old record is left emptied
    // and only the returned pointer may be used. When the document already shares this very
    // record, nothing moves.
    if (document_->GetSharedPageData().get() != page)
        document_->SharePageData(std::make_shared<CPageData>(std::move(*page)));
    return document_->GetPageData();
}

// The page record is one object shared by document and registry, so a change to it shows in both.
// The element list is cloned, so the registry does not hold the view's own elements.
void CPageLoader::RegisterMaster(CProjectModel& model, const std::wstring& key, const PageLoadContext& context)
{
    auto entry = std::make_unique<MasterPageEntry>();
    entry->pageData = document_->GetSharedPageData();
    CloneElementList(&entry->elements, &document_->GetViewElements());
    // The writers read a child's parent in the registered tree.
    LinkParents(entry->elements);
    entry->rows = context.rows;
    model.SetMasterPage(key, std::move(entry));
}

void CPageLoader::RegisterTemplate(CProjectModel& model, const std::wstring& key, const PageLoadContext& context,
                                   std::unique_ptr<gfx::Bitmap> thumbnail)
{
    auto record = std::make_unique<CTemplateRecord>();
    CloneElementList(&record->elements, &document_->GetViewElements());
    LinkParents(record->elements);
    record->thumbnail = std::move(thumbnail);
    record->pageData = document_->GetSharedPageData();
    record->name = CutAtFirstDot(record->pageData->name);
    record->key = key;
    record->rows = context.rows;
    // The record is stored before the notification goes out, so that a listener can look it up by
    // the key.
    model.SetTemplate(key, std::move(record));
    std::wstring notified = key;
    StoreServices().Notify<kNotifyTemplateLoaded>(notified);
}

std::unique_ptr<CPagePictures> CPageLoader::MakePictures() const
{
    // Callers must expect null: they pass it on to the reader and skip setting the owner key.
    if (!page_ || StoreServices().IsBuildRunning())
        return nullptr;
    return page_->MakePictures();
}

// The header yields the counts by which the following parts are read, so the order of the reads is
// fixed by the file. Serves views, masters and components; the context decides where the elements
// go and whether guides are wanted.
void CPageLoader::LoadPageFile(PageLoadContext& context, CProjectLoader& reader)
{
    // A source path given in the context, such as a recovery copy, wins over the page's own path;
    // the page record keeps its own path either way.
    const std::wstring source = context.sourcePath.empty() && context.pageData ? context.pageData->filePath
                                                                                : context.sourcePath;
    // A missing file is passed over without a message and leaves the context as it was.
    if (!context.pageData || !PathExists(source))
        return;
    CPageData& page = *context.pageData;
    CRecordFile file(source, true);
    int cidC = 0, elementCount = 0, rowCount = 0, guideCount = 0, contentCount = 0;
    reader.ReadPageHeader(file, page, cidC, elementCount, rowCount, guideCount, contentCount);
    CElementList contentList;
    // Content and plain elements exclude each other. A page stored with 3 content elements has an
    // element count of 0, and a count that says otherwise is overruled here.
    if (contentCount > 0) {
        ReadElementTree(file, reader, contentCount, contentList);
        elementCount = 0;
    }
    if (page.pageType == PageType::Normal && !page.masterPagePath.empty() && !loadingMasters_.empty()) {
        // A page loaded as a master never loads a master of its own, so a
        // master that names itself or another master cannot recurse.
        os::AskUser({.text = L"母版页不能再使用母版页：" + page.masterPagePath, .type = os::kPromptOk});
    } else if (page.pageType == PageType::Normal && !page.masterPagePath.empty()) {
        // When the loader has a document, this call hands the content to it along with the
        // master's elements.
        std::shared_ptr<CPageData> master = LoadMasterPage(page.masterPagePath, &contentList);
        if (!master) {
            DeleteElementList(&contentList, false);
            // What was not read must not be lost by the next save.
            context.loadedDamaged = true;
            ShowLoadError(L"找不到母板路径！");
            return;
        }
        // A page shown in a master takes the master's width, whatever its own header said.
        page.width = master->width;
    }
    // Content of a page that has no master page to show it in.
    DeleteElementList(&contentList, false);
    context.cidC = cidC;
    if (context.elements)
        ReadElementTree(file, reader, elementCount, *context.elements);
    reader.ReadPageRows(file, context.rows, rowCount);
    // Guides stand last in the file, so a load that leaves them out still reads all other parts at
    // their right place.
    if (context.loadGuides && loadGuides_ && page_) {
        CProjectLoader::GuideList guides;
        reader.ReadGuides(file, &guides, guideCount);
        page_->GetGuides().AddStored(guides);
    }
    // Joins the reader's errors to damage already noted in the context; SavePage later uses the
    // flag to keep a copy before it overwrites the file.
    context.loadedDamaged = context.loadedDamaged || file.HasError();
}

std::shared_ptr<CPageData> CPageLoader::LoadMasterPage(const std::wstring& key, CElementList* content)
{
    CProjectModel* model = StoreServices().GetCurrentProject();
    MasterPageEntry* entry = model ? FindOrLoadMaster(*model, key) : nullptr;
    if (!entry)
        return nullptr;
    // Without a document the master is still found or loaded and registered, but nothing is
    // attached, and the content stays with the caller.
    if (document_)
        document_->AttachMasterPage(entry->pageData, entry->elements, content, &model->defaultFont);
    return entry->pageData;
}

// Unlike LoadMasterPage this attaches nothing to the document; it only makes sure the master is
// registered and returns its record.
std::shared_ptr<CPageData> CPageLoader::LoadPageByPath(const std::wstring& key)
{
    CProjectModel* model = StoreServices().GetCurrentProject();
    MasterPageEntry* entry = model ? FindOrLoadMaster(*model, key) : nullptr;
    return entry ? entry->pageData : nullptr;
}

MasterPageEntry* CPageLoader::FindOrLoadMaster(CProjectModel& model, const std::wstring& key)
{
    std::wstring relative;
    if (!NormaliseRelativePath(key, relative))
        return nullptr;
    // Builds the same form of key as RegistryKeyOf, so masters opened in a view and masters pulled
    // in by a page meet in one entry: "sub\main.mqel" becomes "\sub\main.mqel".
    const std::wstring masterKey = L"\\" + relative;
    const std::wstring path = model.folder + L"\\BIN" + masterKey;
    // The file is tested before the registry, so a master whose file has gone counts as missing
    // even while it is still registered.
    if (!PathExists(path))
        return nullptr;
    if (MasterPageEntry* entry = model.FindMasterPage(masterKey))
        return entry;
    auto entry = std::make_unique<MasterPageEntry>();
    entry->pageData = std::make_shared<CPageData>();
    entry->pageData->pageType = PageType::Master;
    entry->pageData->filePath = path;
    std::unique_ptr<CPagePictures> cache = MakePictures();
    PageLoadContext context;
    context.pageData = entry->pageData.get();
    context.elements = &entry->elements;
    CProjectLoader reader(cache.get());
    // While the key is in the set, LoadPageFile refuses any master this file names. It must be
    // taken out again right after the read, or later pages would be refused their masters too.
    loadingMasters_.insert(masterKey);
    LoadPageFile(context, reader);
    loadingMasters_.erase(masterKey);
    if (cache)
        cache->SetOwnerKey(entry->pageData->guid);
    entry->rows = std::move(context.rows);
    // Taken before the move: the entry itself stays at its address when the registry takes over
    // ownership.
    MasterPageEntry* stored = entry.get();
    model.SetMasterPage(masterKey, std::move(entry));
    return stored;
}

bool CPageLoader::LoadTemplatePage(CTemplateRecord& record, CProjectModel& model)
{
    // A template key has no leading backslash, so the separator after BIN is added here.
    std::wstring pagePath = model.folder + L"\\BIN\\" + record.key;
    return LoadComponentPage(record, pagePath, GetPluginPngPath(model.folder, record.key));
}

bool CPageLoader::LoadPluginPage(CTemplateRecord& record, const PluginEntry& entry)
{
    std::wstring pagePath = StoreServices().GetDataPath(entry.path);
    // Five characters are the length of ".tqel": "Clock.tqel" gives "Clock.png" in the same
    // folder.
    return LoadComponentPage(record, pagePath, WithoutLast(pagePath, 5) + L".png");
}

// True means that both files exist, not that the page was read without errors. The thumbnail is
// tested first, so without one the page is not read at all.
bool CPageLoader::LoadComponentPage(CTemplateRecord& record, const std::wstring& pagePath,
                                    const std::wstring& thumbnailPath)
{
    if (!PathExists(thumbnailPath))
        return false;
    // An image that cannot be decoded leaves the record's thumbnail as it was, and the page is
    // still loaded.
    gfx::Bitmap thumbnail = gfx::ImageFile::Load(os::ResolveWinPath(thumbnailPath));
    if (thumbnail.IsValid())
        record.thumbnail = std::make_unique<gfx::Bitmap>(std::move(thumbnail));
    if (!PathExists(pagePath))
        return false;
    record.pageData = std::make_shared<CPageData>();
    record.pageData->filePath = pagePath;
    PageLoadContext context;
    context.pageData = record.pageData.get();
    context.elements = &record.elements;
    // This reader gets no picture store, since a component page is read into its record and not
    // into a view.
    CProjectLoader reader;
    LoadPageFile(context, reader);
    record.rows = std::move(context.rows);
    return true;
}

// The questions and the copy of a damaged file come before the write, the bookkeeping after it. A
// failed write therefore leaves the file stamp, the damage flag, the queued changes and the
// recovery copy as they were, and the save can be tried again.
bool CPageLoader::SavePage()
{
    CProjectModel* model = StoreServices().GetCurrentProject();
    if (!model || !document_ || !document_->GetPageData())
        return false;
    CPageData& page = *document_->GetPageData();
    switch (CPageFileCheck::BeforeSave(*document_, page.filePath)) {
    case CPageFileCheck::Choice::Write: break;
    case CPageFileCheck::Choice::Cancel: return false;
    case CPageFileCheck::Choice::LoadTheirs:
        // The edits are given up for the file on disk, so nothing was saved and the result is
        // false.
        StoreServices().ReloadPageFromDisk(page.filePath);
        return false;
    }
    // If the copy cannot be made the save stops, because writing on would destroy the only copy of
    // what could not be read.
    if (document_->loadedDamaged && !KeepDamagedCopy(page.filePath))
        return false;
    model->RemoveTemplateCode(page.guid);
    EnsureParentFolder(page.filePath);
    if (!WritePageFile(page.filePath))
        return false;
    // Without a fresh stamp the next save would take this write for a change by another program.
    CPageFileCheck::Record(*document_, page.filePath);
    document_->loadedDamaged = false;
    // Only a page that reached the disk hands its queued project changes on.
    model->FlushPendingChanges(*document_);
    model->FlushPendingDataSourceChanges(*document_);
    // The page file now holds what a recovery copy held.
    CRecoveryCopyOwner::Remove(page.filePath);
    return true;
}

bool CPageLoader::SaveRecoveryCopy()
{
    if (!StoreServices().GetCurrentProject() || !document_ || !document_->GetPageData())
        return false;
    const std::wstring& pageFile = document_->GetPageData()->filePath;
    // The designer that has the page open too keeps its own edit safe.
    if (CRecoveryCopyOwner::IsHeldElsewhere(pageFile))
        return false;
    // The writer is recorded before the write, so a copy never appears without its owner being
    // known.
    CRecoveryCopyOwner::RecordThisProcess(pageFile);
    return WritePageFile(CRecoveryCopyOwner::RecoveryPathOf(pageFile));
}

// Both callers have checked that the document has a page record. Three cases arise: a page with
// content stores only that, a page in a master without content stores no elements, and any other
// page stores its whole list.
bool CPageLoader::WritePageFile(const std::wstring& path)
{
    CPageData& page = *document_->GetPageData();
    CRecordFile file(path, false);

    const CElementList& elements = document_->GetViewElements();
    // A page in a master page keeps only its content: the rest of its
    // element list is the master's.
    const bool inMaster = document_->GetMasterPageData() != nullptr;
    const CElementList content = document_->GetMasterPageContent().GetSavedHolders();
    const CProjectSerializer::RowMap& rows = document_->GetRows().GetEntries();
    const CProjectSerializer::GuideList guides = page_->GetGuides().GetStored();
    const int contentCount = static_cast<int>(content.size());
    // The header counts must match what is written below, as the reader relies on them. With 12
    // elements in the view, 3 of them saved content, the counts are 0 elements and 3 content.
    const int elementCount = inMaster || contentCount > 0 ? 0 : static_cast<int>(elements.size());
    CSerialCounter counter{0, SerialPrefix(page)};

    CProjectSerializer writer;
    writer.WritePageHeader(file, page, 0, elementCount, static_cast<int>(rows.size()),
                           static_cast<int>(guides.size()), contentCount);
    if (contentCount > 0) {
        writer.WriteChildList(content, file, counter, nullptr);
    } else if (!inMaster) {
        // Each top-level element gets its serial name before it is written; on the content path
        // the counter goes to WriteChildList instead.
        for (CElemeBaseAttrModel* element : elements) {
            element->AssignSerialName(counter);
            writer.WriteElement(file, element, counter);
        }
    }
    writer.WritePageRows(file, rows);
    writer.WriteGuides(file, &guides);
    return file.Save();
}

bool CPageLoader::SaveTemplateCache(std::wstring& cssText)
{
    CProjectModel* model = StoreServices().GetCurrentProject();
    if (!model)
        return false;
    if (model->GetTemplateCodeCount() == 0) {
        // The error_code form of remove does not throw, and a file that is already absent is no
        // error.
        std::error_code ignored;
        std::filesystem::remove(os::ResolveWinPath(model->GetTemplateCachePath(false)), ignored);
        return true;
    }
    CRecordFile file(model->GetTemplateCachePath(true), false);
    CProjectSerializer().WriteTemplateCache(file, model->GetTemplateCodeMap(), cssText);
    return file.Save();
}

// Without a project or a cache file the template code in memory stays as it is.
void CPageLoader::LoadTemplateCache()
{
    CProjectModel* model = StoreServices().GetCurrentProject();
    if (!model)
        return;
    std::wstring path = model->GetTemplateCachePath(false);
    if (!PathExists(path))
        return;
    CRecordFile file(path, true);
    CProjectLoader().ReadTemplateCache(file, model->GetTemplateCodeMap());
}
