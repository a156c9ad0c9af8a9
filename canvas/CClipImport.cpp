/*
 * Copy clones the selected elements into a shared list on the clipboard; Paste tries that list,
 * then text, files and a bitmap until one of them succeeds. Copied elements go through
 * PasteElements, which picks a container and a place, inserts and selects the clones, records the
 * undo entry, then renews row ids and relays out. PasteText either rewrites a lone text holder or
 * has CreateTextElement add a new element. Both paths read the old selection's bounds before
 * clearing it, because that area is repainted too.
 */
#include "canvas/CClipImport.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <vector>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CTextLine.h"
#include "canvas/draw/CTextSize.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CElemeLayoutCalc.h"
#include "model/NotifyIds.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/Clipboard.h"
#include "platform/os/WinConstants.h"
#include "store/CProjectModel.h"

namespace {

constexpr int kTextAlignLeft = 1;

// Hub 3 and the create actions take the pasted elements as one list.
std::vector<CElemeBaseAttrModel*> AsVector(const CElementList& list)
{
    return {list.begin(), list.end()};
}

// The selected element, or the nearest one above it, that may hold every
// pasted element.
CElemeBaseAttrModel* PasteTarget(CElemeBaseAttrModel* selected, const CElementList& list)
{
    CElemeBaseAttrModel* target = selected;
    const auto takesAll = [&list](const CElemeBaseAttrModel& holder) {
        return std::all_of(list.begin(), list.end(),
            [&holder](const CElemeBaseAttrModel* element) { return holder.TakesIn(*element); });
    };
    // Ends null when nothing is selected or no ancestor takes the complete list; PasteElements
    // then uses the page's top level.
    while (target && (!target->CanHoldChildren(true) || !takesAll(*target)))
        target = target->parent;
    return target;
}

CIntRect BoundsOf(const CElementList& list)
{
    // Inverted limits let the first element set all four sides: (10,20)-(50,40) with
    // (30,5)-(90,25) gives (10,5)-(90,40). An empty list would return them unchanged, so
    // PasteElements leaves before calling this.
    CIntRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const CElemeBaseAttrModel* element : list) {
        box.left = std::min(box.left, element->GetLeft());
        box.top = std::min(box.top, element->GetTop());
        box.right = std::max(box.right, element->GetRight());
        box.bottom = std::max(box.bottom, element->GetBottom());
    }
    return box;
}

}

CClipImport::CopyList::~CopyList()
{
    // The list holds raw pointers, so the elements are freed here, when the last holder of the
    // shared list lets go.
    DeleteElementList(&elements, false);
}

CClipImport::CClipImport(CPageView* view) : view_(view) {}

// ---- Copy ----

bool CClipImport::Copy()
{
    if (!view_ || !view_->GetSelection().HasSelection())
        return false;
    auto list = std::make_shared<CopyList>();
    CopyElements(list->elements, view_->GetSelection().GetList());
    // Only the last copy stays alive.
    os::Clipboard::Empty();
    return os::Clipboard::SetObject<CopyList>(os::Clipboard::RegisterFormat(kFormatName), std::move(list));
}

void CClipImport::CopyElements(CElementList& target, const CElementList& source)
{
    for (CElemeBaseAttrModel* element : source) {
        element->SyncFromDrawObject();
        auto copy = std::make_unique<CElemeBaseAttrModel>();
        CopyElementAttrs(copy.get(), element, true);
        copy->elementId = NewGuidId();
        copy->drawObject.reset();
        // A template instance's content is its template's.
        if (element->kind != ElemeKind::Template) {
            CopyElements(copy->children, element->children);
            // The recursive call does not know the parent of its copies, so they are linked here;
            // top-level copies get their parent when pasted.
            for (CElemeBaseAttrModel* child : copy->children) {
                child->parent = copy.get();
                child->parentId = copy->elementId;
            }
        }
        target.push_back(copy.release());
    }
}

// ---- Paste ----

bool CClipImport::CanPaste()
{
    return os::Clipboard::GetObject<CopyList>(os::Clipboard::RegisterFormat(kFormatName)) != nullptr ||
           os::Clipboard::GetText().has_value() || os::Clipboard::IsFormatAvailable(os::CF_DIB);
}

