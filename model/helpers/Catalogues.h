#pragma once
// Fixed tables of codes and their names.
#include <string>
#include <vector>

class CElemeBaseAttrModel;
struct CDataSourceBinding;

// --- Data field types (0 数字 ... 10 统计) ------------------------------------
enum DataFieldType {
    kFieldNumber = 0,
    kFieldString = 1,
    kFieldDate = 2,
    kFieldDecimal = 3,
    kFieldRecommended = 4,
    kFieldPopular = 5,
    kFieldImage = 6,
    kFieldText = 7,
    kFieldTextImage = 8,
    kFieldState = 9,
    kFieldCount = 10,
};

// "未知" for codes outside the table.
std::wstring DataFieldTypeName(int code);
// The code of a name (compared with IsSameTextNoCase); 1 for any other text.
int ParseDataFieldType(const std::wstring& name);
// Whether the text is a value of the type. An empty text always is. For the
// checked types the message is written (valid or not) for the caller to show
// on false; the date words "mindate", "maxdate" and "now" write none.
bool CheckValueOfFieldType(int type, const std::wstring& text, std::wstring& message);

// --- Request value sources: 1 Form, 2 QueryString, 3 Session, 4 Cookies -----
std::wstring ValueSourceName(int code);

// --- Project kinds: 1 ASP.NET, 2 PHP, any other plain HTML ---------------------
enum ProjectKind { kProjectHtml = 0, kProjectAspNet = 1, kProjectPhp = 2 };
std::wstring ProjectKindName(int kind);
std::wstring ProjectPageExt(int kind);
// 1 ASP.NET, 2 PHP, 0 none.
int GetServerLangOfProjectKind(int kind);

// --- Element kinds ---------------------------------------------------------------
// The upper-case HTML tag of an element kind; "DIV" for the container kinds
// and unknown codes.
std::wstring ElementKindTag(int kind);
// I, B, S, SPAN, EM, LABEL (14 to 19).
bool IsInlineTextKind(int kind);
// The kinds that take pasted plain text as their own text.
bool IsTextHolderKind(int kind);
// LI, DD or DT.
bool IsListItemKind(const CElemeBaseAttrModel& element);
// Inside an inline text element (I, B, S, SPAN, EM, LABEL).
bool IsInlineTextElement(const CElemeBaseAttrModel& element);

// --- Data bindings -------------------------------------------------------------------
// Whether the list holds a source-data binding (mode 3).
bool HasBindingModeThree(const std::vector<CDataSourceBinding>* bindings);

// --- Other tables ------------------------------------------------------------------
std::wstring InputTypeName(int code);
std::wstring EventMethodName(int code);
std::wstring PluginGroupName(int code);
