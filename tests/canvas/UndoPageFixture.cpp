/*
 * Builds a small page with boxes for the undo tests and turns its whole state into a string, so
 * that a state before an action can be compared with the one after its undo. A dump names the
 * layout rows by their order in the element tree, writes the page with the real serializer to a
 * file, reads the bytes back and replaces the row ids in them. Draw positions, outline versions
 * and guide lines are then appended as text. SameBytes compares two dumps and shows the
 * surroundings of the first difference.
 */
#include "UndoPageFixture.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageDraw.h"
#include "model/CElemeOutline.h"
#include "model/helpers/ElementList.h"
#include "platform/os/CodePage.h"
#include "store/CProjectSerializer.h"
#include "store/CRecordFile.h"

namespace undo_page_fixture {

// Shows up to 24 bytes before the position and 40 from it on: for 100 that is bytes 76 to 139.
// Near the start the window begins at 0, since the unsigned subtraction would wrap around.
std::string Printable(const std::string& bytes, std::size_t from)
{
    std::ostringstream out;
    const std::size_t start = from < 24 ? 0 : from - 24;
    for (std::size_t i = start; i < std::min(bytes.size(), from + 40); ++i) {
        // A plain char may be negative and would then print as a long hex number.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F)
            out << bytes[i];
        else
            out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    }
    return out.str();
}

using RowNames = std::map<std::wstring, std::wstring>;

// A positioned element is in no layout row; the row id it may still carry
// from a time in the flow means nothing and is left out of the dump (the
// placement switch keeps it on the element, an undo cannot know it).
class StaleRowIds {
public:
    // Empties the row ids for as long as the object lives and puts them back in its destructor. It
    // keeps plain element pointers, so the elements must not be deleted in the meantime.
    explicit StaleRowIds(const CElementList& elements) { Take(elements); }
    ~StaleRowIds()
    {
        for (auto& [element, rowId] : taken_)
            element->rowId = std::move(rowId);
    }
    StaleRowIds(const StaleRowIds&) = delete;
    StaleRowIds& operator=(const StaleRowIds&) = delete;

private:
    void Take(const CElementList& elements)
    {
        for (CElemeBaseAttrModel* element : elements) {
            if (element->IsPositioned() && !element->rowId.empty())
                taken_.emplace_back(element, std::exchange(element->rowId, std::wstring()));
            // Goes into the children of each element, whether or not its own id was taken.
            Take(element->children);
        }
    }

