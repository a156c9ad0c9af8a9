/*
 * Merges the data sources and server events of a package into the open project and later takes a
 * package's share out again. Each incoming item is first looked up by its guid or key together
 * with its signature: a match is shared with the stored item, anything else is added, under a new
 * name or class where the old one is taken. The rename maps collect old and new names over both
 * install calls until ClearRenames, so the caller can adjust what refers to them. The owner tag
 * must be set before installing, because ReleaseDataSources and ReleaseServerEvents find a
 * package's items by it.
 */
#include "dynamic/ComponentInstaller.h"

#include <atomic>
#include <optional>
#include <set>

#include "dynamic/DataFieldTypes.h"
#include "dynamic/DatabaseWait.h"
#include "dynamic/DataNameRules.h"
#include "dynamic/PackageChecks.h"
#include "dynamic/ProjectDatabase.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "store/CProjectModel.h"

namespace {

const wchar_t kEventExists[] = L"事件已经存在！:";
const wchar_t kNoLogicScript[] = L"无法找到逻辑脚本";
const wchar_t kNoClassInLogic[] = L"无法找到逻辑脚本中的类名称";
const wchar_t kNoClassInData[] = L"无法找到数据脚本中的类名称";
const wchar_t kTableNotCreated[] = L"无法创建数据表：";
// Events of this class share code by design; they never clash.
const wchar_t kCommonClass[] = L"common";
constexpr int kNumberedSuffix = 0;

void Tell(const std::wstring& text)
{
    os::AskUser({text, L"", os::kPromptOk, os::PromptStyle::Toolkit});
}

void TellPlain(const std::wstring& text)
{
    os::AskUser({text, L"", os::kPromptOk, os::PromptStyle::Plain});
}

bool SameSign(const std::wstring& a, const std::wstring& b)
{
    return IsSameTextNoCase(TrimText(a), TrimText(b));
}

template <class Map>
std::set<std::wstring> LowerKeys(const Map& map)
{
    // Names are folded to lower case because numbered names are chosen against this set, so a new
    // name cannot differ from a taken one by letter case alone.
    std::set<std::wstring> names;
    for (const auto& [key, value] : map)
        names.insert(LowerCaseAZ(key));
    return names;
}

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\f' || ch == L'\v';
}

size_t SkipBlanks(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return at;
}

size_t TokenEnd(const std::wstring& text, size_t at)
{
    while (at < text.size() && IsIdentChar(text[at]))
        ++at;
    return at;
}

bool TokenAt(const std::wstring& text, size_t at, const std::wstring& token)
{
    // Both tests are needed: with the token "Cart", the text "CartItem" passes the comparison, but
    // its token ends 8 characters on, not 4. The character before the position is not looked at,
    // so callers must pass the start of a token.
    return text.compare(at, token.size(), token) == 0 && TokenEnd(text, at) == at + token.size();
}

bool IsColumnUsable(const CDataFieldInfo& field)
{
    // The length is run through the reader for typed-in lengths and must come back unchanged; one
    // that the reader would correct or refuse makes the column unusable.
    return IsDataFieldName(field.name) && field.type >= 0 && field.type < kDataFieldTypeCount &&
           ReadFieldLength(std::to_wstring(field.length), field.type) == field.length;
}

bool IsSourceUsable(const std::wstring& key, const CDataTableInfo& table)
{
    if (!IsDataFieldName(key) || !IsDataFieldName(table.name))
        return false;
    for (const CDataFieldInfo& field : table.fields)
        if (!IsColumnUsable(field))
            return false;
    return true;
}

bool IsEventUsable(const std::wstring& key, const ServerEventRecord& event)
{
    // An event may come without a class, but a class that is given must be an identifier, since it
    // is later searched for and replaced in the scripts as a whole token.
    return IsScriptIdentifier(key) && IsPackageId(event.identifier) && IsScriptIdentifier(event.name) &&
           IsScriptIdentifier(event.mainFunction) && (event.className.empty() || IsScriptIdentifier(event.className));
}

}

void CComponentInstaller::ClearRenames()
{
    // usedClasses_ is left alone because InstallServerEvents rebuilds it on every run.
    sourceRenames_.clear();
    eventRenames_.clear();
    classRenames_.clear();
}

