/*
 * Turns a list of page elements into HTML and gathers the style rules, scripts and event bindings
 * that go with it in a shared entry. WriteElements walks the list row by row; WriteElement writes
 * one box and hands its children to a new writer that shares the entry, the class table and the
 * language writer, so the nested lists add to the same output. The language writer supplies the
 * server-side expressions. Settings must be made before WriteElements runs, because they are read
 * while the markup is built.
 */
#include "generate/CHtmlWrite.h"

#include "generate/CSiteServices.h"
#include "generate/CStyleWrite.h"
#include "generate/CodeTextUtils.h"
#include "generate/ElementOutputFields.h"
#include "generate/SiteLinks.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeItemLink.h"
#include "model/CFunCallRecord.h"
#include "model/CRowIdEntry.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"

#include <algorithm>

namespace {

const wchar_t kMissingRowText[] = L"无法找到对应的ROWID";
const wchar_t kRowWrapperClass[] = L"__tmpc";
const wchar_t kAttrStart[] = L"@--__ATTRSTART__";
const wchar_t kAttrEnd[] = L"__ATTREND--@";

bool NeedsCloseTag(const CElemeBaseAttrModel& e)
{
    // HTML has no self-closing form for these two, so they get an end tag even when
    // CanHoldChildren says no.
    return e.kind == ElemeKind::TextArea || e.kind == ElemeKind::Select;
}

// The kinds the writer knows; any other code comes from a damaged or newer
// page file.
bool IsWritableKind(std::int32_t kind)
{
    return kind >= ElemeKind::Image && kind <= ElemeKind::Form;
}

// The name the user knows the element by.
std::wstring ElementName(const CElemeBaseAttrModel& e)
{
    if (!e.layerName.empty())
        return e.layerName;
    return e.serialName.empty() ? e.GetId() : e.serialName;
}

// The attributes that address a page: a link's target and a form's.
bool IsPageLinkName(const std::wstring& name)
{
    return IsSameTextNoCase(name, L"href") || IsSameTextNoCase(name, L"action");
}

}

// Works line by line: a tab becomes four blanks, a carriage return is dropped and a line feed
// becomes a line break. Empty text still makes one pass and gives an empty string; text that ends
// in a line feed ends in a line break.
std::wstring CHtmlWrite::TextToHtml(const std::wstring& text)
{
    std::wstring out;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find(L'\n', lineStart);
        const bool last = lineEnd == std::wstring::npos;
        if (last)
            lineEnd = text.size();
        std::wstring line;
        for (std::size_t i = lineStart; i < lineEnd; ++i) {
            if (text[i] == L'\t')
                line += L"    ";
            else if (text[i] != L'\r')
                line += text[i];
        }
        // A blank between two words stays a blank, so the browser may break
        // there; the blanks a browser would fold away are kept as no-break
        // spaces.
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] != L' ') {
                CodeTextUtils::AppendHtmlEscaped(line[i++], out, false);
                continue;
            }
            std::size_t end = i;
            while (end < line.size() && line[end] == L' ')
                ++end;
            // Three blanks between two words give two no-break spaces and then one plain blank; a
            // run at the start or end of a line becomes no-break spaces throughout.
            const bool between = i > 0 && end < line.size();
            for (std::size_t k = i; k < end; ++k)
                out += between && k + 1 == end ? L" " : L"&nbsp;";
            i = end;
        }
        if (last)
            break;
        out += L"<br />";
        lineStart = lineEnd + 1;
    }
    return out;
}

CHtmlWrite::CHtmlWrite(CCssClassTable* classMap, TemplateCacheEntry* entry, CLanBaseWrite* writer)
    : classMap_(classMap), entry_(entry), writer_(writer)
{
    const CProjectModel* project = SiteServices().GetCurrentProject();
    // Without a current project the language is 0, under which WriteAttributes leaves placeholders
    // as they are.
    serverLanguage_ = project ? GetServerLangOfProjectKind(project->kind) : 0;
    formatted_ = SiteServices().GetConfig().compactHtml != 0;
    // The markup is joined the same way in both modes; an empty newline and an empty indent are
    // what make it run together.
    newline_ = formatted_ ? L"\r\n" : L"";
}

