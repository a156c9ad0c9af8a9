/*
 * Builds the pieces of ASP.NET markup and C# expressions that a page's output is put together
 * from; nothing is written to disk here. A name without a source is first looked up as a system
 * variable, unless usedSources holds it, and otherwise becomes an access through a row object or
 * the page. On template pages most accesses go through the template object, named from
 * OwnTemplateKey. The asOutputTag argument chooses between a finished output tag and a bare
 * expression, padded with blanks, for use inside other code. BeginListLoop and EndListLoop, like
 * BeginControlIf and EndControlIf, open and close the same block and must be used in pairs.
 */
#include "generate/CAspNetWrite.h"

#include <cwctype>

#include "generate/CSiteServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/TextHelpers.h"

namespace {

std::wstring OutputTag(const std::wstring& expression)
{
    return L"<% = " + expression + L" %>";
}

std::wstring Upper(std::wstring text)
{
    for (wchar_t& ch : text)
        ch = static_cast<wchar_t>(std::towupper(ch));
    return text;
}

// Source "t1" gives "info_T1.", and an empty source gives no prefix, so the access falls to the
// page itself.
std::wstring RowPrefix(const std::wstring& prefix)
{
    return prefix.empty() ? std::wstring() : L"info_" + Upper(prefix) + L".";
}

}

std::wstring CAspNetWrite::GetValueExpr(const std::wstring& name, const ValueBindingContext& context, int asOutputTag)
{
    std::wstring prefix = context.prefix;
    // A name in usedSources hides a system variable of the same name. If the lookup finds nothing,
    // the name goes on to GetPageValue below.
    if (prefix.empty() && !usedSources.count(name)) {
        if (const CSiteServices::SysVariable* variable = SiteServices().FindSysVariable(name))
            return asOutputTag ? OutputTag(variable->expression) : L" " + variable->expression + L" ";
    }
    prefix = RowPrefix(prefix);
    // With template key "k" and name "title", no source gives _k_tmp.GetPageValue("title"), and
    // source "t1" outside a list gives _k_tmp.info_T1.GetPageValue("title"). With listFlag set,
    // the row prefix stays bare, because BeginListLoop declares the row as a local variable of the
    // loop and not as a member of the template object.
    if (page && page->pageType == PageType::Template) {
        const std::wstring object = L"_" + OwnTemplateKey() + L"_tmp.";
        if (prefix.empty())
            prefix = object;
        else if (context.listFlag == 0)
            prefix = object + prefix;
    }
    const std::wstring call = prefix + L"GetPageValue(\"" + EscapeLiteral(name) + L"\")";
    return asOutputTag ? OutputTag(call) : L" " + call + L" ";
}

void CAspNetWrite::ReplaceFieldRefs(std::wstring& out, const std::wstring& valueName, const std::wstring& sourceName)
{
    const std::wstring reference = L"@" + valueName;
    // A reference that has no source and is not in usedSources is replaced if it names a system
    // variable; otherwise it stays in the text as it is.
    if (sourceName.empty() && !usedSources.count(valueName)) {
        if (const CSiteServices::SysVariable* variable = SiteServices().FindSysVariable(valueName))
            ReplaceAll(out, reference, OutputTag(variable->expression));
        return;
    }
    std::wstring prefix = RowPrefix(sourceName);
    if (page && page->pageType == PageType::Master)
        prefix = L"master_" + prefix;
    else if (page && page->pageType == PageType::Template)
        prefix = L"_" + OwnTemplateKey() + L"_tmp." + prefix;
    // Unlike GetValueExpr, this reads the field as a direct member: "@title" with source "t1" on a
    // master page becomes an output of master_info_T1.title.
    ReplaceAll(out, reference, OutputTag(prefix + valueName));
}

void CAspNetWrite::BeginListLoop(CElemeBaseAttrModel* listElement, std::wstring& out)
{
    // If the table is gone, a visible notice is written and a server-side comment opened. The loop
    // and its body then lie inside that comment, so code that needs the lost list is not compiled.
    if (!listElement->dataBinding || !FindTable(*listElement->dataBinding))
        out += L"<span class=\"_sys_error\">当前列表数据源已经不存在！</span><%--";
    const std::wstring el10 = ElementShortId(listElement->GetId());
    // The element's id is part of the index, list and row names, so loops of different lists can
    // be nested without a clash.
    const std::wstring index = L"f_index_" + el10;
    const std::wstring owner =
        page && page->pageType == PageType::Template ? L"_" + OwnTemplateKey() + L"_tmp." : std::wstring();
    // The list can be named without an owner on an ordinary page, while the method call is written
    // with "this." there. On a template page both go through the template object.
    const std::wstring methodOwner = owner.empty() ? L"this." : owner;
    out += L"<% for( var " + index + L" = 0; " + index + L" < " + owner + L"list_" + el10 + L".Count; " + index +
           L"++) {\r\n           var info_" + el10 + L" = " + methodOwner + L"GetInfo" + el10 + L"(" + owner + L"list_" +
           el10 + L",f_index_" + el10 + L");%>\r\n";
}