bool CClipImport::Paste()
{
    if (!view_)
        return false;
    // A step that pastes nothing returns false and lets the next one try; empty text thus falls
    // through to the files.
    if (PastePrivate())
        return true;
    // The text comes from the Unicode text: nothing is lost to a code page.
    if (const std::optional<std::wstring> text = os::Clipboard::GetText(); text && PasteText(*text))
        return true;
    return PasteFiles() || PasteDib();
}

bool CClipImport::PastePrivate()
{
    const auto list = os::Clipboard::GetObject<CopyList>(os::Clipboard::RegisterFormat(kFormatName));
    if (!list || list->elements.empty())
        return false;
    // PasteElements wants a list it may change, so it gets a separate list. The elements stay with
    // the clipboard and can be pasted again.
    CElementList source = list->elements;
    PasteElements(source, true);
    return true;
}

bool CClipImport::PasteFiles()
{
    const std::vector<std::wstring> files = os::Clipboard::GetFiles();
    bool any = false;
    // The import stands left of the || so that files after a successful one are still imported.
    for (const std::wstring& file : files)
        any = ImportImageFile(file, true) || any;
    return any;
}

bool CClipImport::PasteDib()
{
    const std::optional<std::string> block = os::Clipboard::GetData(os::CF_DIB);
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    if (!block || !project)
        return false;
    const std::wstring path = project->folder + L"\\HTML\\images\\" + NewGuidId() + L".jpg";
    EnsureParentFolder(path);
    // The file already lies in the project's images folder, so the import is told not to copy it.
    return SaveDibAsJpeg(*block, path) && ImportImageFile(path, false);
}

void CClipImport::PasteElements(CElementList& list, bool copyElements)
{
    if (list.empty())
        return;
    CPageSelection& selection = view_->GetSelection();
    CElemeBaseAttrModel* target = PasteTarget(selection.GetFirst(), list);
    CIntRect repaint = selection.GetBounds();

    CElementList& destination = target ? target->children : view_->GetElements();
    int originX = target ? target->GetContentLeft() : 0;
    int originY = target ? target->GetContentTop() : 0;
    CIntRect box = BoundsOf(list);
    if (!destination.empty()) {
        const CElemeBaseAttrModel* last = destination.back();
        const CElemeBaseAttrModel* container = destination.front()->parent;
        const int limit = container ? container->GetContentRight() : view_->GetPageData().width;
        // The group goes beside the last element if it fits, else below it. With last ending at
        // 300 and a limit of 800, a box 200 wide starts at x = 300; one 500 wide is not less than
        // 500 and starts at last's left and bottom.
        if (box.right - box.left < limit - last->GetRight()) {
            originX = last->GetRight();
            originY = last->GetTop();
        } else {
            originX = last->GetLeft();
            originY = last->GetBottom();
        }
    }
    // Copies keep their places within the group, whose corner lands on the origin: lefts 40 and
    // 100 with originX 300 become 300 and 360. Moved elements count from 0 instead and become 340
    // and 400. The reset comes after the fit test, which needs the real box.
    if (!copyElements) {
        box.left = 0;
        box.top = 0;
    }

    CElemeLayoutCalc calc(view_);
    // From here on the selection gathers the pasted elements and serves as their list for undo,
    // row ids and relayout.
    selection.Clear(false);
    for (CElemeBaseAttrModel* source : list) {
        CElemeBaseAttrModel* element = source;
        if (copyElements) {
            element = new CElemeBaseAttrModel();
            CopyElementAttrs(element, source, true);
        }
        element->offsetInParent = {0.0f, 0.0f};
        element->elementId = NewGuidId();
        const int left = originX + (source->GetLeft() - box.left);
        const int top = originY + (source->GetTop() - box.top);
        element->SetRect(left, top, left + source->GetWidth(), top + source->GetHeight());
        element->parent = target;
        element->parentId = target ? target->elementId : std::wstring();
        view_->GetDrawObject(*element);
        element->UpdateOffsetInParent();
        // A positioned copy stands where it is pasted, not on its source.
        element->SyncPositionBlock(false, true);
        element->InsertIntoList(&destination);
        // The copy needs its final rectangle first, because CloneChildren places children relative
        // to it. Moved elements bring their own children.
        if (copyElements && !source->children.empty())
            CloneChildren(*element, source->children);
        CanvasServices().Notify<kNotifyElementCreated>(element);
        selection.Add(element, true);
        calc.QueueRelayout(element, false, 0);
    }
    // Moved elements now belong to the page.
    if (!copyElements)
        list.clear();

    std::vector<CElemeBaseAttrModel*> pasted = AsVector(selection.GetList());
    CanvasServices().Notify<kNotifyElementsInserted>(&pasted);
    if (selection.GetCount() == 1)
        view_->GetHistory().AddCreate(selection.GetFirst());
    else
        view_->GetHistory().AddCreateMore(selection.GetList());
    if (view_->SupportsPartialRedraw())
        repaint = UnionRects(repaint, selection.GetBounds());
    RenewRowIds(selection.GetList());
    // A copy keeps its source's margins and row until the flow of the list
    // it joined takes them from where the copy is shown.
    for (CElemeBaseAttrModel* element : selection.GetList())
        if (!element->IsPositioned())
            CElementTreeOps(view_).RelayoutElement(*element);
    view_->contentChanged = 1;
    view_->SetModifiedRect(repaint, true);
}

