/*
 * Holds the stored layout as records in memory between LoadAll, which reads them from the profile,
 * and SaveAll, which writes them back. Loading drops a record whose required values are missing
 * and fits the sizes of the others to the work area; saving writes the values as they stand. The
 * record getters hand out pointers into the maps, and callers such as CUIDockPane::SaveLayout edit
 * the records in place, so they must do so before SaveAll. Recent colours are kept apart, newest
 * first.
 */
#include "uikit/docking/CUILayoutSettings.h"

#include "platform/os/ApplicationProfile.h"
#include "platform/os/ProfileStore.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

// Doubles as the default passed to GetInt, so a stored -1 cannot be told from an absent key.
constexpr int kMissing = -1;
constexpr std::size_t kMaxAfterInsert = 25;
// LoadAll reads only these panes. SaveAll writes every pane record, so a pane with a new name must
// be added here to be restored.
constexpr std::array<const wchar_t*, 7> kPaneNames{L"CommonProperty", L"ObjectProperty", L"FontProperty",
                                                    L"FileProperty", L"PageModuleProperty", L"TagModuleProperty",
                                                    L"LayProperty"};
constexpr int kBerthCount = 3;
const std::wstring kToolSection = L"Settings\\Tools";
const std::wstring kColourSection = L"Settings\\Color";

std::wstring PaneSection(const std::wstring& name)
{
    return L"Settings\\" + name;
}

std::wstring BerthSection(int type)
{
    return L"Settings\\Berth" + std::to_wstring(type);
}

int ClampSize(int value, int minimum, int maximum)
{
    // std::clamp is undefined when the lower bound exceeds the upper. With a minimum of 20 and a
    // maximum of 10 the upper bound becomes 20, so the result is 20.
    return std::clamp(value, minimum, std::max(minimum, maximum));
}

// Moves the rectangle onto the work area, no larger than it and never inside out.
os::RECT OntoWorkArea(os::RECT rect, os::SIZE workArea)
{
    int width = std::clamp(rect.Width(), 0, workArea.cx);
    int height = std::clamp(rect.Height(), 0, workArea.cy);
    // On a work area 1920 wide, a rectangle from 1800 to 2100 keeps its width of 300 and moves
    // left to 1620. An inverted rectangle has already been given a width of 0.
    int left = std::clamp(rect.left, 0, std::max(0, workArea.cx - width));
    int top = std::clamp(rect.top, 0, std::max(0, workArea.cy - height));
    return {left, top, left + width, top + height};
}

// Succeeds only if the number takes up the whole text, so "12a" and an empty string fail. The
// value is signed because SaveAll writes packed colours as signed 64-bit numbers, which may be
// negative.
bool ParsePacked(const std::wstring& text, std::int64_t* value)
{
    std::string narrow(text.begin(), text.end());
    auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), *value);
    return error == std::errc() && end == narrow.data() + narrow.size();
}

}

void CUILayoutSettings::LoadAll()
{
    int width = 0;
    int height = 0;
    UIToolkit().GetResourceManager().GetWorkArea(&width, &height);
    LoadAll(os::ApplicationProfile(), {width, height});
}

void CUILayoutSettings::SaveAll() const
{
    SaveAll(os::ApplicationProfile());
    os::SaveApplicationProfile();
}

void CUILayoutSettings::LoadAll(const os::ProfileStore& profile, os::SIZE workArea)
{
    LoadTool(profile);
    for (const wchar_t* name : kPaneNames)
        LoadPane(profile, name, workArea);
    for (int index = 0; index < kBerthCount; ++index)
        LoadBerth(profile, index, workArea);
    LoadColours(profile);
}

