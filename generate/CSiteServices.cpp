/*
 * Gives the page writers their file access, system variables, base stylesheet and line heights.
 * Writing, reading and existence checks resolve the path through ResolveLocked under batchLock_,
 * then go to the open batch or straight to the disk, so between BeginWriteBatch and EndWriteBatch
 * a writer sees the files the batch still holds. The variable table and the base stylesheet come
 * from data files on first use and then stay in memory.
 */
#include "generate/CSiteServices.h"

#include "generate/CSQLVersionLog.h"
#include "model/CFontStyle.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/Font.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"

namespace {

bool IsWordChar(wchar_t ch)
{
    return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || ch == L'_';
}

bool IsDigit(wchar_t ch)
{
    // Plain 0 to 9 only, since ReadRecord turns the character into a number by subtracting L'0'.
    return ch >= L'0' && ch <= L'9';
}

size_t SkipWord(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsWordChar(text[at]))
        ++at;
    return at;
}

// One record starting at `at`; the position after it, or npos when none
// starts there.
size_t ReadRecord(const std::wstring& text, size_t at, std::wstring& name, CSiteServices::SysVariable& record)
{
    const size_t nameEnd = SkipWord(text, at + 4);
    if (nameEnd == at + 4 || nameEnd >= text.size() || text[nameEnd] != L',')
        return std::wstring::npos;
    const size_t expressionEnd = SkipWord(text, nameEnd + 1);
    // The tail needs four characters, comma, digit, comma, digit: in sys_a,b,1,0 the expression
    // ends at 7, and 7 + 4 equals the length 11, which just fits.
    if (expressionEnd == nameEnd + 1 || expressionEnd + 4 > text.size() || text[expressionEnd] != L','
        || !IsDigit(text[expressionEnd + 1]) || text[expressionEnd + 2] != L',' || !IsDigit(text[expressionEnd + 3]))
        return std::wstring::npos;
    name = text.substr(at, nameEnd - at);
    record.expression = text.substr(nameEnd + 1, expressionEnd - nameEnd - 1);
    record.callable = text[expressionEnd + 1] - L'0';
    record.flag = text[expressionEnd + 3] - L'0';
    size_t next = expressionEnd + 4;
    // Each kind is one digit: ,3,12 adds 3 and 1 and stops at the 2.
    while (next + 1 < text.size() && text[next] == L',' && IsDigit(text[next + 1])) {
        record.paramKinds.push_back(text[next + 1] - L'0');
        next += 2;
    }
    return next;
}

}

CSiteServices::CSiteServices() : versionLog_(std::make_unique<CSQLVersionLog>()) {}

// Defined here, where CSQLVersionLog is complete; the header only declares it, and unique_ptr
// needs the whole type to delete it.
CSiteServices::~CSiteServices() = default;

void CSiteServices::SetCurrentProject(std::unique_ptr<CProjectModel> project)
{
    CStoreServices::SetCurrentProject(std::move(project));
    if (GetCurrentProject())
        versionLog_->BeginVersion();
}

bool CSiteServices::WriteTextFile(const std::wstring& path, const std::wstring& text, bool withBom)
{
    const CProjectModel* project = GetCurrentProject();
    // No project counts as UTF-8; with any other charset withBom has no effect.
    const bool utf8 = !project || IsSameTextNoCase(project->charset, L"utf-8");
    std::string bytes = utf8 ? os::ToUtf8(text) : os::ToAnsi(text);
    if (utf8 && withBom)
        bytes.insert(0, "\xEF\xBB\xBF");
    std::lock_guard lock(batchLock_);
    const std::filesystem::path resolved = ResolveLocked(path);
    if (resolved.empty())
        return false;
    if (!batch_)
        return os::FileHoldsBytes(resolved, bytes) || os::WriteFileAtomic(resolved, bytes);
    if (batch_->Holds(resolved, bytes))
        return true;
    if (!batch_->Write(resolved, bytes))
        return false;
    // A later name for this file under another letter case reaches it.
    listing_->Add(resolved);
    return true;
}

void CSiteServices::BeginWriteBatch()
{
    std::lock_guard lock(batchLock_);
    batch_ = std::make_unique<os::PendingFileBatch>();
    listing_ = std::make_unique<os::FolderListing>();
}