    std::vector<std::pair<CElemeBaseAttrModel*, std::wstring>> taken_;
};

// A layout row gets a fresh random id whenever the flow puts an element
// into a new row, so an undo that re-inserts an element cannot bring the old
// name back. Rows are compared by what they hold: each id is renamed to a
// numbered placeholder of the same length, in the order the element tree
// first uses it (rows no element uses follow in key order), and the rows are
// written in that order.
// Zero-padded, so that the row map keeps the numbering order.
std::wstring RowPlaceholder(std::size_t number)
{
    std::wstring digits = std::to_wstring(number);
    // Pads to four digits, so 7 gives row0007; a longer number is left as it is, and the size test
    // keeps the subtraction from wrapping.
    return L"row" + std::wstring(digits.size() < 4 ? 4 - digits.size() : 0, L'0') + digits;
}

void NameRowsInTreeOrder(const CElemeBaseAttrModel& element, RowNames& names)
{
    // Several elements can share a row; the first one met, a parent before its children, fixes the
    // number.
    if (!element.IsPositioned() && !element.rowId.empty() && !names.contains(element.rowId)) {
        std::wstring placeholder = RowPlaceholder(names.size() + 1);
        // Brought to the length of the real id so that RenameInBytes can replace it in place. An
        // id needs at least seven characters for the number to stay whole.
        placeholder.resize(element.rowId.size(), L'_');
        names[element.rowId] = placeholder;
    }
    for (const CElemeBaseAttrModel* child : element.children)
        NameRowsInTreeOrder(*child, names);
}

std::wstring Renamed(const RowNames& names, const std::wstring& id)
{
    const auto found = names.find(id);
    return found == names.end() ? id : found->second;
}

CProjectSerializer::RowMap RenameRows(const CProjectSerializer::RowMap& rows, RowNames& names)
{
    // Runs to its end before the copying starts, because names must hold a placeholder for each
    // key by then. The numbers go on after those given out by the element tree.
    for (const auto& [key, row] : rows) {
        if (!names.contains(key))
            names[key] = RowPlaceholder(names.size() + 1) + L"_unused";
    }
    CProjectSerializer::RowMap renamed;
    for (const auto& [key, row] : rows) {
        CRowIdEntry copy = row;
        // The id inside the entry is renamed as well as the key. An id without a placeholder stays
        // as it is.
        copy.rowId = Renamed(names, row.rowId);
        // Whether the row's rectangle is refreshed at its next lookup is a
        // cache mark, not page content: the layout sets it on every change.
        copy.dirty = 0;
        renamed[Renamed(names, key)] = copy;
    }
    return renamed;
}

// The elements' records were written with the real ids.
void RenameInBytes(std::string& bytes, const RowNames& names)
{
    for (const auto& [id, placeholder] : names) {
        const std::string from = os::ToUtf8(id);
        const std::string to = os::ToUtf8(placeholder);
        // Only a replacement of equal length keeps the following bytes in place and any stored
        // lengths right. Rows no element uses normally get a name of another length; their entries
        // were already renamed before writing.
        if (from.size() != to.size())
            continue;
        for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
            bytes.replace(at, from.size(), to);
    }
}

// Writes one line for each element, parents before children, so a changed order shows up as well
// as a changed value. An element without a page draw object or an outline simply lacks that part.
void PutUnsaved(std::ostringstream& out, const CElemeBaseAttrModel& element)
{
    out << os::ToUtf8(element.GetId());
    if (const CPageDraw* draw = CPageDraw::Of(element.GetDrawObject())) {
        out << " draw=" << draw->x << ',' << draw->y << ',' << draw->offsetX << ',' << draw->offsetY << ','
            << draw->width << ',' << draw->height;
    }
    if (element.outline)
        out << " outline " << element.outline->version;
    out << '\n';
    for (const CElemeBaseAttrModel* child : element.children)
        PutUnsaved(out, *child);
}

}

UndoPage::UndoPage()
{
    page.width = 1000;
    page.height = 800;
    // The document gets a pointer to the fixture's own page data, as do the boxes, so no box may
    // outlive the fixture.
    view.GetDocument().SetPageData(&page);
}

void UndoPage::MakeCurrentView()
{
    CanvasServices().SetActiveView(&view);
}

UndoPage::~UndoPage()
{
    CanvasServices().RemoveView(&view);
    // The history goes first: its actions free the subtrees that are detached and leave those back
    // in the tree to the next line. The other way round, actions would be left pointing at deleted
    // elements.
    view.GetHistory().Clear();
    DeleteElementList(&view.GetDocument().GetViewElements(), false);
}

// The position is given in page coordinates, for children too; the offset is worked out from the
// parent. At left 120 in a parent at 100, x is 120 and offsetX is 20. The parent is only read
// here: the caller has to put the new element into a list, which then owns it.
CElemeBaseAttrModel* UndoPage::MakeBox(CElemeBaseAttrModel* parent, int left, int top, int width, int height)
{
    auto* element = new CElemeBaseAttrModel();
    auto draw = std::make_unique<CPageDraw>();
    draw->x = static_cast<float>(left);
    draw->y = static_cast<float>(top);
    draw->offsetX = static_cast<float>(parent ? left - parent->GetLeft() : left);
    draw->offsetY = static_cast<float>(parent ? top - parent->GetTop() : top);
    draw->width = static_cast<float>(width);
    draw->height = static_cast<float>(height);
    element->SetDrawObject(std::move(draw));
    element->SetRect(left, top, left + width, top + height);
    element->ResetLocalRect();
    element->page = &page;
    element->width = {static_cast<float>(width), static_cast<float>(width), width, 0.0f, UnitCode::Px};
    element->height = {static_cast<float>(height), static_cast<float>(height), height, 0.0f, UnitCode::Px};
    return element;
}

