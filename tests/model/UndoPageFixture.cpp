/*
 * Builds a small page in memory and writes its whole state as text, so that a test can dump it,
 * act, undo and compare. The dump starts with the page's own size, font and style, then walks the
 * view's top-level elements and goes down through their children. Overloads of Put write one kind
 * of value each, and the larger ones are made of the smaller. The fixture ties the page record to
 * the view's document when it is built, and on destruction empties the history before it deletes
 * the elements.
 */
#include "UndoPageFixture.h"

#include <sstream>

#include "canvas/CPageDraw.h"
#include "model/helpers/ElementList.h"
#include "platform/os/CodePage.h"

namespace {

// Writes the number together with its split parts and unit, so an undo that brings back the pixel
// size but not the unit still shows as a difference.
void Put(std::ostringstream& out, const char* name, const CUnitValue& length)
{
    out << name << '=' << length.pixel << ',' << length.value << ',' << length.intPart << ',' << length.fracPart
        << ',' << length.unit << ' ';
}

// A missing block is written as "none", which keeps it apart from a block whose sides are all
// zero. An undo that leaves an empty block where there was none is therefore noticed.
void Put(std::ostringstream& out, const char* name, const CBoxSides* sides)
{
    if (!sides) {
        out << name << "=none ";
        return;
    }
    out << name << "{ ";
    Put(out, "l", sides->left);
    Put(out, "t", sides->top);
    Put(out, "r", sides->right);
    Put(out, "b", sides->bottom);
    out << "} ";
}

void Put(std::ostringstream& out, const char* name, const CColorRGBA& color)
{
    // The unset flag stands beside the packed value because two colours can pack to the same
    // number and differ only in the flag.
    out << name << '=' << color.ToPacked() << '/' << color.unset << ' ';
}

void Put(std::ostringstream& out, const char* name, const std::wstring& text)
{
    // The stream holds bytes, so wide text goes in as UTF-8. The quotes make an empty text and
    // spaces at either end visible.
    out << name << "=\"" << os::ToUtf8(text) << "\" ";
}

void Put(std::ostringstream& out, const char* name, const CFontStyle* font)
{
    if (!font) {
        out << name << "=none ";
        return;
    }
    out << name << "{ ";
    Put(out, "family", font->family);
    out << font->size << ',' << font->weight << ',' << font->italic << ',' << font->underline << ','
        << font->lineThrough << ',' << font->opacity << ',' << font->alignment << ' ';
    Put(out, "color", font->color);
    Put(out, "lh", font->lineHeight);
    out << "} ";
}

void PutSide(std::ostringstream& out, const char* name, const CBorderSide& side)
{
    out << name << '(' << side.style << ' ';
    Put(out, "w", side.width);
    Put(out, "c", side.color);
    out << ") ";
}

void Put(std::ostringstream& out, const CTransformStyle* transform)
{
    if (!transform) {
        out << "transform=none ";
        return;
    }
    out << "transform{ " << transform->transitionTime << ' ' << transform->rotate << ' ';
    out << transform->origin.x.keyword << ' ' << transform->origin.y.keyword << ' ';
    Put(out, "ox", transform->origin.x.length);
    Put(out, "oy", transform->origin.y.length);
    // Translate, scale and skew are optional and leave no trace when absent, so an absent scale
    // and a present one of 1,1 give different dumps.
    if (transform->translate) {
        Put(out, "tx", transform->translate->x);
        Put(out, "ty", transform->translate->y);
    }
    if (transform->scale)
        out << "scale " << transform->scale->x << ',' << transform->scale->y << ' ';
    if (transform->skew)
        out << "skew " << transform->skew->x << ',' << transform->skew->y << ' ';
    out << "} ";
}

void Put(std::ostringstream& out, const CStyleTable* style)
{
    if (!style) {
        out << "style=none\n";
        return;
    }
    out << "style{ ";
    Put(out, "bg", style->backgroundColor);
    Put(out, "img", style->backgroundImage);
    Put(out, "att", style->backgroundAttachment);
    Put(out, "imgid", style->backgroundImageId);
    out << "rep=" << style->backgroundRepeat << ' ' << style->backgroundPositionX.keyword << ' '
        << style->backgroundPositionY.keyword << ' ' << style->positionXWord << ' ' << style->positionYWord << ' ';
    Put(out, "px", style->backgroundPositionX.length);
    Put(out, "py", style->backgroundPositionY.length);
    Put(out, "sx", style->backgroundSizeX);
    Put(out, "sy", style->backgroundSizeY);
    const CBorderStyle& border = style->border;
    out << "border " << border.allSides << ' ' << border.defaultBorder << ' ';
    PutSide(out, "T", border.top);
    PutSide(out, "R", border.right);
    PutSide(out, "B", border.bottom);
    PutSide(out, "L", border.left);
    // Radius and shadow are separate objects that may be null; without them the line goes straight
    // on to the transform.
    if (const CRadiusStyle* radius = style->radius.get()) {
        out << "radius " << radius->allCorners << ' ';
        Put(out, "tl", radius->topLeft);
        Put(out, "tr", radius->topRight);
        Put(out, "br", radius->bottomRight);
        Put(out, "bl", radius->bottomLeft);
    }
    if (const CShadowStyle* shadow = style->shadow.get()) {
        out << "shadow " << shadow->kind << ' ';
        Put(out, "x", shadow->offsetX);
        Put(out, "y", shadow->offsetY);
        Put(out, "blur", shadow->blur);
        Put(out, "spread", shadow->spread);
        Put(out, "c", shadow->color);
    }
    Put(out, style->transform.get());
    out << "}\n";
}

void DumpElement(std::ostringstream& out, CElemeBaseAttrModel& element, int depth)
{
    // Two spaces per level, so a grandchild of the page level starts with four. Only the first of
    // an element's lines is indented.
    out << std::string(depth * 2, ' ');
    Put(out, "id", element.GetId());
    Put(out, "parent", element.parentId);
    out << "kind=" << element.kind << " pos=" << element.positioned << " centred=" << element.centred
        << " arr=" << element.arrangement << " vis=" << element.visible << " lock=" << element.locked
        << " in=" << element.inputType << " mc=" << element.masterContainer << " ps=" << element.prioritySelect
        << " db=" << element.defaultBorder << '\n';
    Put(out, "class", element.className);
    Put(out, "html", element.htmlId);
    Put(out, "layer", element.layerName);
    Put(out, "text", element.GetText());
    Put(out, "css", element.styleText);
    Put(out, "dt", element.dataTextTemplate);
    Put(out, "dsis", element.imageDataTemplate);
    for (const auto& [key, value] : element.attributes) {
        Put(out, "attr", key);
        Put(out, "value", value);
    }
    out << '\n';
    Put(out, "w", element.width);
    Put(out, "h", element.height);
    Put(out, "margin", &element.margins);
    Put(out, "padding", element.padding.get());
    Put(out, "position", element.position.get());
    if (element.floatSaved)
        out << "fs=" << element.floatSaved->first << ',' << element.floatSaved->second << ' ';
    const CIntRect& rect = element.outerRect;
    out << "rect=" << rect.left << ',' << rect.top << ',' << rect.right << ',' << rect.bottom << ' ';
    // The draw object keeps its own position and size beside outerRect. Both are written, so an
    // undo that restores one and forgets the other is caught.
    if (const CPageDraw* draw = element.GetDrawObject()) {
        out << "draw=" << draw->x << ',' << draw->y << ',' << draw->offsetX << ',' << draw->offsetY << ','
            << draw->width << ',' << draw->height << ' ';
    }
    out << '\n';
    Put(out, element.GetStyleTable(false));
    Put(out, "font", element.GetFont());
    if (const CImageAttr* image = element.imageAttr.get()) {
        Put(out, "image", image->path);
        Put(out, "name", image->name);
        out << image->width << 'x' << image->height;
    }
    // Only the version of the outline is written; a change to its content that leaves the version
    // alone does not show.
    if (element.outline)
        out << "outline " << element.outline->version << ' ';
    out << '\n';
    // Children follow their parent in list order, so a changed order among siblings changes the
    // dump too.
    for (CElemeBaseAttrModel* child : element.children)
        DumpElement(out, *child, depth + 1);
}

}

