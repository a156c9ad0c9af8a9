#include "store/CStateKeyCodec.h"

#include "model/CFontStyle.h"
#include "model/CStyleTable.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/StoredCodes.h"

namespace {

void WriteSide(CRecord& record, const wchar_t* width, const wchar_t* style, const wchar_t* color,
               const CBorderSide& side)
{
    record.SetUnitValue(width, &side.width).SetInt(style, side.style).SetColor(color, side.color);
}

void ReadSide(CRecord& record, const wchar_t* width, const wchar_t* style, const wchar_t* color, CBorderSide& side)
{
    ReadLength(record, width, side.width);
    record.GetInt(style, side.style).GetColorCompat(color, side.color);
}

void WriteBorderAndBackground(const CStyleTable& style, CRecord& record)
{
    const CBorderStyle& border = style.border;
    record.SetBool(L"bs", border.allSides != 0).SetInt(L"bnn", border.defaultBorder);
    WriteSide(record, L"btw", L"bts", L"btc", border.top);
    WriteSide(record, L"brw", L"brs", L"brc", border.right);
    WriteSide(record, L"bbw", L"bbs", L"bbc", border.bottom);
    WriteSide(record, L"blw", L"bls", L"blc", border.left);
    record.SetColor(L"sc", style.backgroundColor)
        .SetString(L"sbp", style.backgroundImage)
        .SetString(L"sba", style.backgroundAttachment)
        .SetInt(L"sbr", style.backgroundRepeat)
        .SetString(L"sbid", style.backgroundImageId)
        .SetInt(L"sbpxp", style.backgroundPositionX.keyword)
        .SetUnitValue(L"sbpxv", &style.backgroundPositionX.length)
        .SetInt(L"sbpyp", style.backgroundPositionY.keyword)
        .SetUnitValue(L"sbpyv", &style.backgroundPositionY.length)
        .SetInt(L"sbxv", style.positionXWord)
        .SetUnitValue(L"sbsx", &style.backgroundSizeX)
        .SetUnitValue(L"sbsy", &style.backgroundSizeY)
        .SetInt(L"sbyv", style.positionYWord);
}

void ReadBorderAndBackground(CStyleTable& style, CRecord& record)
{
    CBorderStyle& border = style.border;
    bool allSides = false;
    record.GetBool(L"bs", allSides);
    border.allSides = allSides ? 1 : 0;
    record.GetInt(L"bnn", border.defaultBorder);
    ReadSide(record, L"btw", L"bts", L"btc", border.top);
    ReadSide(record, L"brw", L"brs", L"brc", border.right);
    ReadSide(record, L"bbw", L"bbs", L"bbc", border.bottom);
    ReadSide(record, L"blw", L"bls", L"blc", border.left);
    record.GetColorCompat(L"sc", style.backgroundColor)
        .GetString(L"sbp", style.backgroundImage)
        .GetString(L"sba", style.backgroundAttachment);
    style.backgroundRepeat = IntOrZero(record, L"sbr");
    record.GetString(L"sbid", style.backgroundImageId);
    style.backgroundPositionX.keyword = IntOrZero(record, L"sbpxp");
    ReadLength(record, L"sbpxv", style.backgroundPositionX.length);
    style.backgroundPositionY.keyword = IntOrZero(record, L"sbpyp");
    ReadLength(record, L"sbpyv", style.backgroundPositionY.length);
    record.GetInt(L"sbxv", style.positionXWord);
    ReadLength(record, L"sbsx", style.backgroundSizeX);
    ReadLength(record, L"sbsy", style.backgroundSizeY);
    record.GetInt(L"sbyv", style.positionYWord);
}

// The radius record holds its corners top-left, top-right, bottom-right,
// bottom-left, but the keys run top-left, top-right, bottom-left,
// bottom-right; each key names its own corner.
void WriteRadius(const CRadiusStyle* radius, CRecord& record)
{
    record.SetInt(L"mhasBR", radius ? 1 : 0);
    if (!radius)
        return;
    record.SetInt(L"mhasBRS", radius->allCorners)
        .SetUnitValue(L"mhasBRTL", &radius->topLeft)
        .SetUnitValue(L"mhasBRTR", &radius->topRight)
        .SetUnitValue(L"mhasBRBL", &radius->bottomLeft)
        .SetUnitValue(L"mhasBRBR", &radius->bottomRight);
}

void ReadRadius(CStyleTable& style, CRecord& record)
{
    if (IntOrZero(record, L"mhasBR") == 0)
        return;
    style.radius = std::make_unique<CRadiusStyle>();
    CRadiusStyle& radius = *style.radius;
    record.GetInt(L"mhasBRS", radius.allCorners);
    ReadLength(record, L"mhasBRTL", radius.topLeft);
    ReadLength(record, L"mhasBRTR", radius.topRight);
    ReadLength(record, L"mhasBRBL", radius.bottomLeft);
    ReadLength(record, L"mhasBRBR", radius.bottomRight);
}

void WriteTransform(const CTransformStyle* transform, CRecord& record)
{
    record.SetInt(L"deformNull", transform ? 0 : 1);
    if (!transform)
        return;
    record.SetInt(L"tid", transform->version)
        .SetFloat(L"tRotate", transform->rotate)
        .SetFloat(L"time", transform->transitionTime)
        .SetInt(L"mhasTran", transform->translate ? 1 : 0);
    if (transform->translate)
        record.SetUnitValue(L"mhasTranx", &transform->translate->x)
            .SetUnitValue(L"mhasTrany", &transform->translate->y);
    record.SetInt(L"toxd", transform->origin.x.keyword)
        .SetUnitValue(L"toxv", &transform->origin.x.length)
        .SetInt(L"toyd", transform->origin.y.keyword)
        .SetUnitValue(L"toyv", &transform->origin.y.length)
        .SetInt(L"mhasScale", transform->scale ? 1 : 0);
    if (transform->scale)
        record.SetFloat(L"scaleX", transform->scale->x).SetFloat(L"scaleY", transform->scale->y);
    record.SetInt(L"mhasSkew", transform->skew ? 1 : 0);
    if (transform->skew)
        record.SetFloat(L"skewX", transform->skew->x).SetFloat(L"skewY", transform->skew->y);
}

std::unique_ptr<CFloatPair> ReadFloatPair(CRecord& record, const wchar_t* flag, const wchar_t* x, const wchar_t* y)
{
    if (IntOrZero(record, flag) == 0)
        return nullptr;
    auto pair = std::make_unique<CFloatPair>();
    record.GetFloat(x, pair->x).GetFloat(y, pair->y);
    return pair;
}

void ReadTransform(CStyleTable& style, CRecord& record)
{
    int32_t absent = 1;
    record.GetInt(L"deformNull", absent);
    if (absent != 0)
        return;
    style.transform = std::make_unique<CTransformStyle>();
    CTransformStyle& transform = *style.transform;
    record.GetFloat(L"time", transform.transitionTime)
        .GetFloat(L"tRotate", transform.rotate)
        .GetInt(L"tid", transform.version);
    if (IntOrZero(record, L"mhasTran") != 0) {
        transform.translate = std::make_unique<CTranslateValue>();
        ReadLength(record, L"mhasTranx", transform.translate->x);
        ReadLength(record, L"mhasTrany", transform.translate->y);
    }
    transform.origin.x.keyword = IntOrZero(record, L"toxd");
    ReadLength(record, L"toxv", transform.origin.x.length);
    transform.origin.y.keyword = IntOrZero(record, L"toyd");
    ReadLength(record, L"toyv", transform.origin.y.length);
    transform.scale = ReadFloatPair(record, L"mhasScale", L"scaleX", L"scaleY");
    transform.skew = ReadFloatPair(record, L"mhasSkew", L"skewX", L"skewY");
}

void WriteShadow(const CShadowStyle* shadow, CRecord& record)
{
    record.SetInt(L"shadowNULL", shadow ? 0 : 1);
    if (!shadow)
        return;
    record.SetInt(L"sHoS", shadow->kind)
        .SetColor(L"sHoC", shadow->color)
        .SetUnitValue(L"sHoX", &shadow->offsetX)
        .SetUnitValue(L"sHoY", &shadow->offsetY)
        .SetUnitValue(L"sHoSP", &shadow->spread)
        .SetUnitValue(L"sHoB", &shadow->blur);
}

void ReadShadow(CStyleTable& style, CRecord& record)
{
    int32_t absent = 1;
    record.GetInt(L"shadowNULL", absent);
    if (absent != 0)
        return;
    style.shadow = std::make_unique<CShadowStyle>();
    CShadowStyle& shadow = *style.shadow;
    record.GetInt(L"sHoS", shadow.kind).GetColorCompat(L"sHoC", shadow.color);
    ReadLength(record, L"sHoX", shadow.offsetX);
    ReadLength(record, L"sHoY", shadow.offsetY);
    ReadLength(record, L"sHoSP", shadow.spread);
    ReadLength(record, L"sHoB", shadow.blur);
}

}