// ---- Data sources ----

bool CComponentInstaller::InstallDataSources(DataSourceMap& sources)
{
    if (sources.empty())
        return true;
    // This is the project's own map, not a copy, so each change below takes effect in the project
    // at once.
    CProjectModel::TableMap& tables = project_.GetTables();
    std::map<std::wstring, std::wstring> byGuid;
    for (const auto& [name, table] : tables)
        byGuid.emplace(table.guid, name);
    std::set<std::wstring> names = LowerKeys(tables);
    std::vector<CDataTableInfo> added;
    for (auto& [name, incoming] : sources) {
        incoming.origin = TableOrigin::Imported;
        // Sources added earlier in this loop are in byGuid too, so two equal sources within one
        // package end up as one.
        const auto shared = byGuid.find(incoming.guid);
        // The same guid with another signature is not shared: the source then goes on as a new one
        // and gets a numbered name if its own is taken.
        if (shared != byGuid.end() && SameSign(tables.at(shared->second).signature, incoming.signature)) {
            CDataTableInfo& stored = tables.at(shared->second);
            // What the package calls by its own name must now point to the stored one, so a
            // difference in names is recorded as a rename.
            if (stored.name != incoming.name)
                sourceRenames_[incoming.name] = stored.name;
            // A source the project did not import gets no owner tag; ReleaseDataSources therefore
            // never removes the user's own source when the package leaves.
            if (stored.origin == TableOrigin::Imported)
                stored.users.insert(ownerTag_);
            continue;
        }
        incoming.users.insert(ownerTag_);
        if (tables.count(incoming.name)) {
            const std::wstring unique = MakeUniqueName(names, incoming.name, L"", kNumberedSuffix);
            // The rename must be recorded while incoming.name still holds the old name, which is
            // its key in the map.
            sourceRenames_[incoming.name] = unique;
            incoming.name = unique;
        }
        tables[incoming.name] = incoming;
        // The sets are kept up to date within the loop, so the next source of the same package
        // cannot be given this name or miss this guid.
        names.insert(LowerCaseAZ(incoming.name));
        byGuid.emplace(incoming.guid, incoming.name);
        added.push_back(incoming);
    }
    // Tables are made only for sources that were added, after the whole merge; a shared source
    // relies on the one already stored.
    CreateTables(added);
    return true;
}

void CComponentInstaller::CreateTables(const std::vector<CDataTableInfo>& added)
{
    if (added.empty())
        return;
    const std::optional<ProjectDatabaseLink> link = CurrentDatabaseLink();
    if (!link) {
        // Without a database link no table can be made, so each added source is reported by name
        // while its definition stays in the project.
        for (const CDataTableInfo& table : added)
            TellPlain(kTableNotCreated + table.name);
        return;
    }
    std::vector<std::wstring> failures;
    // Connecting and creating run behind the wait; the messages wait for
    // the window's thread.
    const bool finished = dbwait::Run([&](const std::atomic<bool>& cancel) {
        const SqlHandle sql = ConnectProjectDatabase(*link, cancel);
        for (const CDataTableInfo& table : added) {
            // Cancelling is noticed between two tables; those created before it stay in the
            // database.
            if (cancel)
                return;
            if (std::wstring failure = CreateTable(*sql, table); !failure.empty())
                failures.push_back(std::move(failure));
        }
    });
    // Given up by the user: nothing to tell.
    if (!finished)
        return;
    for (const std::wstring& failure : failures)
        TellPlain(failure);
}

std::wstring CComponentInstaller::CreateTable(CDataSQL& sql, const CDataTableInfo& table)
{
    std::vector<SQLTableField> columns;
    BuildTableFields(table, columns);
    std::wstring statement;
    if (sql.CreateTable(table.name, columns, statement))
        return {};
    const std::wstring error = sql.GetErrorMsg(L"");
    // The database's own message is preferred; the general text with the table name stands in when
    // there is none.
    return error.empty() ? kTableNotCreated + table.name : error;
}

// ---- Server events ----

