/*
 * Maps fonts and style tables to keyed record fields. Each shape is described once, by a visitor
 * template that names its keys in order. Run with a RecordFieldWriter over a const model the
 * visitor stores it, and run with a RecordFieldReader over a mutable one it loads it, so the two
 * directions cannot drift apart. The public methods only pair a visitor with a record and one of
 * these two field classes, and those that open the record themselves also commit it.
 */
#include "store/CStateKeyCodec.h"

#include "model/CFontStyle.h"
#include "model/CStyleTable.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/RecordFieldReader.h"
#include "store/RecordFieldWriter.h"

#include <string_view>

namespace {

// Keys handed on to a helper are views with their length, so that no key
// is measured per field.
using namespace std::string_view_literals;

// Side is deduced as const when writing and as mutable when reading, which lets the same body
// serve both. The three keys come from the caller because the four sides of a border share one
// record and need names of their own.
template <class Fields, class Side>
void VisitSide(Fields& fields, std::wstring_view width, std::wstring_view style, std::wstring_view color, Side& side)
{
    fields.Length(width, side.width);
    fields.Int(style, side.style);
    fields.Color(color, side.color);
}

template <class Fields, class Style>
void VisitBorderAndBackground(Fields& fields, Style& style)
{
    auto& border = style.border;
    fields.NumberAsBool(L"bs", border.allSides);
    fields.Int(L"bnn", border.defaultBorder);
    VisitSide(fields, L"btw"sv, L"bts"sv, L"btc"sv, border.top);
    VisitSide(fields, L"brw"sv, L"brs"sv, L"brc"sv, border.right);
    VisitSide(fields, L"bbw"sv, L"bbs"sv, L"bbc"sv, border.bottom);
    VisitSide(fields, L"blw"sv, L"bls"sv, L"blc"sv, border.left);
    fields.Color(L"sc", style.backgroundColor);
    fields.Text(L"sbp", style.backgroundImage);
    fields.Text(L"sba", style.backgroundAttachment);
    fields.IntOrZero(L"sbr", style.backgroundRepeat);
    fields.Text(L"sbid", style.backgroundImageId);
    // A position is two fields, a keyword and a length, and both are visited whichever of them is
    // in use; the transform's origin is stored the same way.
    fields.IntOrZero(L"sbpxp", style.backgroundPositionX.keyword);
    fields.Length(L"sbpxv", style.backgroundPositionX.length);
    fields.IntOrZero(L"sbpyp", style.backgroundPositionY.keyword);
    fields.Length(L"sbpyv", style.backgroundPositionY.length);
    fields.Int(L"sbxv", style.positionXWord);
    fields.Length(L"sbsx", style.backgroundSizeX);
    fields.Length(L"sbsy", style.backgroundSizeY);
    fields.Int(L"sbyv", style.positionYWord);
}

// The radius record holds its corners top-left, top-right, bottom-right,
// bottom-left, but the keys run top-left, top-right, bottom-left,
// bottom-right; each key names its own corner.
template <class Fields, class Radius>
void VisitRadius(Fields& fields, Radius& radius)
{
    // The dereferences below rely on this check: a true result means the radius exists, and on
    // reading it has just been created. Without a radius, none of the corner keys is visited.
    if (!fields.Present(L"mhasBR", radius))
        return;
    fields.Int(L"mhasBRS", radius->allCorners);
    fields.Length(L"mhasBRTL", radius->topLeft);
    fields.Length(L"mhasBRTR", radius->topRight);
    fields.Length(L"mhasBRBL", radius->bottomLeft);
    fields.Length(L"mhasBRBR", radius->bottomRight);
}

// Serves scale and skew, whose parts are plain floats. The flag key decides whether the two value
// keys are visited at all.
template <class Fields, class Pair>
void VisitFloatPair(Fields& fields, std::wstring_view flag, std::wstring_view x, std::wstring_view y, Pair& pair)
{
    if (!fields.Present(flag, pair))
        return;
    fields.Float(x, pair->x);
    fields.Float(y, pair->y);
}

template <class Fields, class Transform>
void VisitTransform(Fields& fields, Transform& transform)
{
    // Works as a gate like Present, but under a key that speaks of the missing part. A false
    // result ends the visit before the transform is dereferenced.
    if (!fields.NullFlag(L"deformNull", transform))
        return;
    fields.Int(L"tid", transform->version);
    fields.Float(L"tRotate", transform->rotate);
    fields.Float(L"time", transform->transitionTime);
    // Spelled out here and not passed to VisitFloatPair, because a translation holds lengths and
    // that helper visits floats.
    if (fields.Present(L"mhasTran", transform->translate)) {
        fields.Length(L"mhasTranx", transform->translate->x);
        fields.Length(L"mhasTrany", transform->translate->y);
    }
    fields.IntOrZero(L"toxd", transform->origin.x.keyword);
    fields.Length(L"toxv", transform->origin.x.length);
    fields.IntOrZero(L"toyd", transform->origin.y.keyword);
    fields.Length(L"toyv", transform->origin.y.length);
    VisitFloatPair(fields, L"mhasScale"sv, L"scaleX"sv, L"scaleY"sv, transform->scale);
    VisitFloatPair(fields, L"mhasSkew"sv, L"skewX"sv, L"skewY"sv, transform->skew);
}

template <class Fields, class Shadow>
void VisitShadow(Fields& fields, Shadow& shadow)
{
    // As with the transform, nothing below may run without a shadow, since each line dereferences
    // it.
    if (!fields.NullFlag(L"shadowNULL", shadow))
        return;
    fields.Int(L"sHoS", shadow->kind);
    fields.Color(L"sHoC", shadow->color);
    fields.Length(L"sHoX", shadow->offsetX);
    fields.Length(L"sHoY", shadow->offsetY);
    fields.Length(L"sHoSP", shadow->spread);
    fields.Length(L"sHoB", shadow->blur);
}

template <class Fields, class Style>
void VisitStyleTable(Fields& fields, Style& style)
{
    // All four parts go into one record, so a key added to one of them must not repeat a key of
    // the others.
    VisitBorderAndBackground(fields, style);
    VisitRadius(fields, style.radius);
    VisitTransform(fields, style.transform);
    VisitShadow(fields, style.shadow);
}

template <class Fields, class Font>
void VisitFontKeys(Fields& fields, Font& font)
{
    fields.Text(L"fn", font.family);
    fields.Int(L"fz", font.size);
    fields.Int(L"fb", font.weight);
    // One temporary carries through the five: a missing key repeats the
    // value of the key before it (0 before "fi").
    std::int32_t carry = 0;
    fields.CarriedInt(L"fi", font.italic, carry);
    fields.CarriedInt(L"fu", font.underline, carry);
    fields.CarriedInt(L"fd", font.lineThrough, carry);
    fields.Color(L"fc", font.color);
    // The colour between "fd" and "fo" leaves the carry alone. With "fi" stored as 1 and "fu",
    // "fd", "fo" and "ft" missing, all five fields read as 1. Reordering these calls would
    // therefore change what records with missing keys load as.
    fields.CarriedInt(L"fo", font.opacity, carry);
    fields.CarriedInt(L"ft", font.alignment, carry);
    fields.Length(L"fl", font.lineHeight);
}

}