void CHtmlWrite::SetTemplatePlaceholders(const std::wstring& classPlaceholder, const std::wstring& idPlaceholder)
{
    classPlaceholder_ = classPlaceholder;
    idPlaceholder_ = idPlaceholder;
}

void CHtmlWrite::SetIndent(const std::wstring& parentIndent)
{
    if (formatted_)
        indent_ = parentIndent + L"\t";
}

// Each element goes through BeginRow, its events, its markup and EndRow, in that order. The nth
// index and the event class are thus already set on the element when its markup is written.
std::wstring CHtmlWrite::WriteElements(const CElementList& elements)
{
    std::wstring html;
    RowState state;
    state.listCount = static_cast<int>(elements.size());
    state.savedParentSelector = parentSelector_;
    for (CElemeBaseAttrModel* e : elements) {
        // Ends the walk instead of skipping one element: whatever follows the first preview copy
        // is not written either.
        if (IsPreviewCopy(*e))
            break;
        if (IsDesignOnly(*e) || !IsOutputElement(*e))
            continue;
        if (!IsWritableKind(e->kind) || !CStyleWrite::HasWritableStyle(*e)) {
            // The rest of the page is written; the caller names what is missing.
            entry_->leftOut.push_back(ElementName(*e));
            continue;
        }
        BeginRow(*e, state, html);
        if (!state.row)
            return html;
        SetNthIndex(*e, state.nthIndex);
        WriteElementEvents(*e);
        entry_->elements.emplace(e->GetId(), e);
        // Depends on the floats already placed on the line, so it is worked out before this
        // element is added to them below.
        const CBoxSides margins = state.floats.WrittenMargins(*e);
        std::wstring text = e->kind == ElemeKind::Template ? WriteTemplateInstance(*e)
                                                           : WriteElement(*e, state.floatRightCount, &margins);
        // WriteTemplateInstance is not given the adjusted margins, so for a template the edges
        // move by the stored ones.
        state.floats.Add(*e, e->kind == ElemeKind::Template ? e->margins : margins);
        if (e->arrangement == Arrangement::FloatRight) {
            ++state.floatRightCount;
            // The insert position stays put during a run of right floats, so A, B, C in the list
            // are written C, B, A. A browser puts the first float furthest right, which shows them
            // as A, B, C from left to right.
            html.insert(state.insertPos, text);
        } else {
            html += text;
            state.insertPos = html.size();
        }
        EndRow(*e, state, html);
    }
    // A wrapped row that is still open when the list ends is closed here, so
    // the markup stays balanced.
    if (state.wrapped && !state.startOfRow)
        CloseWrapper(state, html);
    return html;
}

// Finds the element's row, closes a wrapper another row left open and decides whether this row
// needs one of its own. It also keeps the two counters from which the nth-child positions are
// taken.
void CHtmlWrite::BeginRow(const CElemeBaseAttrModel& e, RowState& state, std::wstring& html)
{
    const CRowIdEntry* row = nullptr;
    if (entry_->rowMap) {
        auto found = entry_->rowMap->find(e.rowId);
        if (found != entry_->rowMap->end())
            row = &found->second;
    }
    if (!row && e.IsPositioned()) {
        // Out of the flow, a positioned element needs no row: it stands as a
        // row of its own.
        static const CRowIdEntry kLoneRow;
        // Static, so lone positioned elements share one address: several in succession count as
        // the same row, and the floats are not restarted between them.
        row = &kLoneRow;
    }
    if (!row) {
        SiteServices().ShowAlert(kMissingRowText, os::kPromptOk);
        return;
    }
    // The next row begins while a wrapped one is open.
    if (state.wrapped && !state.startOfRow && row != state.row)
        CloseWrapper(state, html);
    // Rows are told apart by the address of their entry, so this test has to come before state.row
    // is replaced. Only a new row puts the float edges back to the parent's content edge, or to 0
    // without a parent.
    if (row != state.row)
        state.floats.Restart(e.parent ? e.parent->GetContentLeft() : 0);
    state.row = row;
    // Inside a button the base stylesheet stacks the boxes from the top as
    // grid items, which do not float: a row keeps its wrapper there even
    // when it holds the whole list.
    const bool inButton = e.parent && e.parent->kind == ElemeKind::Button;
    // A row flagged multi-member that holds two boxes goes without a wrapper in a list of two, but
    // gets one in a list of three. The list's size counts elements that are not written as well.
    const bool wholeList = static_cast<int>(row->members.size()) == state.listCount && !inButton;
    // A table's rows and cells stand in the table's own lines.
    state.wrapped = row->multiMember != 0 && !wholeList && !IsTablePart(e) ? 1 : 0;
    if (state.wrapped && state.startOfRow) {
        ++state.rowCounter;
        // The row's first box is the wrapper's first child, so its position starts over at 1;
        // rowCounter has just counted the wrapper itself.
        state.nthIndex = 1;
        state.startOfRow = 0;
        html += indent_ + L"<div class=\"" + kRowWrapperClass + L"\">" + newline_;
        state.insertPos = html.size();
        // The row's boxes are the wrapper's children, and their selectors say so.
        parentSelector_ = (state.savedParentSelector.empty() ? std::wstring() : state.savedParentSelector + L">")
            + L"." + kRowWrapperClass + L":nth-child(" + std::to_wstring(state.rowCounter) + L")";
        return;
    }
    if (row->multiMember == 0)
        ++state.rowCounter;
    // From 0, a single box, a wrapped row of two and another single box bring rowCounter to 1, 2
    // and 3. The nth index is 1 for the first box, 1 and 2 inside the wrapper, then 3 for the
    // last, because CloseWrapper sets it back to 2 before it is raised here.
    ++state.nthIndex;
}