void CUILayoutSettings::LoadTool(const os::ProfileStore& profile)
{
    std::array<int, 4> values{};
    const std::array<const wchar_t*, 4> keys{L"Hide", L"Type", L"PX", L"PY"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        values[i] = profile.GetInt(kToolSection, keys[i], kMissing);
        if (values[i] == kMissing)
            return;
    }
    // Reached only when all four values are present. The initialiser takes Type before Hide, the
    // reverse of the order in keys.
    tool_ = std::make_unique<ToolRecord>(ToolRecord{values[1], values[0], values[2], values[3]});
}

void CUILayoutSettings::LoadPane(const os::ProfileStore& profile, const std::wstring& name, os::SIZE workArea)
{
    const std::wstring section = PaneSection(name);
    auto read = [&](const wchar_t* key) { return profile.GetInt(section, key, kMissing); };
    PaneRecord record;
    record.Type = read(L"Type");
    record.C = read(L"C");
    if (record.Type == kMissing || record.C == kMissing)
        return;
    record.rect = {read(L"L"), read(L"T"), read(L"R"), read(L"B")};
    // An axis counts as missing only if both its edges are -1, since a single -1 can be a real
    // coordinate just off the screen.
    if ((record.rect.left == kMissing && record.rect.right == kMissing)
        || (record.rect.top == kMissing && record.rect.bottom == kMissing))
        return;
    record.W = read(L"W");
    record.H = read(L"H");
    // One missing size is tolerated: its -1 is raised to kMinPaneSize by the clamp below.
    if (record.W == kMissing && record.H == kMissing)
        return;
    record.HC = std::max(read(L"HC"), 0);
    record.HH = std::max(read(L"HH"), 0);
    record.rect = OntoWorkArea(record.rect, workArea);
    record.W = ClampSize(record.W, kMinPaneSize, workArea.cx);
    record.H = ClampSize(record.H, kMinPaneSize, workArea.cy);
    record.name = name;
    panes_[name] = std::make_unique<PaneRecord>(record);
}

void CUILayoutSettings::LoadBerth(const os::ProfileStore& profile, int index, os::SIZE workArea)
{
    const std::wstring section = BerthSection(index);
    auto read = [&](const wchar_t* key) { return profile.GetInt(section, key, kMissing); };
    BerthRecord record;
    record.Type = read(L"Type");
    record.Close = read(L"Close");
    record.CX1 = read(L"CX1");
    record.CY1 = read(L"CY1");
    record.CX2 = read(L"CX2");
    record.CY2 = read(L"CY2");
    record.CX = read(L"CX");
    record.CY = read(L"CY");
    // Stricter than for panes: one negative or missing value drops the whole berth, before
    // clamping could turn it into a valid size.
    for (int value : {record.Type, record.Close, record.CX1, record.CY1, record.CX2, record.CY2, record.CX, record.CY})
        if (value < 0)
            return;
    for (int* width : {&record.CX1, &record.CX2, &record.CX})
        *width = ClampSize(*width, kMinBerthSize, workArea.cx);
    for (int* height : {&record.CY1, &record.CY2, &record.CY})
        *height = ClampSize(*height, kMinBerthSize, workArea.cy);
    // Stored under the Type that was read, not under the section's index; if two sections hold the
    // same Type, the later one wins.
    berths_[record.Type] = std::make_unique<BerthRecord>(record);
}

void CUILayoutSettings::LoadColours(const os::ProfileStore& profile)
{
    // A missing Count gives -1, so the loop does not run. The first empty or unreadable entry ends
    // the list, and the colours before it are kept.
    const int count = std::min(profile.GetInt(kColourSection, L"Count", kMissing), kMaxColours);
    for (int i = 0; i < count; ++i) {
        std::wstring text = profile.GetString(kColourSection, L"K" + std::to_wstring(i), L"");
        if (text.empty())
            break;
        std::int64_t packed = 0;
        if (!ParsePacked(text, &packed))
            break;
        recentColours.push_back(CColorRGBA::FromPacked(std::uint64_t(packed)));
    }
}