// Leaves the record uncommitted, so a caller can place the font keys in a record that also holds
// keys of its own.
void CStateKeyCodec::WriteFontKeys(const CFontStyle& font, CRecord& record)
{
    RecordFieldWriter fields(record);
    VisitFontKeys(fields, font);
}

void CStateKeyCodec::ReadFontKeys(CFontStyle& font, CRecord& record)
{
    RecordFieldReader fields(record);
    VisitFontKeys(fields, font);
}

void CStateKeyCodec::WriteFontRecord(const CFontStyle& font, CRecordFile& file)
{
    CRecord record(file);
    WriteFontKeys(font, record);
    record.Commit();
}

// Takes exactly one record from the file, the counterpart of the one WriteFontRecord adds, and so
// must be called at the same place in the sequence.
void CStateKeyCodec::ReadFontRecord(CFontStyle& font, CRecordFile& file)
{
    CRecord record(file);
    ReadFontKeys(font, record);
    record.Commit();
}

void CStateKeyCodec::WriteStyleTableRecord(const CStyleTable& style, CRecordFile& file)
{
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitStyleTable(fields, style);
    record.Commit();
}

void CStateKeyCodec::ReadStyleTableRecord(CStyleTable& style, CRecordFile& file)
{
    CRecord record(file);
    RecordFieldReader fields(record);
    VisitStyleTable(fields, style);
    record.Commit();
}