void CHtmlWrite::EndRow(const CElemeBaseAttrModel& e, RowState& state, std::wstring& html)
{
    // When the row's last element was left out of the output this test does not hold; the next
    // row, or the end of the list, then closes the wrapper.
    if (state.wrapped && !state.startOfRow && e.GetId() == state.row->lastElement)
        CloseWrapper(state, html);
}

void CHtmlWrite::CloseWrapper(RowState& state, std::wstring& html)
{
    state.startOfRow = 1;
    html += indent_ + L"</div>" + newline_;
    state.insertPos = html.size();
    // Without this, later boxes of the list would get selectors that place them inside the wrapper
    // just closed.
    parentSelector_ = state.savedParentSelector;
    state.floatRightCount = 0;
    state.nthIndex = state.rowCounter;
}

// Builds the start tag, the content and the end tag, and adds the element's style rules to the
// entry on the way. In a bound control's tag a GetControlAttr call stands in place of the fixed
// attributes, which go through BuildControlAttributes into the block in front of the tag.
std::wstring CHtmlWrite::WriteElement(CElemeBaseAttrModel& e, int floatRightCount, const CBoxSides* margins)
{
    const std::wstring tag = LowerCaseAZ(e.GetTagName());
    std::wstring html = indent_ + L"<" + tag;

    CStyleWrite style;
    style.classPlaceholder = classPlaceholder_;
    style.idPlaceholder = idPlaceholder_;
    style.classPrefix = classPrefix_;
    style.parentSelector = parentSelector_;
    style.specialPage = specialPage_;
    style.floatRightCount = floatRightCount;
    style.margins = margins;
    style.rowMap = entry_->rowMap;
    style.pageFont = pageFont_;
    style.kindFonts = kindFonts_;
    std::wstring rule, attrText, selector, classList, extra;
    style.WriteRule(e, rule, attrText, selector, classList, extra);
    WriteStateRules(e, selector);

    const bool bound = IsBoundControl(e);
    // Stays -1 when no row variable is set; inside a list loop the index expression is built from
    // that variable.
    std::wstring rowIndex = L"-1";
    if (bound) {
        const std::wstring& control = e.itemLink->text;
        if (!rowVariable_.empty()) {
            rowIndex.clear();
            writer_->GetRowIndexExpr(rowIndex, rowVariable_);
        }
        html += writer_->GetPageCallExpr(L"GetControlAttr", control, rowIndex);
        const std::wstring opening = writer_->BeginControlIf(control, rowIndex, BuildControlAttributes(e, classList));
        writer_->SetHasBoundControls(1);
        // Goes in front of the tag begun above, and EndControlIf follows the end tag, so the
        // condition encloses the whole element.
        html = opening + html;
    } else {
        if (attrText.find(L'@') != std::wstring::npos) {
            std::wstring resolved;
            ResolvePlaceholders(attrText, resolved, false, 1);
            attrText = resolved;
        }
        html += attrText;
        const std::wstring attrs = WriteAttributes(e);
        // A template root always marks its attribute block, so that an
        // instance's own attributes have a place even when the root has none.
        if (pageKind_ == 1 && !e.parent)
            html += kAttrStart + attrs + kAttrEnd;
        else
            html += attrs;
    }
    if (!rule.empty())
        entry_->cs += rule;
    // Boxes in one face share one face rule, as boxes share keyframes.
    if (entry_->cs.find(extra) == std::wstring::npos)
        entry_->cs += extra;

    if (!e.CanHoldChildren(false) && !NeedsCloseTag(e)) {
        html += L" />" + newline_;
    } else {
        html += L">" + newline_;
        bool loopOpen = false;
        if (e.dataBinding) {
            writer_->AddUsedKey(&e);
            if (e.dataBinding->mode == BindingMode::List) {
                // Opened after the start tag and closed before the end tag: the element is written
                // once and its content repeats.
                writer_->BeginListLoop(&e, html);
                loopOpen = true;
            }
        }
        // One of three contents is written: a marker for a master container, the element's text,
        // or its children. An element with text of its own therefore does not write its children.
        if (e.masterContainer != 0) {
            html += (formatted_ ? L"\t" + indent_ : std::wstring()) + L"<!--{" + e.GetId() + L"}-->" + newline_;
            if (containerMap_)
                containerMap_->emplace(e.GetId(), &e);
        } else if (!e.GetText().empty() || (e.children.empty() && !e.dataTextTemplate.empty())) {
            // A data text typed in the object pane stands for the element's
            // text whether or not the canvas has shown its data yet.
            if (bound && HasBoundText(e))
                html += writer_->GetPageCallExpr(L"GetControlText", e.itemLink->text, rowIndex);
            else if (e.textPlaceholder)
                html += L"<!--{" + e.GetId() + L"Text}-->";
            else if (!WriteTextTemplate(e, html))
                html += TextToHtml(e.GetText());
            html += newline_;
        } else {
            CHtmlWrite child(classMap_, entry_, writer_);
            child.SetPageKind(pageKind_);
            // Taken from style after WriteRule has run, so a change made there reaches the
            // children. It has to be set before WriteElements, which saves it at the start to
            // restore it after each wrapper.
            child.SetParentSelector(style.parentSelector);
            child.SetContainerMap(containerMap_);
            child.SetSpecialPage(specialPage_);
            child.SetTextFonts(pageFont_, kindFonts_);
            child.SetIndent(indent_);
            if (e.dataBinding && e.dataBinding->mode == BindingMode::List) {
                // The id ab12cd34ef56 gives the row variable AB12CD34EF. Elements without a list
                // binding pass on the variable they were given, so a bound control uses the one of
                // the nearest list around it.
                std::wstring shortId = e.GetId().substr(0, 10);
                for (wchar_t& ch : shortId)
                    ch = static_cast<wchar_t>(towupper(ch));
                child.SetRowVariable(shortId);
            } else {
                child.SetRowVariable(rowVariable_);
            }
            PreparePlaceholderContexts(e, child);
            html += child.WriteElements(e.children);
        }
        if (loopOpen)
            writer_->EndListLoop(e.dataBinding.get(), html);
        html += indent_ + L"</" + tag + L">" + newline_;
    }
    if (bound)
        writer_->EndControlIf(html);
    return html;
}