// The caller holds batchLock_; std::mutex is not recursive, so it must not be locked again here.
std::filesystem::path CSiteServices::ResolveLocked(const std::wstring& path)
{
    return listing_ ? os::ResolveWinPath(path, *listing_) : os::ResolveWinPath(path);
}

bool CSiteServices::FileExists(const std::wstring& path)
{
    std::lock_guard lock(batchLock_);
    const std::filesystem::path resolved = ResolveLocked(path);
    return !resolved.empty() && (batch_ ? batch_->Exists(resolved) : os::EntryExists(resolved));
}

bool CSiteServices::ReadUtf8(const std::wstring& path, std::wstring& text)
{
    std::string bytes;
    {
        std::lock_guard lock(batchLock_);
        const std::filesystem::path resolved = ResolveLocked(path);
        if (resolved.empty() || !(batch_ ? batch_->Read(resolved, bytes) : os::ReadWholeFile(resolved, bytes, true)))
            return false;
    }
    // The text ends at the first null byte; with none, find gives npos and substr keeps
    // everything.
    text = os::FromUtf8(std::string_view(bytes).substr(0, bytes.find('\0')));
    return true;
}

os::PendingFileBatch::Failures CSiteServices::EndWriteBatch()
{
    std::unique_ptr<os::PendingFileBatch> batch;
    {
        std::lock_guard lock(batchLock_);
        // Taken out under the lock and finished outside it, so other threads need not wait for the
        // disk; what they write from here on goes straight to its target.
        batch.swap(batch_);
        listing_.reset();
    }
    return batch ? batch->Finish() : os::PendingFileBatch::Failures{};
}

const CSiteServices::SysVariable* CSiteServices::FindSysVariable(const std::wstring& name)
{
    if (sysVariables_.empty())
        LoadSysVariables(sysVariables_);
    const CProjectModel* project = GetCurrentProject();
    const int language = project ? GetProjectServerLang(*project) : 0;
    // The key is name and language run together: sys_a under language 1 is looked up as sys_a1.
    auto found = sysVariables_.find(name + std::to_wstring(language));
    return found == sysVariables_.end() ? nullptr : &found->second;
}

void CSiteServices::LoadSysVariables(SysVariableTable& table)
{
    bool present = false;
    std::wstring path = EnsureDataFile(L"Data\\var.tc", present);
    std::wstring text;
    if (!present || !ReadUtf8File(path, text))
        return;
    ParseSysVariables(text, table);
}

int CSiteServices::GetTextLineHeight(const CFontStyle& font)
{
    int style = gfx::FontStyleRegular;
    // Exact matches, not a threshold: any other weight, even a heavier one, is measured as
    // regular.
    if (font.weight == 700 || font.weight == FontWeight::Bold)
        style |= gfx::FontStyleBold;
    if (font.italic == 1)
        style |= gfx::FontStyleItalic;
    const gfx::Font measured(font.family.empty() ? std::wstring(L"宋体") : font.family,
        CProjectModel::ClampFontSize(float(font.size)), style);
    return measured.IsValid() ? int(measured.GetHeight() + 1) : 0;
}

const std::wstring& CSiteServices::GetBaseStyleSheet()
{
    if (baseStyleSheet_.empty()) {
        bool present = false;
        std::wstring path = EnsureDataFile(L"data\\base.css", present);
        if (present)
            ReadUtf8File(path, baseStyleSheet_);
    }
    return baseStyleSheet_;
}

void CSiteServices::ParseSysVariables(const std::wstring& text, SysVariableTable& table)
{
    size_t at = text.find(L"sys_");
    while (at != std::wstring::npos) {
        std::wstring name;
        SysVariable record;
        const size_t end = ReadRecord(text, at, name, record);
        if (end == std::wstring::npos) {
            // Searches on from just past the failed start, not from where reading stopped: in
            // sys_a,sys_b,c,0,1 the try at sys_a fails, yet sys_b starts a good record.
            at = text.find(L"sys_", at + 1);
            continue;
        }
        table.emplace(std::move(name), std::move(record));
        // Goes on behind the record, so in sys_a,sys_b,0,1 the expression sys_b is not taken for a
        // record of its own.
        at = text.find(L"sys_", end);
    }
}
