/*
 * Turns design text with "@name" references into server-language expressions and gathers the
 * attributes of an element into one argument list. ResolvePlaceholders is the centre: it splits
 * the text, looks up each name's binding context in placeholderContexts_ and lets writer_ phrase
 * the value. BuildControlAttributes uses its string mode, WriteTextTemplate its code mode. A child
 * writer must receive its contexts through PreparePlaceholderContexts before it resolves text,
 * because a lookup of an unknown name leaves an empty context that a later add does not replace.
 */
#include "generate/CHtmlWrite.h"

#include "generate/CSiteServices.h"
#include "generate/CodeTextUtils.h"
#include "generate/ElementOutputFields.h"
#include "generate/SiteLinks.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CFunCallRecord.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"

void CHtmlWrite::ResolvePlaceholders(const std::wstring& text, std::wstring& out, bool indent, int codeMode)
{
    std::vector<CodeTextUtils::Segment> segments;
    std::wstring result;
    // Text that does not split is copied raw in both modes, so string mode adds no quotes here; a
    // caller that needs a literal has to quote such text itself.
    if (!CodeTextUtils::SplitAtParams(text, segments)) {
        result = text;
    } else {
        bool first = true;
        for (const CodeTextUtils::Segment& segment : segments) {
            if (codeMode == 1) {
                result += segment.isParam ? writer_->GetValueExpr(segment.text, FindPlaceholderContext(segment.text), 1)
                                          : segment.text;
                continue;
            }
            // The operator goes in front of each segment but the first. In string mode the
            // segments "Hi ", name and "!" become a quoted literal, a bare expression and a quoted
            // literal, joined by two operators.
            if (!first)
                result += writer_->GetConcatOperator() + L" ";
            first = false;
            // The literal is made by the language from the raw text, so any
            // character of it reads back unchanged.
            result += segment.isParam ? writer_->GetValueExpr(segment.text, FindPlaceholderContext(segment.text), 0)
                                      : writer_->QuoteString(segment.text);
        }
    }
    if (indent) {
        out += indent_;
        if (formatted_)
            out += L"\t";
    }
    out += result;
}

// The first context stored under a name wins; a second call with the same name changes nothing.
void CHtmlWrite::AddPlaceholderContext(const std::wstring& name, const std::wstring& prefix, int listFlag)
{
    placeholderContexts_.emplace(name, ValueBindingContext{prefix, listFlag});
}

// An unknown name gets a default context that stays in the map. The returned reference survives
// later insertions, as std::map does not move its nodes.
const ValueBindingContext& CHtmlWrite::FindPlaceholderContext(const std::wstring& name)
{
    return placeholderContexts_.try_emplace(name).first->second;
}

// The element's own binding is entered before the inherited contexts. As neither step overwrites,
// a column "title" of an inner binding hides the "title" of an outer one. The child gets copies,
// so names added to this writer afterwards do not reach it.
void CHtmlWrite::PreparePlaceholderContexts(const CElemeBaseAttrModel& e, CHtmlWrite& child)
{
    const CProjectModel* project = SiteServices().GetCurrentProject();
    if (e.dataBinding && project && project->FindDataSource(e.dataBinding->script.tableId)) {
        const std::wstring sid = e.GetId().substr(0, 10);
        const int listFlag = e.dataBinding->mode == BindingMode::List ? 1 : 0;
        if (listFlag)
            child.AddPlaceholderContext(L"f_index", sid, 1);
        child.AddPlaceholderContext(L"id", sid, listFlag);
        for (const std::wstring& column : e.dataBinding->script.columns)
            child.AddPlaceholderContext(column, sid, listFlag);
    }
    for (const auto& [name, context] : placeholderContexts_)
        child.placeholderContexts_.emplace(name, context);
}

