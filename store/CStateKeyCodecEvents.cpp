// Event-state records of CStateKeyCodec.
#include "model/animation/CEventStyle.h"
#include "model/helpers/StyleCompare.h"
#include "store/AnimationRecord.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/RecordFieldReader.h"
#include "store/RecordFieldWriter.h"
#include "store/StoredCodes.h"

#include <string_view>

namespace {

// The key names of one optional four-sided block. Margin, padding and position differ only in
// these names, so one visitor covers all three.
struct SideKeys {
    std::wstring_view presence;
    std::wstring_view left;
    std::wstring_view top;
    std::wstring_view right;
    std::wstring_view bottom;
};

constexpr SideKeys kMarginKeys{L"me", L"ml", L"mt", L"mr", L"mb"};
constexpr SideKeys kPaddingKeys{L"pe", L"pl", L"pt", L"pr", L"pb"};
constexpr SideKeys kPositionKeys{L"poe", L"pol", L"pot", L"por", L"pob"};

template <class Fields, class Block>
void VisitSides(Fields& fields, const SideKeys& keys, Block& block)
{
    // An absent block leaves only its presence key in the record; the four lengths are visited
    // only when there is a block to dereference.
    if (!fields.Present(keys.presence, block))
        return;
    fields.Length(keys.left, block->left);
    fields.Length(keys.top, block->top);
    fields.Length(keys.right, block->right);
    fields.Length(keys.bottom, block->bottom);
}

// A state's own record; the flags announce the records that follow it.
template <class Fields, class Text, class State>
void VisitStateKeys(Fields& fields, Text& name, State& state, std::int32_t& hasFont, std::int32_t& hasAnimation,
                    std::int32_t& hasStyle)
{
    fields.Text(L"k", name);
    fields.Text(L"id", state.eventName);
    // The style table uses "sc" for its background colour. The two do not clash, because a state
    // and its style table are separate records.
    fields.Text(L"sc", state.customCss);
    fields.Length(L"w", state.width);
    fields.Length(L"h", state.height);
    fields.IntOrZero(L"fe", hasFont);
    fields.IntOrZero(L"a1", hasAnimation);
    fields.IntOrZero(L"te", hasStyle);
    VisitSides(fields, kMarginKeys, state.margin);
    VisitSides(fields, kPaddingKeys, state.padding);
    VisitSides(fields, kPositionKeys, state.position);
}

void WriteState(const std::wstring& name, const CEventStyle& state, CRecordFile& file)
{
    // The flags are locals because the visitor takes them by reference: here they carry values out
    // to the record, while the reader passes zeros to be filled in.
    std::int32_t hasFont = state.font ? 1 : 0;
    std::int32_t hasAnimation = state.animation ? 1 : 0;
    std::int32_t hasStyle = state.styleTable ? 1 : 0;
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitStateKeys(fields, name, state, hasFont, hasAnimation, hasStyle);
    record.Commit();
    // The records follow in the order font, style table, animation, although the flags are visited
    // as font, animation, style. ReadEventStyles depends on this record order.
    if (state.font)
        CStateKeyCodec::WriteFontRecord(*state.font, file);
    if (state.styleTable)
        CStateKeyCodec::WriteStyleTableRecord(*state.styleTable, file);
    // Called even without an animation, with a null pointer; the reader likewise always calls
    // ReadAnimation and tells it when the flag was 0.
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
    // The count is bounded against the file before the loop, and the loop also ends as soon as no
    // further record is expected, so a count that is too high yields fewer states.
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        auto state = std::make_unique<CEventStyle>();
        std::wstring name;
        std::int32_t hasFont = 0;
        std::int32_t hasAnimation = 0;
        std::int32_t hasStyle = 0;
        CRecord record(file);
        RecordFieldReader fields(record);
        VisitStateKeys(fields, name, *state, hasFont, hasAnimation, hasStyle);
        record.Commit();
        // The font is created only when its flag is set and a record is really there; otherwise it
        // stays null, as for a state without one.
        if (hasFont != 0 && file.ExpectRecord()) {
            state->font = std::make_unique<CFontStyle>();
            ReadFontRecord(*state->font, file);
        }
        if (hasStyle != 0 && file.ExpectRecord()) {
            state->styleTable = std::make_unique<CStyleTable>();
            ReadStyleTableRecord(*state->styleTable, file);
        }
        ReadAnimation(state->animation, file, hasAnimation == 0);
        // A name that is already in the map keeps its first state, and the later one is dropped.
        // Its records have been read by then, so the next state still starts at the right place.
        states.emplace(std::move(name), std::move(state));
    }
}