void CClipImport::CloneChildren(CElemeBaseAttrModel& parentCopy, const CElementList& sourceChildren)
{
    for (const CElemeBaseAttrModel* child : sourceChildren) {
        auto* copy = new CElemeBaseAttrModel();
        CopyElementAttrs(copy, child, true);
        copy->elementId = NewGuidId();
        copy->parent = &parentCopy;
        copy->parentId = parentCopy.elementId;
        // Places the child by its offset, not its old page position: a parent copy at (300,100)
        // and an offset of (12.7,8.0) give (312,108), the cast dropping the fraction.
        const int left = parentCopy.GetLeft() + int(child->offsetInParent.x);
        const int top = parentCopy.GetTop() + int(child->offsetInParent.y);
        copy->SetRect(left, top, left + child->GetWidth(), top + child->GetHeight());
        parentCopy.children.push_back(copy);
        // Runs after SetRect, as grandchildren are placed from this copy's corner.
        CloneChildren(*copy, child->children);
    }
}

void CClipImport::RenewRowIds(const CElementList& elements)
{
    // Starts at the children; a pasted element's own row is left to the relayout.
    for (CElemeBaseAttrModel* element : elements)
        RenewChildRowIds(*element);
}

void CClipImport::RenewChildRowIds(CElemeBaseAttrModel& parent)
{
    // Children that shared a row before the paste share a new one after it,
    // and it stands as their source row did: holding more than one box (so
    // the page wraps it as a row of its own), and ending at the same box.
    std::map<std::wstring, std::wstring> renamed;
    CElemeLayoutCalc rows(view_);
    for (CElemeBaseAttrModel* child : parent.children) {
        const std::wstring source = child->rowId;
        // added is true for the first child of a row, which makes the new id; the rest join it.
        // Rows A, A, B become N1, N1, N2. The map covers one parent, so equal ids under different
        // parents get different new rows.
        auto [it, added] = renamed.try_emplace(source);
        if (added) {
            // Looked up while the child still bears its source id. Without an entry the siblings
            // are counted, and none of this row has been renamed yet: for A, A, B that is 2 > 1,
            // true, for A and 1 > 1, false, for B.
            const CRowIdEntry* sourceRow = rows.FindRow(*child);
            const std::int32_t multiMember = sourceRow ? sourceRow->multiMember
                : std::count_if(parent.children.begin(), parent.children.end(),
                      [&](const CElemeBaseAttrModel* sibling) { return sibling->rowId == source; }) > 1;
            it->second = NewGuidId();
            child->rowId = it->second;
            rows.RegisterRowId(*child);
            if (CRowIdEntry* row = rows.FindRow(*child))
                row->multiMember = multiMember;
        } else {
            rows.AttachToRowId(*child, it->second);
        }
        // Each child overwrites this, so the last one of the row in list order remains.
        if (CRowIdEntry* row = rows.FindRow(*child))
            row->lastElement = child->GetId();
        RenewChildRowIds(*child);
    }
}

