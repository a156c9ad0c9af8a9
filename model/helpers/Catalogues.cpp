/*
 * Maps the model's integer codes to display names, HTML tags and page extensions, and field type
 * names back to codes, with a fallback for codes outside each table. It also checks whether a text
 * fits a data field type and builds the error message for the caller on the way. The element
 * predicates are built on the kind-level tests, so a change to the inline text kinds reaches both
 * IsTextHolderKind and IsInlineTextElement.
 */
#include "model/helpers/Catalogues.h"

#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"

#include "model/helpers/DateHelpers.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Indexed directly by the DataFieldType code, so the order of the names must follow the enum from
// 0 to 10.
const wchar_t* const kFieldTypeNames[] = {L"数字", L"字符串", L"日期", L"小数", L"推荐", L"热门",
                                          L"图片", L"文本", L"文本提取图片", L"状态", L"统计"};

bool IsOneOf(const std::wstring& text, std::initializer_list<const wchar_t*> words)
{
    for (const wchar_t* word : words) {
        if (IsSameTextNoCase(text, word))
            return true;
    }
    return false;
}

std::wstring CannotConvert(const std::wstring& text, const wchar_t* typeName)
{
    return L"无法将\"" + text + L"\"转化为" + typeName + L"类型";
}

}

std::wstring DataFieldTypeName(int code)
{
    // kFieldCount is itself a field type, the last one with code 10, and not the number of types;
    // that is why the upper bound is inclusive.
    return code >= 0 && code <= kFieldCount ? kFieldTypeNames[code] : L"未知";
}

int ParseDataFieldType(const std::wstring& name)
{
    // Code 1 is left out because the fallback below returns it anyway, both for its own name and
    // for text that matches no entry.
    for (int code : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        if (IsSameTextNoCase(name, kFieldTypeNames[code]))
            return code;
    }
    return kFieldString;
}

namespace {

// "^-?\d+(\.\d+)?$": a point only between digits, nothing else.
bool IsDecimalText(const std::wstring& text)
{
    size_t i = !text.empty() && text[0] == L'-' ? 1 : 0;
    // Advances i past a run of digits and reports whether there was at least one, so the same test
    // serves the whole part and the fraction.
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9')
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    // A point must be followed by a digit: "-3.5" passes, while "3." fails here and ".5" has
    // already failed above for want of a leading digit.
    if (i < text.size() && text[i] == L'.') {
        ++i;
        if (!digits())
            return false;
    }
    return i == text.size();
}

}

bool CheckValueOfFieldType(int type, const std::wstring& text, std::wstring& message)
{
    if (text.empty())
        return true;
    int ok = 0;
    switch (type) {
    case kFieldNumber:
    case kFieldCount:
        // The message is filled in before the outcome is known, so it is also set when the text is
        // valid; callers must go by the return value.
        message = CannotConvert(text, L"数字");
        ParseIntChecked(text, &ok);
        return ok == 1;
    case kFieldDate:
        // The date words are accepted before the message is touched, so the caller's string keeps
        // what it held.
        if (IsOneOf(text, {L"mindate", L"maxdate", L"now"}))
            return true;
        message = CannotConvert(text, L"日期");
        ParseDateTime(text, &ok);
        return ok == 1;
    case kFieldDecimal: {
        message = CannotConvert(text, L"小数");
        float value = 0;
        // The strict format test runs first, so ParseDouble sees only plain digits with an
        // optional sign and fraction.
        return IsDecimalText(text) && ParseDouble(text, &value);
    }
    case kFieldRecommended:
    case kFieldPopular:
        message = CannotConvert(text, L"热门/推荐");
        return IsOneOf(text, {L"0", L"1", L"true", L"false", L"是", L"否"});
    case kFieldState:
        message = CannotConvert(text, L"状态");
        return IsOneOf(text, {L"0", L"1", L"true", L"false", L"正常", L"锁定"});
    // The remaining types, such as string, text and image, accept any text and leave the message
    // alone.
    default:
        return true;
    }
}