void CStateKeyCodec::WriteFontKeys(const CFontStyle& font, CRecord& record)
{
    record.SetString(L"fn", font.family)
        .SetInt(L"fz", font.size)
        .SetInt(L"fb", font.weight)
        .SetInt(L"fi", font.italic)
        .SetInt(L"fu", font.underline)
        .SetInt(L"fd", font.lineThrough)
        .SetColor(L"fc", font.color)
        .SetInt(L"fo", font.opacity)
        .SetInt(L"ft", font.alignment)
        .SetUnitValue(L"fl", &font.lineHeight);
}

void CStateKeyCodec::ReadFontKeys(CFontStyle& font, CRecord& record)
{
    record.GetString(L"fn", font.family).GetInt(L"fz", font.size).GetInt(L"fb", font.weight);
    // One temporary carries through the five: a missing key repeats the
    // value of the key before it (0 before "fi").
    int32_t carried = 0;
    record.GetInt(L"fi", carried);
    font.italic = carried;
    record.GetInt(L"fu", carried);
    font.underline = carried;
    record.GetInt(L"fd", carried);
    font.lineThrough = carried;
    record.GetColorCompat(L"fc", font.color);
    record.GetInt(L"fo", carried);
    font.opacity = carried;
    record.GetInt(L"ft", carried);
    font.alignment = carried;
    ReadLength(record, L"fl", font.lineHeight);
}

void CStateKeyCodec::WriteFontRecord(const CFontStyle& font, CRecordFile& file)
{
    CRecord record(file);
    WriteFontKeys(font, record);
    record.Commit();
}

void CStateKeyCodec::ReadFontRecord(CFontStyle& font, CRecordFile& file)
{
    CRecord record(file);
    ReadFontKeys(font, record);
    record.Commit();
}

void CStateKeyCodec::WriteStyleTableRecord(const CStyleTable& style, CRecordFile& file)
{
    CRecord record(file);
    WriteBorderAndBackground(style, record);
    WriteRadius(style.radius.get(), record);
    WriteTransform(style.transform.get(), record);
    WriteShadow(style.shadow.get(), record);
    record.Commit();
}

void CStateKeyCodec::ReadStyleTableRecord(CStyleTable& style, CRecordFile& file)
{
    CRecord record(file);
    ReadBorderAndBackground(style, record);
    ReadRadius(style, record);
    ReadTransform(style, record);
    ReadShadow(style, record);
    record.Commit();
}