void CAspNetWrite::EndListLoop(const CDataSourceBinding* binding, std::wstring& out)
{
    // The brace comes before the comment's end, so for a lost table it is commented out together
    // with the loop it closes.
    out += L"<% }%>\r\n";
    // This repeats the test in BeginListLoop, so the binding passed in must be that of the same
    // list element. Otherwise the comment would stay open or be closed without having been opened.
    if (!binding || !FindTable(*binding))
        out += L"--%>";
}

std::wstring CAspNetWrite::GetImagePathExpr(const std::wstring& imagePath, int asOutputTag)
{
    const std::wstring call = L"this.GetImagePath(\"" + EscapeLiteral(imagePath) + L"\")";
    return asOutputTag ? OutputTag(call) : L" " + call + L" ";
}

std::wstring CAspNetWrite::GetPageTitleExpr()
{
    // The page parser ends the block at the first "%>", even inside a string.
    std::wstring title = EscapeLiteral(OwnPageTitle());
    ReplaceAll(title, L"%>", L"%\\u003E");
    return OutputTag(L"this.GetSysValue(\"page_title\", \"" + title + L"\")");
}
std::wstring CAspNetWrite::GetPageKeywordExpr() { return OutputTag(L"this.GetSysValue(\"page_keyword\")"); }
std::wstring CAspNetWrite::GetPageDescriptionExpr() { return OutputTag(L"this.GetSysValue(\"page_Description\")"); }

std::wstring CAspNetWrite::GetRootPathExpr(int asOutputTag)
{
    return asOutputTag ? OutputTag(L"this.RPath") : L" this.RPath ";
}

std::wstring CAspNetWrite::GetBodyScriptExpr() { return OutputTag(L"this.GetBodyScript()") + L"\r\n"; }

std::wstring CAspNetWrite::GetTemplateOutputExpr()
{
    return OutputTag(L"this._" + OwnTemplateKey() + L"_tmp.ToString()") + L"\r\n";
}

std::wstring CAspNetWrite::GetPageCallExpr(const std::wstring& method, const std::wstring& argName,
                                           const std::wstring& argExpr)
{
    // argName becomes a string literal and is escaped; argExpr goes in unchanged and must already
    // be a C# expression.
    return L" " + OutputTag(L"this." + method + L"(\"" + EscapeLiteral(argName) + L"\"," + argExpr + L")");
}

std::wstring CAspNetWrite::BeginControlIf(const std::wstring& controlName, const std::wstring& firstArg,
                                          const std::wstring& furtherArgs)
{
    // Leaves the if block open for EndControlIf to close. The comma before furtherArgs is written
    // only when there are any, since a dangling comma would not compile.
    return L"<% if(this.SetControl(\"" + EscapeLiteral(controlName) + L"\"," + firstArg +
           (furtherArgs.empty() ? L"" : L"," + furtherArgs) + L")) {%>\r\n";
}

void CAspNetWrite::EndControlIf(std::wstring& out) { out += L"<%}%>\r\n"; }

void CAspNetWrite::GetAttrExpr(std::wstring& out, const std::wstring& name, const std::wstring& valueExpr)
{
    // Ends in a comma so that calls can be strung together as arguments; whoever uses the text has
    // to deal with the last one.
    out += L"this.Attr(\"" + EscapeLiteral(name) + L"\"," + valueExpr + L"),";
}

std::wstring CAspNetWrite::GetHeadScriptExpr() { return L"    " + OutputTag(L"this.GetHeadScript()") + L"\r\n"; }

std::wstring CAspNetWrite::GetParamPrefix() { return L"@"; }

void CAspNetWrite::GetRowIndexExpr(std::wstring& out, const std::wstring& sourceName)
{
    // Uses the source name in the case it is given, where RowPrefix would turn it to upper case.
    // It has to match the loop's row variable exactly.
    out += L"info_" + sourceName + L".f_index";
}