std::string DumpPage(CPageView& view, const CPageData& page)
{
    std::ostringstream out;
    out << "page " << page.width << 'x' << page.height << '\n';
    Put(out, "font", page.font.get());
    Put(out, page.style.get());
    for (CElemeBaseAttrModel* element : view.GetDocument().GetViewElements())
        DumpElement(out, *element, 0);
    return out.str();
}

UndoPage::UndoPage()
{
    page.width = 1000;
    page.height = 800;
    // The document is given the address of the page member, so the record that tests edit directly
    // is the one the view works with.
    view.GetDocument().SetPageData(&page);
}

UndoPage::~UndoPage()
{
    // The history goes first, so that no undo entry is left by the time the elements are deleted.
    view.GetHistory().Clear();
    DeleteElementList(&view.GetDocument().GetViewElements(), false);
}

CElemeBaseAttrModel* UndoPage::AddBox(CElemeBaseAttrModel* parent, int left, int top, int width, int height,
    bool positioned)
{
    // The new element is handed to the parent or to the document's top-level list below; the
    // caller gets a pointer for use and must not delete it.
    auto* element = new CElemeBaseAttrModel();
    auto draw = std::make_unique<CPageDraw>();
    draw->x = static_cast<float>(left);
    draw->y = static_cast<float>(top);
    // x and y are page coordinates, the offsets count from the parent's corner: a box at left 130
    // in a parent at left 100 gets x 130 and offsetX 30. At page level the two are equal.
    draw->offsetX = static_cast<float>(parent ? left - parent->GetLeft() : left);
    draw->offsetY = static_cast<float>(parent ? top - parent->GetTop() : top);
    draw->width = static_cast<float>(width);
    draw->height = static_cast<float>(height);
    element->SetDrawObject(std::move(draw));
    // The rectangle takes edges, not a size: left 130 and width 50 give a right edge of 180.
    element->SetRect(left, top, left + width, top + height);
    element->ResetLocalRect();
    element->page = &page;
    element->width = {static_cast<float>(width), static_cast<float>(width), width, 0.0f, UnitCode::Px};
    element->height = {static_cast<float>(height), static_cast<float>(height), height, 0.0f, UnitCode::Px};
    if (parent)
        element->AttachAsChild(parent);
    else
        view.GetDocument().GetViewElements().push_back(element);
    // The position block is synced last, when the flag, the rectangle, the sizes and the parent
    // are all in place.
    if (positioned) {
        element->positioned = 1;
        element->SyncPositionBlock(false, true);
    }
    return element;
}

std::string UndoPage::Dump()
{
    return DumpPage(view, page);
}