std::wstring CHtmlWrite::WriteAttributes(const CElemeBaseAttrModel& e)
{
    std::wstring attrs;
    WriteImageSource(e, attrs);
    WriteInputAttributes(e, attrs);
    bool srcWritten = false;
    WriteBoundImageSource(e, attrs, srcWritten);
    bool hasAlt = false;
    for (const auto& [name, value] : e.attributes) {
        // The bound source replaces the stored one; a tag must not carry the same attribute twice.
        if (srcWritten && e.kind == ElemeKind::Image && IsSameTextNoCase(name, L"src"))
            continue;
        hasAlt = hasAlt || IsSameTextNoCase(TrimText(name), L"alt");
        // Comes before the placeholders are resolved, so that the @id ResolveHref may append is
        // resolved with the rest.
        std::wstring v = IsPageLinkName(name) ? ResolveHref(value) : value;
        if (serverLanguage_ != 0) {
            std::wstring resolved;
            ResolvePlaceholders(v, resolved, false, 1);
            v = resolved;
        }
        attrs += name + L"=\"" + v + L"\" ";
    }
    // An image needs a text alternative; without one of the designer's it
    // is marked as decoration.
    if (e.kind == ElemeKind::Image && !hasAlt)
        attrs += L"alt=\"\" ";
    if (attrs.empty())
        return {};
    // Each attribute ends in a blank. The last blank is dropped and one is put in front, so the
    // result can follow the tag name directly, and no attributes leave no stray blank.
    if (attrs.back() == L' ')
        attrs.pop_back();
    return L" " + attrs;
}

