// Event-state records of CStateKeyCodec.
#include "animation/AnimationRecord.h"
#include "animation/CEventStyle.h"
#include "model/helpers/StyleCompare.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/StoredCodes.h"

namespace {

struct SideKeys {
    const wchar_t* presence;
    const wchar_t* left;
    const wchar_t* top;
    const wchar_t* right;
    const wchar_t* bottom;
};

constexpr SideKeys kMarginKeys{L"me", L"ml", L"mt", L"mr", L"mb"};
constexpr SideKeys kPaddingKeys{L"pe", L"pl", L"pt", L"pr", L"pb"};
constexpr SideKeys kPositionKeys{L"poe", L"pol", L"pot", L"por", L"pob"};

void WriteBlock(const CBoxSides* block, const SideKeys& keys, CRecord& record)
{
    record.SetInt(keys.presence, block ? 1 : 0);
    if (block)
        record.SetUnitValue(keys.left, &block->left)
            .SetUnitValue(keys.top, &block->top)
            .SetUnitValue(keys.right, &block->right)
            .SetUnitValue(keys.bottom, &block->bottom);
}

void ReadBlock(std::unique_ptr<CBoxSides>& block, bool present, const SideKeys& keys, CRecord& record)
{
    if (!present)
        return;
    block = std::make_unique<CBoxSides>();
    ReadLength(record, keys.left, block->left);
    ReadLength(record, keys.top, block->top);
    ReadLength(record, keys.right, block->right);
    ReadLength(record, keys.bottom, block->bottom);
}

void WriteState(const std::wstring& name, const CEventStyle& state, CRecordFile& file)
{
    CRecord record(file);
    record.SetString(L"k", name)
        .SetString(L"id", state.eventName)
        .SetString(L"sc", state.customCss)
        .SetUnitValue(L"w", &state.width)
        .SetUnitValue(L"h", &state.height)
        .SetInt(L"fe", state.font ? 1 : 0)
        .SetInt(L"a1", state.animation ? 1 : 0)
        .SetInt(L"te", state.styleTable ? 1 : 0);
    WriteBlock(state.margin.get(), kMarginKeys, record);
    WriteBlock(state.padding.get(), kPaddingKeys, record);
    WriteBlock(state.position.get(), kPositionKeys, record);
    record.Commit();
    if (state.font)
        CStateKeyCodec::WriteFontRecord(*state.font, file);
    if (state.styleTable)
        CStateKeyCodec::WriteStyleTableRecord(*state.styleTable, file);
    WriteAnimation(state.animation.get(), file);
}

}

void CStateKeyCodec::WriteEventStyles(const EventStyleMap& states, CRecordFile& file)
{
    // A null state is stored as an empty one, so the caller's count holds.
    static const CEventStyle empty;
    for (const auto& [name, state] : states)
        WriteState(name, state ? *state : empty, file);
}

void CStateKeyCodec::ReadEventStyles(EventStyleMap& states, CRecordFile& file, int count)
{
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        auto state = std::make_unique<CEventStyle>();
        std::wstring name;
        CRecord record(file);
        record.GetString(L"k", name).GetString(L"id", state->eventName).GetString(L"sc", state->customCss);
        ReadLength(record, L"w", state->width);
        ReadLength(record, L"h", state->height);
        const bool hasFont = IntOrZero(record, L"fe") != 0;
        const bool hasAnimation = IntOrZero(record, L"a1") != 0;
        const bool hasStyle = IntOrZero(record, L"te") != 0;
        ReadBlock(state->margin, IntOrZero(record, L"me") != 0, kMarginKeys, record);
        ReadBlock(state->padding, IntOrZero(record, L"pe") != 0, kPaddingKeys, record);
        ReadBlock(state->position, IntOrZero(record, L"poe") != 0, kPositionKeys, record);
        record.Commit();
        if (hasFont) {
            state->font = std::make_unique<CFontStyle>();
            ReadFontRecord(*state->font, file);
        }
        if (hasStyle) {
            state->styleTable = std::make_unique<CStyleTable>();
            ReadStyleTableRecord(*state->styleTable, file);
        }
        ReadAnimation(state->animation, file, !hasAnimation);
        states.emplace(std::move(name), std::move(state));
    }
}

bool CStateKeyCodec::IsEventStyleEmpty(const CEventStyle* state)
{
    if (!state)
        return true;
    return IsFontStyleUnset(state->font.get()) && IsBackgroundBorderUnset(state->styleTable.get()) &&
           !state->animation && IsBoxSidesUnset(state->padding.get()) && IsBoxSidesUnset(state->margin.get()) &&
           IsBoxSidesUnset(state->position.get()) && state->width.unit == UnitCode::Unset &&
           state->height.unit == UnitCode::Unset && state->customCss.empty();
}