bool CComponentInstaller::InstallServerEvents(ServerEventMap& events, bool warnExisting)
{
    if (events.empty())
        return true;
    std::map<std::wstring, ServerEventRecord>& stored = project_.GetServerEvents();
    std::map<std::wstring, std::wstring> byKey;
    std::map<std::wstring, std::wstring> byClass;
    std::set<std::wstring> names = LowerKeys(stored);
    // Left over from an earlier run, the set would block class names that are free by now.
    usedClasses_.clear();
    for (const auto& [name, event] : stored) {
        byKey.emplace(event.identifier, name);
        const std::wstring lowerClass = LowerCaseAZ(event.className);
        usedClasses_.insert(lowerClass);
        // The shared class is kept out of byClass, so an incoming event of that class never finds
        // a clash and keeps its class and code.
        if (lowerClass != kCommonClass)
            byClass.emplace(lowerClass, name);
    }
    for (auto& [name, incoming] : events) {
        incoming.regenerate = 1;
        if (incoming.origin != EventOrigin::Imported)
            incoming.origin = EventOrigin::Component;
        const auto same = byKey.find(incoming.identifier);
        if (same != byKey.end() && SameSign(stored.at(same->second).signature, incoming.signature)) {
            ServerEventRecord& existing = stored.at(same->second);
            // With the warning on, the first event already present ends the merge, and the events
            // after it are not looked at.
            if (warnExisting) {
                Tell(kEventExists + incoming.name);
                return true;
            }
            if (existing.name != incoming.name)
                eventRenames_[incoming.name] = existing.name;
            // Only events that came with a component collect owners here; one the user wrote or
            // imported directly is shared untagged, so releasing a component cannot remove it.
            if (existing.origin == EventOrigin::Component)
                existing.users.insert(ownerTag_);
            continue;
        }
        const auto clash = byClass.find(LowerCaseAZ(incoming.className));
        // A clash counts as settled either because both events hold the same code and may share
        // the class, or because the incoming class was renamed.
        if (clash != byClass.end() && !ResolveClassClash(incoming, stored.at(clash->second)))
            return false;
        incoming.users.insert(ownerTag_);
        if (stored.count(incoming.name)) {
            const std::wstring unique = MakeUniqueName(names, incoming.name, L"", kNumberedSuffix);
            eventRenames_[incoming.name] = unique;
            incoming.name = unique;
        }
        project_.SetServerEvent(incoming.name, incoming);
        names.insert(LowerCaseAZ(incoming.name));
        byKey.emplace(incoming.identifier, incoming.name);
        // Taken again from the record, because ResolveClassClash may have given the event another
        // class.
        const std::wstring lowerClass = LowerCaseAZ(incoming.className);
        usedClasses_.insert(lowerClass);
        if (lowerClass != kCommonClass)
            byClass.emplace(lowerClass, incoming.name);
    }
    return true;
}

bool CComponentInstaller::ResolveClassClash(ServerEventRecord& incoming, const ServerEventRecord& stored)
{
    // The scripts are compared without whitespace, so a difference in layout or line ends alone
    // does not lead to a new class.
    if (RemoveWhitespace(incoming.logicScript) == RemoveWhitespace(stored.logicScript) &&
        RemoveWhitespace(incoming.dataScript) == RemoveWhitespace(stored.dataScript))
        return true;
    // This refers to the event's own field, so className must be assigned last: set any earlier,
    // the old name would be lost for the script changes and the rename map.
    const std::wstring& oldClass = incoming.className;
    if (TrimText(incoming.logicScript).empty()) {
        Tell(kNoLogicScript);
        return false;
    }
    // A plain text search is enough to refuse a script that never mentions the class; the exact
    // places are found by RenameClassInScript.
    if (incoming.logicScript.find(oldClass) == std::wstring::npos) {
        Tell(kNoClassInLogic);
        return false;
    }
    if (!incoming.dataScript.empty() && incoming.dataScript.find(oldClass) == std::wstring::npos) {
        Tell(kNoClassInData);
        return false;
    }
    // The number is chosen against the classes of the whole project and of the events merged so
    // far, and is reserved at once for the events still to come.
    const std::wstring newClass = MakeUniqueName(usedClasses_, oldClass, L"", kNumberedSuffix);
    usedClasses_.insert(LowerCaseAZ(newClass));
    if (!incoming.dataScript.empty())
        incoming.dataScript = RenameClassInScript(incoming.dataScript, oldClass, newClass);
    incoming.logicScript = RenameClassInScript(incoming.logicScript, oldClass, newClass);
    classRenames_[oldClass] = newClass;
    incoming.className = newClass;
    return true;
}