void CHtmlWrite::WriteImageSource(const CElemeBaseAttrModel& e, std::wstring& attrs)
{
    // Only an image with neither calls nor an image data template gets its source here.
    if (e.kind != ElemeKind::Image || e.calls || !e.imageDataTemplate.empty())
        return;
    const std::wstring root = writer_->GetRootPathExpr(1);
    // An image without a picture shows the default one and returns before SetUsesImages, so it
    // does not count as a use of the project's images.
    if (!e.imageAttr) {
        attrs += L"src=\"" + root + L"/" + sitelinks::DefaultImage() + L"\" ";
        return;
    }
    writer_->SetUsesImages();
    const CProjectModel* project = SiteServices().GetCurrentProject();
    // The path is fixed now when there is no project, its kind is 0 or the flag is clear;
    // otherwise the language writer supplies an expression for it.
    if (!project || project->kind == 0 || !e.imageAttr->flag)
        attrs += L"src=\"" + root + L"/" + sitelinks::SiteFile(e.imageAttr->path) + L"\" ";
    else
        attrs += L"src=\"" + root + writer_->GetImagePathExpr(e.imageAttr->path, 1) + L"\" ";
}

void CHtmlWrite::WriteInputAttributes(const CElemeBaseAttrModel& e, std::wstring& attrs)
{
    switch (e.kind) {
    case ElemeKind::TextInput:
        // An input of a type without a name is a text field; an empty type
        // attribute is invalid.
        if (const std::wstring type = LowerCaseAZ(InputTypeName(e.GetInputType())); !type.empty())
            attrs += L"type=\"" + type + L"\" ";
        break;
    case ElemeKind::Checkbox:
        attrs += L"type=\"checkbox\" ";
        break;
    case ElemeKind::Radio:
        attrs += L"type=\"radio\" ";
        break;
    case ElemeKind::Button:
        if (e.GetInputType() == 8)
            attrs += L"type=\"reset\" ";
        else if (e.GetInputType() == 10)
            attrs += L"type=\"submit\" ";
        return;
    default:
        return;
    }
    // Reached by text inputs, checkboxes and radio buttons only; the other kinds have returned
    // above.
    if (!e.GetText().empty())
        attrs += L"value=\"" + CodeTextUtils::AttributeText(e.GetText()) + L"\" ";
}

void CHtmlWrite::WriteBoundImageSource(const CElemeBaseAttrModel& e, std::wstring& attrs, bool& srcWritten)
{
    if (e.imageDataTemplate.empty() || !e.calls)
        return;
    std::wstring src;
    e.calls->AppendImagePlaceholder(src);
    srcWritten = true;
    const std::wstring root = writer_->GetRootPathExpr(1);
    // With no server language the placeholder stays in the address as it is, so onerror puts the
    // default image in its place when that address fails to load.
    if (serverLanguage_ == 0) {
        attrs += L"onerror=\"this.src='" + root + L"/" + sitelinks::DefaultImage() + L"'\" ";
        attrs += L"src=\"" + root + L"/" + src + L"\" ";
        return;
    }
    std::wstring resolved;
    ResolvePlaceholders(src, resolved, false, 1);
    attrs += L"src=\"" + resolved + L"\" ";
}