void CUILayoutSettings::SaveAll(os::ProfileStore& profile) const
{
    if (tool_) {
        profile.WriteInt(kToolSection, L"Hide", tool_->Hide);
        profile.WriteInt(kToolSection, L"Type", tool_->Type);
        profile.WriteInt(kToolSection, L"PX", tool_->PX);
        profile.WriteInt(kToolSection, L"PY", tool_->PY);
    }
    for (const auto& [name, pane] : panes_) {
        if (!pane)
            continue;
        // The section comes from the record's own name, not from the map key, so a record must
        // have its name set before it is saved.
        const std::wstring section = PaneSection(pane->name);
        const std::pair<const wchar_t*, int> values[] = {
            {L"Type", pane->Type}, {L"L", pane->rect.left}, {L"T", pane->rect.top}, {L"R", pane->rect.right},
            {L"B", pane->rect.bottom}, {L"C", pane->C}, {L"W", pane->W}, {L"H", pane->H},
            {L"HC", pane->HC}, {L"HH", pane->HH}};
        for (const auto& [key, value] : values)
            profile.WriteInt(section, key, value);
    }
    for (const auto& [type, berth] : berths_) {
        if (!berth)
            continue;
        const std::wstring section = BerthSection(berth->Type);
        const std::pair<const wchar_t*, int> values[] = {
            {L"Type", berth->Type}, {L"Close", berth->Close}, {L"CX1", berth->CX1}, {L"CY1", berth->CY1},
            {L"CX2", berth->CX2}, {L"CY2", berth->CY2}, {L"CX", berth->CX}, {L"CY", berth->CY}};
        for (const auto& [key, value] : values)
            profile.WriteInt(section, key, value);
    }
    const int count = std::min(int(recentColours.size()), kMaxColours);
    // If the list has become shorter, old K entries stay in the profile, but LoadColours stops at
    // this count and does not read them.
    profile.WriteInt(kColourSection, L"Count", count);
    for (int i = 0; i < count; ++i)
        profile.WriteString(kColourSection, L"K" + std::to_wstring(i),
                            std::to_wstring(std::int64_t(recentColours[std::size_t(i)].ToPacked())));
}

// The map keeps ownership. The pointer stays valid when other records are added, but not after
// LoadPane has replaced the record of that name. Without create, an unknown name gives null.
CUILayoutSettings::PaneRecord* CUILayoutSettings::GetPaneRecord(const std::wstring& name, bool create)
{
    auto found = panes_.find(name);
    if (found != panes_.end())
        return found->second.get();
    if (!create)
        return nullptr;
    auto& record = panes_[name];
    record = std::make_unique<PaneRecord>();
    record->name = name;
    return record.get();
}

CUILayoutSettings::BerthRecord* CUILayoutSettings::GetBerthRecord(int type, bool create)
{
    auto found = berths_.find(type);
    if (found != berths_.end())
        return found->second.get();
    if (!create)
        return nullptr;
    auto& record = berths_[type];
    record = std::make_unique<BerthRecord>();
    // SaveAll builds the section name from Type, so a new record needs it at once.
    record->Type = type;
    return record.get();
}

CUILayoutSettings::ToolRecord* CUILayoutSettings::GetToolRecord(bool create)
{
    if (!tool_ && create)
        tool_ = std::make_unique<ToolRecord>();
    return tool_.get();
}

// A colour already in the list moves to the front instead of appearing twice; equality is judged
// by the packed value.
void CUILayoutSettings::AddRecentColor(const CColorRGBA& colour)
{
    const std::uint64_t packed = colour.ToPacked();
    auto same = std::find_if(recentColours.begin(), recentColours.end(),
                             [&](const CColorRGBA& entry) { return entry.ToPacked() == packed; });
    if (same != recentColours.end())
        recentColours.erase(same);
    // The oldest entries are at the back. The cut comes before the insertion, so a list left with
    // 25 entries ends up with 26.
    while (recentColours.size() > kMaxAfterInsert)
        recentColours.pop_back();
    recentColours.insert(recentColours.begin(), colour);
}
