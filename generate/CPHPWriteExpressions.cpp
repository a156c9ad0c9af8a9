/*
 * Turns page values, list loops, conditions and attributes into pieces of PHP text that get joined
 * with the page's markup. Nothing runs here: a method returns its text or appends it to out, and
 * that text relies on the $page object created by the generated page header. Where a method takes
 * asOutputTag, non-zero gives a complete echo tag for markup, and zero gives the bare expression
 * with a space on both sides for use inside PHP code. Loops and control conditions come as begin
 * and end pairs that must enclose their content in that order.
 */
#include "generate/CPHPWrite.h"
#include "generate/CSiteServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"

namespace {

std::wstring Echo(const std::wstring& expression)
{
    return L"<?php echo " + expression + L" ?>";
}

}

// If TemplateKey gives K for the prefix, a value on a normal page outside a list becomes
// $page->info_K->GetPageValue("name"). With listFlag it becomes $info_K->GetPageValue("name"), a
// local variable of the form BeginListLoop assigns.
std::wstring CPHPWrite::GetValueExpr(const std::wstring& name, const ValueBindingContext& context, int asOutputTag)
{
    std::wstring path;
    if (context.prefix.empty()) {
        if (!usedSources.count(name)) {
            // Both forms read the value from the page: a bare code name
            // would be an undefined constant, fatal in current PHP.
            if (const CSiteServices::SysVariable* variable = SiteServices().FindSysVariable(name))
                return asOutputTag ? Echo(L"$page->" + variable->expression) : L" $page->" + variable->expression + L" ";
        }
    } else {
        path = L"info_" + TemplateKey(context.prefix) + L"->";
    }
    // On a template page the values hang on the template object, so its member goes in front. List
    // rows and names outside usedSources keep the shorter path.
    const bool onTemplate = page && page->pageType == PageType::Template;
    if (onTemplate && path.empty() && usedSources.count(name))
        path = L"_" + OwnTemplateKey() + L"_tmp->";
    else if (onTemplate && !path.empty() && !context.listFlag)
        path = L"_" + OwnTemplateKey() + L"_tmp->" + path;
    path = (!context.listFlag || path.empty() ? L"$page->" : L"$") + path;
    const std::wstring call = path + L"GetPageValue(" + QuoteString(name) + L")";
    return asOutputTag ? Echo(call) : L" " + call + L" ";
}

void CPHPWrite::BeginListLoop(CElemeBaseAttrModel* listElement, std::wstring& out)
{
    // PHP does not end a block comment at a closing tag, so the comment opened here swallows the
    // loop up to the mark EndListLoop adds.
    if (!listElement->dataBinding || !FindTable(*listElement->dataBinding))
        out += L"<span class=\"_sys_error\">当前列表数据源已经不存在！</span><?php /*";
    const std::wstring k = ElementPrefix(listElement->GetId());
    const std::wstring index = L"$f_index_" + k;
    const std::wstring s = page && page->pageType == PageType::Template ? L"_" + OwnTemplateKey() + L"_tmp->" : L"";
    const std::wstring r = L"$page->" + s;
    // The names list_K and GetInfoK must match those WriteListDataCode declares; both sides build
    // K with ElementPrefix.
    out += L"<?php for(" + index + L" = 0; " + index + L" < $page->Count($page->" + s + L"list_" + k + L"); " + index
        + L"++) {\n           $info_" + k + L" = " + r + L"GetInfo" + k + L"($page->" + s + L"list_" + k + L",$f_index_"
        + k + L");?>\n";
}

void CPHPWrite::EndListLoop(const CDataSourceBinding* binding, std::wstring& out)
{
    out += L"<?php }?>\n";
    // Needs the same binding BeginListLoop tested, or the comment mark is left unpaired.
    if (!binding || !FindTable(*binding))
        out += L"*/?>";
}

std::wstring CPHPWrite::GetImagePathExpr(const std::wstring& imagePath, int asOutputTag)
{
    const std::wstring call = L"$page->GetImagePath(" + QuoteString(imagePath) + L")";
    return asOutputTag ? Echo(call) : L" " + call + L" ";
}

std::wstring CPHPWrite::GetPageTitleExpr()
{
    return Echo(L"$page->GetSysValue(\"page_title\", " + DoubleQuotedLiteral(OwnPageTitle()) + L")");
}
std::wstring CPHPWrite::GetPageKeywordExpr() { return Echo(L"$page->GetSysValue(\"page_keyword\")"); }
std::wstring CPHPWrite::GetPageDescriptionExpr() { return Echo(L"$page->GetSysValue(\"page_Description\")"); }

std::wstring CPHPWrite::GetRootPathExpr(int asOutputTag)
{
    return asOutputTag ? Echo(L"$page->RPath") : L" $page->RPath ";
}

std::wstring CPHPWrite::GetBodyScriptExpr() { return Echo(L"$page->GetBodyScript()") + L"\n"; }

std::wstring CPHPWrite::GetTemplateOutputExpr()
{
    return Echo(L"$page->_" + OwnTemplateKey() + L"_tmp->ToString()") + L"\n";
}

std::wstring CPHPWrite::GetPageCallExpr(const std::wstring& method, const std::wstring& argName,
                                        const std::wstring& argExpr)
{
    return L" " + Echo(L"$page->" + method + L"(" + QuoteString(argName) + L"," + argExpr + L")");
}

std::wstring CPHPWrite::BeginControlIf(const std::wstring& controlName, const std::wstring& firstArg,
                                       const std::wstring& furtherArgs)
{
    // The brace stays open across the markup that follows until EndControlIf closes it.
    // furtherArgs comes without a leading comma.
    return L"<?php if($page->SetControl(" + QuoteString(controlName) + L"," + firstArg
        + (furtherArgs.empty() ? L"" : L"," + furtherArgs) + L")) {?>\n";
}

void CPHPWrite::EndControlIf(std::wstring& out) { out += L"<?php }?>\n"; }

void CPHPWrite::GetAttrExpr(std::wstring& out, const std::wstring& name, const std::wstring& valueExpr)
{
    // Ends in a comma so that calls can be appended in a row.
    out += L"$page->Attr(" + QuoteString(name) + L"," + valueExpr + L"),";
}

std::wstring CPHPWrite::GetHeadScriptExpr() { return L"    " + Echo(L"$page->GetHeadScript()") + L"\n"; }

void CPHPWrite::GetRowIndexExpr(std::wstring& out, const std::wstring& sourceName)
{
    // GetInfoK stores $index + 1 here, so the first row shows 1.
    out += L"$info_" + sourceName + L"->f_index";
}

std::wstring CPHPWrite::GetConcatOperator() { return L"."; }

std::wstring CPHPWrite::QuoteString(const std::wstring& text) { return DoubleQuotedLiteral(text); }