std::wstring CHtmlWrite::ResolveHref(const std::wstring& value)
{
    // Another site's address may mean something else in another case; a
    // link to a page or file of the project is spelled as the disk spells it.
    if (sitelinks::IsAddressAsTyped(value))
        return value;
    const size_t split = value.find_first_of(L"?#");
    std::wstring path = split == std::wstring::npos ? value : value.substr(0, split);
    std::wstring query = split == std::wstring::npos ? std::wstring() : value.substr(split);
    // The fragment is cut off so that an added id lands in front of it. For item?a=1#top on a
    // detail page the query becomes ?a=1&id=@id and #top follows; with no query it is ?id=@id.
    const size_t hash = query.find(L'#');
    const std::wstring fragment = hash == std::wstring::npos ? std::wstring() : query.substr(hash);
    query = query.substr(0, hash);
    std::wstring extension = L"html";
    if (serverLanguage_ == 1) {
        extension = L"aspx";
        const CProjectModel* project = SiteServices().GetCurrentProject();
        // Both paths are lower-cased and trimmed of separators before the comparison, so a link
        // finds its detail page even when it is typed in another case.
        bool idPage = false;
        if (project)
            for (const std::wstring& detail : project->detailPages)
                idPage = idPage || LowerCaseAZ(TrimPathSeparators(detail)) == LowerCaseAZ(TrimPathSeparators(path));
        if (idPage)
            query = query.empty() ? L"?id=@id" : query + L"&id=@id";
    } else if (serverLanguage_ == 2) {
        extension = L"php";
    }
    return writer_->GetRootPathExpr(1) + L"/" + sitelinks::GeneratedPage(path, extension) + query + fragment;
}

void CHtmlWrite::WriteStateRules(const CElemeBaseAttrModel& e, const std::wstring& selector)
{
    if (e.triggers.events.empty())
        return;
    std::wstring extras;
    for (const auto& [name, state] : e.triggers.events) {
        if (!state)
            continue;
        // The hover state becomes a pseudo-class on the element's own selector; any other name is
        // used as a class name, so active gives a rule for .active. States without a record are
        // passed over.
        entry_->cs += IsSameTextNoCase(name, L"onhover") ? selector + L":hover{" : L"." + name + L"{";
        CStyleWrite style;
        entry_->cs += style.WriteStateStyle(*state, extras) + L"}\r\n";
    }
    // Collected over all states and added last, because they cannot stand inside a rule whose
    // brace is still open.
    entry_->cs += extras;
}

void CHtmlWrite::WriteElementEvents(CElemeBaseAttrModel& e)
{
    if (e.jsEvents.empty())
        return;
    std::wstring id = LowerCaseAZ(e.GetId().substr(0, 8));
    // An id starting AB12CD34 gives _event_ab12cd34. The script finds the element by this class,
    // not by its id.
    SetEventClass(e, L"_event_" + id);
    // Starts one jQuery chain per element; each event adds a bind call to it and the semicolon
    // after the loop ends it. The functions themselves go to the entry's script.
    entry_->enb += L"$('." + GetEventClass(e) + L"')";
    std::wstring functions;
    for (const auto& [trigger, event] : e.jsEvents) {
        WriteEventFunction(event, functions, true);
        functions += L"\r\n";
        entry_->enb += L".bind('" + trigger + L"'," + event.functionName + L")";
    }
    entry_->enb += L";\r\n";
    entry_->js += functions;
}

void CHtmlWrite::WriteEventFunction(const ScriptEventRecord& event, std::wstring& out, bool withName)
{
    // Keeps the order of first use and does not add a file that is already listed, so events can
    // share scripts and stylesheets.
    auto addMissing = [](std::vector<std::wstring>& list, const std::vector<std::wstring>& files) {
        for (const std::wstring& file : files)
            if (std::find(list.begin(), list.end(), file) == list.end())
                list.push_back(file);
    };
    addMissing(entry_->uj, event.scripts);
    addMissing(entry_->uc, event.stylesheets);
    if (!event.globalScript.empty())
        entry_->gs += event.globalScript + L"\r\n";
    out += L"function " + (withName ? event.functionName : std::wstring()) + L"(event){\r\n";
    std::wstring code;
    ResolvePlaceholders(event.script, code, false, 1);
    out += code + L"\r\n}";
}

void CHtmlWrite::WritePageEvent(const ScriptEventRecord* event)
{
    if (!event)
        return;
    std::wstring functions;
    WriteEventFunction(*event, functions, false);
    // The function is written without a name and called on the spot, so a page event runs as soon
    // as the script reaches it and needs no binding.
    entry_->js += L"(" + functions + L")();\r\n";
}