// ---- Text ----

bool CClipImport::PasteText(const std::wstring& text)
{
    if (!view_ || text.empty())
        return false;
    CPageSelection& selection = view_->GetSelection();
    CElemeBaseAttrModel* single = selection.GetCount() == 1 ? selection.GetFirst() : nullptr;
    if (single && IsTextHolderKind(single->kind) && single->children.empty()) {
        // Recorded before the text changes, so that undo can get at the old value.
        view_->GetHistory().AddChangeDataValue(single, 1);
        if (CPageDraw* draw = CPageDraw::Of(single->GetDrawObject()))
            draw->SetText(text);
        else
            single->SetText(text);
        view_->SetModifiedRect(selection.GetBounds(), true);
        return true;
    }
    const CIntRect repaint = selection.GetBounds();
    // Otherwise a lone element becomes the parent of the new text element, and its rectangle sets
    // the wrapping width.
    if (single) {
        selection.Clear(false);
        CreateTextElement(text, single->children, single, single->GetRect(), repaint);
        return true;
    }
    if (selection.HasSelection())
        selection.Clear(false);
    CWorkView* canvas = view_->GetWorkView();
    // The page rectangle is shifted to start at 0,0: (20,10)-(1020,710) becomes (0,0)-(1000,700).
    // Without a canvas the width comes from the page data and the height is 0.
    const CIntRect page = canvas ? canvas->GetPageRect() : CIntRect{0, 0, view_->GetPageData().width, 0};
    CreateTextElement(text, view_->GetElements(), nullptr, {0, 0, page.right - page.left, page.bottom - page.top},
                      repaint);
    return true;
}

void CClipImport::CreateTextElement(const std::wstring& text, CElementList& destination, CElemeBaseAttrModel* owner,
                                    const CIntRect& rect, CIntRect repaint)
{
    std::wstring content = text;
    // Done before measuring, so the size fits the text that is stored.
    ReplaceAll(content, L"\t", L"    ");
    CWorkView* canvas = view_->GetWorkView();
    CFontStyle font = canvas ? canvas->GetPageFont() : CFontStyle();
    if (owner && owner->GetDrawObject())
        owner->GetDrawObject()->CopyFontTo(font);
    CFontStyle pageFont = canvas ? canvas->GetPageFont() : CFontStyle();
    // This size stands if the view has no draw back-end: full width, zero height.
    CTextSize size{rect.right - rect.left, 0};
    if (BaseDraw* draw = view_->GetDraw()) {
        std::vector<CTextLine> lines;
        int lineHeight = 0;
        const std::wstring key = std::to_wstring(font.size) + font.family;
        size = draw->MeasureWrappedText(lines, content, key, rect.right - rect.left, &pageFont, lineHeight,
                                        kTextAlignLeft);
    }
    auto* element = new CElemeBaseAttrModel();
    element->kind = ElemeKind::Div;
    element->elementId = NewGuidId();
    element->page = &view_->GetPageData();
    // The width stops at the right edge: left 0, measured 1200 and right 1000 give 1000. The
    // height follows the text and may pass the bottom.
    element->SetRect(rect.left, rect.top, std::min(rect.left + size.width, rect.right), rect.top + size.height);
    element->SetText(content);
    element->parent = owner;
    element->parentId = owner ? owner->elementId : std::wstring();
    destination.push_back(element);
    CanvasServices().Notify<kNotifyElementCreated>(element);
    view_->GetDrawObject(*element);
    element->ResetLocalRect();
    view_->GetSelection().Add(element, false);
    view_->GetHistory().AddCreate(element);
    // PasteText cleared the selection, so its bounds are now the new element's; repaint adds the
    // area of the old one.
    view_->SetModifiedRect(UnionRects(repaint, view_->GetSelection().GetBounds()), true);
}