std::wstring ValueSourceName(int code)
{
    switch (code) {
    case 1: return L"Form";
    case 2: return L"QueryString";
    case 3: return L"Session";
    case 4: return L"Cookies";
    default: return L"NONE";
    }
}

std::wstring ProjectKindName(int kind)
{
    switch (kind) {
    case kProjectAspNet: return L"ASPNET + SQLServer(2005+)";
    case kProjectPhp: return L"PHP + MYSQL(5.0+)";
    default: return L"HTML";
    }
}

std::wstring ProjectPageExt(int kind)
{
    switch (kind) {
    case kProjectAspNet: return L"aspx";
    case kProjectPhp: return L"php";
    default: return L"html";
    }
}

int GetServerLangOfProjectKind(int kind)
{
    return kind == kProjectAspNet || kind == kProjectPhp ? kind : 0;
}

std::wstring ElementKindTag(int kind)
{
    switch (kind) {
    case ElemeKind::Image: return L"IMG";
    case ElemeKind::Link: return L"A";
    case ElemeKind::TextInput: case ElemeKind::Checkbox: case ElemeKind::Radio: return L"Input";
    case ElemeKind::TextArea: return L"Textarea";
    case ElemeKind::Button: return L"Button";
    case ElemeKind::Select: return L"Select";
    case ElemeKind::I: return L"I";
    case ElemeKind::B: return L"B";
    case ElemeKind::S: return L"S";
    case ElemeKind::Span: return L"SPAN";
    case ElemeKind::Em: return L"EM";
    case ElemeKind::Label: return L"LABEL";
    case ElemeKind::Ul: return L"UL";
    case ElemeKind::Li: return L"LI";
    case ElemeKind::Dl: return L"DL";
    case ElemeKind::Dd: return L"DD";
    case ElemeKind::Dt: return L"DT";
    case ElemeKind::Form: return L"FORM";
    default: return L"DIV";
    }
}

bool IsInlineTextKind(int kind)
{
    return kind >= ElemeKind::I && kind <= ElemeKind::Label;
}

namespace {

bool IsListItemCode(int kind)
{
    return kind == ElemeKind::Li || kind == ElemeKind::Dd || kind == ElemeKind::Dt;
}

}

bool IsTextHolderKind(int kind)
{
    return kind == ElemeKind::Div || kind == ElemeKind::Link || IsInlineTextKind(kind) || IsListItemCode(kind);
}

bool IsListItemKind(const CElemeBaseAttrModel& element)
{
    return IsListItemCode(element.kind);
}

bool IsInlineTextElement(const CElemeBaseAttrModel& element)
{
    // Looks at the direct parent only; an inline element further up does not count, and an element
    // without a parent gives false.
    return element.parent && IsInlineTextKind(element.parent->kind);
}

bool HasBindingModeThree(const std::vector<CDataSourceBinding>* bindings)
{
    return bindings && std::any_of(bindings->begin(), bindings->end(), [](const CDataSourceBinding& binding) {
               return binding.mode == BindingMode::Source;
           });
}

std::wstring InputTypeName(int code)
{
    switch (code) {
    case 1: return L"Text";
    case 2: return L"File";
    case 7: return L"Button";
    case 8: return L"Reset";
    case 9: return L"PassWord";
    case 10: return L"Submit";
    default: return L"";
    }
}

std::wstring EventMethodName(int code)
{
    switch (code) {
    case 0: return L"GET";
    case 1: return L"POST";
    case 2: return L"LOAD";
    default: return L"";
    }
}

std::wstring PluginGroupName(int code)
{
    switch (code) {
    case 0: return L"ALL";
    case 1: return L"系统";
    case 2: return L"导入";
    case 3: return L"模板组件";
    default: return L"";
    }
}