std::wstring CComponentInstaller::RenameClassInScript(const std::wstring& script, const std::wstring& oldName,
                                                      const std::wstring& newName)
{
    static const std::wstring kClass = L"class";
    static const std::wstring kPublic = L"public";
    std::wstring out;
    out.reserve(script.size());
    size_t at = 0;
    while (at < script.size()) {
        // Characters outside identifiers are copied one by one, so whenever the code below is
        // reached the position is at the start of a token.
        if (!IsIdentChar(script[at])) {
            out += script[at++];
            continue;
        }
        const size_t end = TokenEnd(script, at);
        if (TokenAt(script, at, kClass)) {
            const size_t name = SkipBlanks(script, end);
            // A blank must follow the name. With "Cart" to "Cart1", "class Cart {" has its name at
            // 6 and a blank at 10, so "class Cart1 " is written and reading goes on at 11, the
            // brace; "class Cart{" is copied unchanged.
            if (TokenAt(script, name, oldName) && name + oldName.size() < script.size() &&
                IsBlank(script[name + oldName.size()])) {
                out += kClass + L" " + newName + L" ";
                at = name + oldName.size() + 1;
                continue;
            }
        } else if (TokenAt(script, at, kPublic)) {
            const size_t name = SkipBlanks(script, end);
            // Only a name followed by an opening parenthesis is taken, which is a constructor. In
            // "public  Cart (" the name starts at 8 and the parenthesis is at 13, so "public
            // Cart1(" is written and reading goes on at 14.
            if (name > end && TokenAt(script, name, oldName)) {
                const size_t paren = SkipBlanks(script, name + oldName.size());
                if (paren < script.size() && script[paren] == L'(') {
                    out += kPublic + L" " + newName + L"(";
                    at = paren + 1;
                    continue;
                }
            }
        }
        // Any other token is copied whole, so "class" inside "subclass" is never seen as the
        // keyword.
        out.append(script, at, end - at);
        at = end;
    }
    return out;
}

// ---- Checks and owners ----

bool CheckPackageContents(const DataSourceMap& sources, const ServerEventMap& events)
{
    for (const auto& [key, table] : sources)
        if (!IsSourceUsable(key, table))
            return false;
    for (const auto& [key, event] : events)
        if (!IsEventUsable(key, event))
            return false;
    return true;
}

std::vector<std::wstring> ReleaseDataSources(CProjectModel& project, const std::wstring& tag)
{
    std::vector<std::wstring> released;
    CProjectModel::TableMap& tables = project.GetTables();
    // The tests run from left to right: the tag is erased only from imported sources, and a source
    // that never had it is not released even if it has no owners. With owners A and B, releasing A
    // leaves B and the source stays; releasing B then empties the set and the source goes.
    for (auto& [name, table] : tables)
        if (table.origin == TableOrigin::Imported && table.users.erase(tag) && table.users.empty())
            released.push_back(name);
    // Erased in a second loop, because removing an entry during the walk above would invalidate
    // the iterator in use.
    for (const std::wstring& name : released)
        tables.erase(name);
    return released;
}

std::vector<std::wstring> ReleaseServerEvents(CProjectModel& project, const std::wstring& tag)
{
    std::vector<std::wstring> released;
    // Events of any other origin are passed over, so an event imported on its own stays when a
    // component that uses it is released.
    for (auto& [name, event] : project.GetServerEvents())
        if (event.origin == EventOrigin::Component && event.users.erase(tag) && event.users.empty())
            released.push_back(name);
    // Removal goes through the project and waits until the walk over its event map has ended.
    for (const std::wstring& name : released)
        project.RemoveServerEvent(name);
    return released;
}