// Places the box exactly where asked and calls no layout. A positioned box also gets its position
// block filled from that place, which the drag tests read and change.
CElemeBaseAttrModel* UndoPage::AddBox(CElemeBaseAttrModel* parent, int left, int top, int width, int height,
    bool positioned)
{
    CElemeBaseAttrModel* element = MakeBox(parent, left, top, width, height);
    if (parent)
        element->AttachAsChild(parent);
    else
        view.GetDocument().GetViewElements().push_back(element);
    if (positioned) {
        element->positioned = 1;
        element->SyncPositionBlock(false, true);
    }
    return element;
}

// Puts the box into the flow and runs the layout, so its final place may differ from the one
// given. The parent is set before the offset is worked out from it, and the box is in its list
// before Relayout runs. A null parent means the top level of the page.
CElemeBaseAttrModel* UndoPage::AddFlowBox(CElemeBaseAttrModel* parent, int left, int top, int width, int height)
{
    CElemeBaseAttrModel* element = MakeBox(parent, left, top, width, height);
    element->SetParent(parent);
    element->UpdateOffsetInParent();
    element->InsertIntoList(parent ? &parent->children : &view.GetElements());
    element->Relayout();
    return element;
}

std::string UndoPage::Dump()
{
    return PageFileBytes() + "\n-- not kept in the page file --\n" + UnsavedState();
}

std::string UndoPage::PageFileBytes()
{
    const std::filesystem::path path = folder_ / "page.qel";
    CPageDocument& document = view.GetDocument();
    const CElementList& elements = document.GetViewElements();
    const CProjectSerializer::GuideList guides = view.GetGuides().GetStored();
    undo_page_fixture::RowNames rowNames;
    // Names the rows in use first, so that RenameRows numbers the unused ones after them.
    for (const CElemeBaseAttrModel* element : elements)
        undo_page_fixture::NameRowsInTreeOrder(*element, rowNames);
    const CProjectSerializer::RowMap rows = undo_page_fixture::RenameRows(document.GetRows().GetEntries(), rowNames);
    {
        // The inner block ends the life of the file object before the bytes are read back, and of
        // the guard below, which restores the row ids.
        CRecordFile file(os::FromUtf8(path.string()), false);
        CProjectSerializer writer;
        writer.WritePageHeader(file, page, 0, static_cast<int>(elements.size()), static_cast<int>(rows.size()),
            static_cast<int>(guides.size()), 0);
        const undo_page_fixture::StaleRowIds stale(elements);
        // One counter runs through all top elements, so the names depend only on the order in the
        // tree.
        CSerialCounter counter{0, L"c"};
        for (CElemeBaseAttrModel* element : elements) {
            element->AssignSerialName(counter);
            writer.WriteElement(file, element, counter);
        }
        writer.WritePageRows(file, rows);
        writer.WriteGuides(file, &guides);
        // On failure this text takes the place of the page bytes, so it turns up in the message of
        // a failed comparison.
        if (!file.Save())
            return "page file not written";
    }
    std::string bytes = tavrotest::ReadFileBytes(path);
    undo_page_fixture::RenameInBytes(bytes, rowNames);
    return bytes;
}

// Holds what the page file does not keep, so that an undo which restores only the saved part is
// still noticed.
std::string UndoPage::UnsavedState()
{
    std::ostringstream out;
    for (const CElemeBaseAttrModel* element : view.GetDocument().GetViewElements())
        undo_page_fixture::PutUnsaved(out, *element);
    for (const auto& guide : view.GetGuides().GetLines())
        out << "guide " << os::ToUtf8(guide->GetName()) << ' ' << guide->x << ',' << guide->y << '\n';
    return out.str();
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // Given both ends, the search stops at the end of the shorter dump: if one is the beginning of
    // the other, the position reported is the length of the shorter.
    const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(differ.first - actual.begin());
    return ::testing::AssertionFailure() << "the dumps differ at byte " << at << " of " << actual.size() << '/'
                                         << expected.size() << "\n  actual:   ..." << undo_page_fixture::Printable(actual, at)
                                         << "\n  expected: ..." << undo_page_fixture::Printable(expected, at);
}