std::wstring CHtmlWrite::BuildControlAttributes(const CElemeBaseAttrModel& e, const std::wstring& classList)
{
    std::wstring list;
    if (!classList.empty())
        writer_->GetAttrExpr(list, L"class", L"\"" + classList + L"\"");
    if (!e.htmlId.empty())
        writer_->GetAttrExpr(list, L"id", L"\"" + e.htmlId + L"\"");
    if (HasBoundText(e) && !e.GetText().empty()) {
        std::wstring t = e.dataTextTemplate.empty() ? e.GetText() : e.dataTextTemplate;
        // Line feeds are turned before the split, so the breaks end up inside the quoted literals.
        ReplaceAll(t, L"\r\n", L"<br />");
        std::wstring expr;
        ResolvePlaceholders(t, expr, false, 0);
        writer_->GetAttrExpr(list, L"#text", expr);
    }
    if (e.kind == ElemeKind::Image) {
        const std::wstring root = writer_->GetRootPathExpr(0);
        std::wstring value;
        if (e.imageAttr) {
            writer_->SetUsesImages();
            const CProjectModel* project = SiteServices().GetCurrentProject();
            if (project && project->kind != 0 && e.imageAttr->flag)
                value = L"\"" + root + writer_->GetImagePathExpr(e.imageAttr->path, 0) + L"\"";
            else
                value = L"\"" + root + L"/" + sitelinks::SiteFile(e.imageAttr->path) + L"\"";
        } else {
            value = L"\"" + root + L"/" + sitelinks::DefaultImage() + L"\"";
        }
        writer_->GetAttrExpr(list, L"src", value);
    }
    const std::wstring inputType = LowerCaseAZ(InputTypeName(e.GetInputType()));
    if (e.kind == ElemeKind::TextInput && !inputType.empty())
        writer_->GetAttrExpr(list, L"type", L"\"" + inputType + L"\"");
    else if (e.kind == ElemeKind::Checkbox)
        writer_->GetAttrExpr(list, L"type", L"\"checkbox\"");
    else if (e.kind == ElemeKind::Radio)
        writer_->GetAttrExpr(list, L"type", L"\"radio\"");
    else if (e.kind == ElemeKind::Button && e.GetInputType() == 8)
        writer_->GetAttrExpr(list, L"type", L"\"reset\"");
    else if (e.kind == ElemeKind::Button && e.GetInputType() == 10)
        writer_->GetAttrExpr(list, L"type", L"\"submit\"");
    const bool valueKind = e.kind == ElemeKind::TextInput || e.kind == ElemeKind::Checkbox || e.kind == ElemeKind::Radio;
    // The value is quoted whole and never split, so an "@" typed into it stays a plain character.
    if (valueKind && !e.GetText().empty())
        writer_->GetAttrExpr(list, L"value", writer_->QuoteString(e.GetText()));
    for (const auto& [name, value] : e.attributes) {
        std::wstring v = IsSameTextNoCase(name, L"href") ? ResolveHref(value) : value;
        // The value is put between double quotes below, where an inner one would end the literal
        // early: say "hi" becomes say 'hi'.
        ReplaceAll(v, L"\"", L"'");
        std::wstring expr;
        if (v.find(L'@') == std::wstring::npos)
            expr = writer_->GetParamPrefix() + L"\"" + v + L"\"";
        else
            ResolvePlaceholders(v, expr, false, 0);
        writer_->GetAttrExpr(list, name, expr);
    }
    return TrimChars(list, L",");
}

// Returns true once it has written something; on false html is untouched.
bool CHtmlWrite::WriteTextTemplate(const CElemeBaseAttrModel& e, std::wstring& html)
{
    std::wstring t = e.dataTextTemplate;
    if (t.empty())
        return false;
    const CProjectModel* project = SiteServices().GetCurrentProject();
    if (project && project->kind != 0) {
        ReplaceAll(t, L"\r\n", L"<br />");
        ResolvePlaceholders(t, html, true, 1);
        return true;
    }
    if (e.calls) {
        if (e.calls->textValue.empty())
            return false;
        html += L"@{" + e.calls->textValue + L"}";
        return true;
    }
    // With neither a project kind nor calls, the template goes out as stored, "@name" references
    // and line feeds included.
    html += t;
    return true;
}
