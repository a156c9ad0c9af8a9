/*
 * Checks the helpers that copy, compare and merge styles, and those that clone elements with their
 * styles. Copies must be deep, with each owned part a new object, and must leave out derived or
 * view data such as caches and draw objects. Comparisons treat null as an empty style, so a
 * missing part equals one in which nothing was set. Merges start from a parent and let the child's
 * set values win. The element tests build small trees, clone them, link and delete them, and the
 * last test fills an instance from its template's root.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CPageData.h"
#include "model/animation/CEventStyle.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/StyleMerge.h"
#include "model/helpers/TemplateRootStyle.h"
#include "support/TestLengths.h"

using tavrotest::Px;

namespace style_copy_test {

// Fills a value into each kind of part: plain fields, border, radius, a transform with a nested
// scale, and shadow. The skew and translate of the transform stay null, so a copy can be checked
// for keeping a missing part missing.
std::unique_ptr<CStyleTable> RichStyle()
{
    auto style = std::make_unique<CStyleTable>();
    style->backgroundColor = CColorRGBA::FromRGBA(10, 20, 30, 255);
    style->backgroundImage = L"img\\bg.png";
    style->backgroundRepeat = BackgroundRepeat::RepeatX;
    style->backgroundPositionX.keyword = PositionKey::Right;
    style->positionXWord = 3;
    style->border.top.width = Px(2);
    style->border.top.style = BorderLine::Dashed;
    style->border.top.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
    style->radius = std::make_unique<CRadiusStyle>();
    style->radius->topLeft = Px(6);
    style->transform = std::make_unique<CTransformStyle>();
    style->transform->rotate = 30.0f;
    style->transform->scale = std::make_unique<CFloatPair>(CFloatPair{1.5f, 2.0f});
    style->shadow = std::make_unique<CShadowStyle>();
    style->shadow->blur = Px(4);
    // The cache and the reserved word are set only so that the copy test can see them left behind.
    style->radiiCache = std::make_unique<std::array<float, 8>>();
    style->reservedWord = 77;
    return style;
}

TEST(StyleCopyTest, StyleTableCopyIsDeepAndLeavesTheCachesBehind)
{
    const auto source = RichStyle();
    CStyleTable copy;
    CopyStyleTable(&copy, source.get());

    EXPECT_TRUE(IsSameBackground(&copy, source.get()));
    EXPECT_TRUE(IsSameBorder(&copy.border, &source->border));
    EXPECT_EQ(copy.positionXWord, 3);
    ASSERT_NE(copy.radius, nullptr);
    // Equal contents are not enough: a shared pointer target would let a change to the copy reach
    // the source. The nested scale is checked for the same reason.
    EXPECT_NE(copy.radius.get(), source->radius.get());
    EXPECT_EQ(copy.radius->topLeft.intPart, 6);
    ASSERT_NE(copy.transform, nullptr);
    ASSERT_NE(copy.transform->scale, nullptr);
    EXPECT_NE(copy.transform->scale.get(), source->transform->scale.get());
    EXPECT_EQ(copy.transform->scale->y, 2.0f);
    EXPECT_EQ(copy.transform->skew, nullptr);
    EXPECT_EQ(copy.shadow->blur.intPart, 4);
    EXPECT_EQ(copy.radiiCache, nullptr);
    EXPECT_EQ(copy.reservedWord, 0);

    CStyleTable bare;
    CStyleTable target;
    CopyStyleTable(&target, &bare);
    EXPECT_EQ(target.shadow, nullptr);
    // Null on either side must simply be accepted. There is no result to compare, so the test
    // passes by returning.
    CopyStyleTable(&target, nullptr);
    CopyStyleTable(nullptr, &bare);
}

TEST(StyleCopyTest, BackgroundCopyAndImageAttrCopyAreSelective)
{
    const auto source = RichStyle();
    CStyleTable target;
    CopyBackground(&target, source.get());
    EXPECT_TRUE(target.backgroundColor.Equals(source->backgroundColor));
    EXPECT_EQ(target.backgroundPositionX.keyword, PositionKey::Right);
    // The source holds 3 here. CopyBackground leaves this word alone, while CopyStyleTable carries
    // it over.
    EXPECT_EQ(target.positionXWord, 0);
    EXPECT_EQ(target.radius, nullptr);

    CImageAttr image;
    image.imageId = L"k";
    image.path = L"a.png";
    image.type = 2;
    image.width = 40;
    image.length = 9;
    CImageAttr copied;
    CopyImageAttr(&copied, &image);
    EXPECT_EQ(copied.imageId, L"k");
    EXPECT_EQ(copied.type, 2);
    // The source has width 40 and length 9. Neither is taken over, so the copy keeps its defaults.
    EXPECT_EQ(copied.width, 0);
    EXPECT_EQ(copied.length, 0);
}

TEST(StyleCopyTest, PageDataCopyTakesItsListedFields)
{
    CPageData source;
    source.name = L"Index";
    source.width = 1024;
    source.zoom = 150;
    source.referencedFiles = {L"/scripts/a.js"};
    source.description = L"not copied";
    source.templateNumber = 4;
    source.font = std::make_unique<CFontStyle>();
    source.font->size = 14;
    CPageData target;
    CopyPageData(&target, &source);
    EXPECT_EQ(target.name, L"Index");
    EXPECT_EQ(target.width, 1024);
    EXPECT_EQ(target.zoom, 150);
    EXPECT_EQ(target.referencedFiles.size(), 1u);
    // The description and the template number were set in the source on purpose: they are fields
    // that this copy does not take.
    EXPECT_TRUE(target.description.empty());
    EXPECT_EQ(target.templateNumber, 0);
    ASSERT_NE(target.font, nullptr);
    EXPECT_EQ(target.font->size, 14);
    EXPECT_EQ(target.style, nullptr);
}

// One mutation per row: each makes the copy differ from the original in
// exactly the way its comparison must notice.
TEST(StyleCompareTest, ChangedCopiesDifferEqualCopiesMatch)
{
    const auto original = RichStyle();
    const std::pair<const char*, std::function<void(CStyleTable&)>> backgroundChanges[] = {
        {"image", [](CStyleTable& s) { s.backgroundImage = L"other.png"; }},
        {"repeat", [](CStyleTable& s) { s.backgroundRepeat = BackgroundRepeat::NoRepeat; }},
        {"position", [](CStyleTable& s) { s.backgroundPositionX.keyword = PositionKey::Left; }},
        {"word", [](CStyleTable& s) { s.positionYWord = 1; }},
        {"size", [](CStyleTable& s) { s.backgroundSizeX = Px(5); }},
        {"image id", [](CStyleTable& s) { s.backgroundImageId = L"x"; }},
    };
    for (const auto& [name, change] : backgroundChanges) {
        CStyleTable copy;
        CopyStyleTable(&copy, original.get());
        // The copy is first shown to be equal, so the mismatch after the change can come only from
        // that one field.
        EXPECT_TRUE(IsSameBackgroundFields(&copy, original.get())) << name;
        change(copy);
        EXPECT_FALSE(IsSameBackgroundFields(&copy, original.get())) << name;
        EXPECT_FALSE(IsSameBackground(&copy, original.get())) << name;
    }

    CStyleTable recoloured;
    CopyStyleTable(&recoloured, original.get());
    // The blue channel goes from 30 to 31. IsSameBackgroundFields does not look at the colour,
    // IsSameBackground does.
    recoloured.backgroundColor.blue = 31;
    EXPECT_TRUE(IsSameBackgroundFields(&recoloured, original.get()));
    EXPECT_FALSE(IsSameBackground(&recoloured, original.get()));

    CBorderStyle border = original->border;
    EXPECT_TRUE(IsSameBorder(&border, &original->border));
    border.top.style = BorderLine::Solid;
    EXPECT_FALSE(IsSameBorder(&border, &original->border));
    border = original->border;
    // The flag counts even when all four sides are equal.
    border.defaultBorder = 0;
    EXPECT_FALSE(IsSameBorder(&border, &original->border));

    CFontStyle font;
    font.family = L"Arial";
    font.lineHeight = Px(20);
    CFontStyle fontCopy = font;
    EXPECT_TRUE(IsSameFontStyle(&font, &fontCopy));
    // Font names are compared with their case, unlike the background texts, which are lower-cased
    // for the comparison.
    fontCopy.family = L"arial";
    EXPECT_FALSE(IsSameFontStyle(&font, &fontCopy));
    fontCopy = font;
    // A difference in the pixel field alone is enough, since lengths are compared with unit, value
    // and pixel.
    fontCopy.lineHeight.pixel = 21.0f;
    EXPECT_FALSE(IsSameFontStyle(&font, &fontCopy));

    CBoxSides sides;
    sides.top = Px(3);
    CBoxSides sidesCopy = sides;
    EXPECT_TRUE(IsSameBoxSides(&sides, &sidesCopy));
    sidesCopy.bottom = Px(3);
    EXPECT_FALSE(IsSameBoxSides(&sides, &sidesCopy));
    // Null differs from sides that hold a length, but two nulls are equal.
    EXPECT_FALSE(IsSameBoxSides(&sides, nullptr));
    EXPECT_TRUE(IsSameBoxSides(nullptr, nullptr));
}

TEST(StyleCompareTest, BorderWithAllSidesComparesTheTopOnly)
{
    CBorderStyle a;
    a.allSides = 1;
    a.top.width = Px(1);
    a.top.style = BorderLine::Solid;
    a.top.color = CColorRGBA::FromRGBA(1, 1, 1, 255);
    CBorderStyle b = a;
    // While allSides is 1 the top side speaks for all four, so this dotted left side is not seen.
    b.left.style = BorderLine::Dotted;
    EXPECT_TRUE(IsSameBorder(&a, &b));
    // The flags now differ, and that alone makes the borders unequal even though their top sides
    // match.
    b.allSides = 0;
    EXPECT_FALSE(IsSameBorder(&a, &b));
    EXPECT_FALSE(IsSameBorder(&a, nullptr));
    const CBorderStyle unset;
    // A freshly constructed border counts as no border, so it equals null.
    EXPECT_TRUE(IsSameBorder(nullptr, &unset));
}

TEST(StyleCompareTest, NullCountsAsEmpty)
{
    CFontStyle twelve;
    twelve.size = 12;
    // A size of 12 is taken as the default size, so a font holding nothing else equals a missing
    // one; 13 does not.
    EXPECT_TRUE(IsSameFontStyle(nullptr, &twelve));
    twelve.size = 13;
    EXPECT_FALSE(IsSameFontStyle(nullptr, &twelve));

    CFontStyle font;
    font.size = 12;
    // "Unset" and "default" are different questions. Size 12 is a chosen value, so the font is not
    // unset, yet it looks like the default. Below, an opacity of 50 also ends "unset" but does not
    // disturb "default".
    EXPECT_FALSE(IsFontStyleUnset(&font));
    EXPECT_TRUE(IsFontStyleDefault(&font));
    font.size = -1;
    font.opacity = 50;
    EXPECT_FALSE(IsFontStyleUnset(&font));
    EXPECT_TRUE(IsFontStyleDefault(&font));
    EXPECT_TRUE(IsFontStyleUnset(nullptr));

    CStyleTable background;
    // An image name of blanks is empty once trimmed, and a size without an image does not make a
    // background.
    background.backgroundImage = L"  ";
    background.backgroundSizeX = Px(3);
    EXPECT_TRUE(IsBackgroundUnset(&background));
    EXPECT_TRUE(IsSameBackground(&background, nullptr));
    // An image id counts on its own, even though the image name is still blank.
    background.backgroundImageId = L"id";
    EXPECT_FALSE(IsBackgroundBorderUnset(&background));
}

TEST(StyleCompareTest, BackgroundTextsCompareTrimmedAndLowerCasedWithoutChange)
{
    CStyleTable a;
    CStyleTable b;
    a.backgroundImage = L" A.PNG";
    b.backgroundImage = L"a.png";
    EXPECT_TRUE(IsSameBackgroundFields(&a, &b));
    EXPECT_EQ(a.backgroundImage, L" A.PNG");
    EXPECT_EQ(b.backgroundImage, L"a.png");
}

TEST(StyleCompareTest, EmptyPartTests)
{
    CShadowStyle shadow;
    shadow.color = CColorRGBA::FromRGBA(1, 2, 3, 255);
    // A colour alone casts no shadow, so it does not count; one length is enough to change the
    // answer.
    EXPECT_TRUE(IsShadowUnset(&shadow));
    shadow.spread = Px(1);
    EXPECT_FALSE(IsShadowUnset(&shadow));

    CRadiusStyle radius;
    // While allCorners is 1 the 4px in topLeft is not counted. With the flag at 0 the same corner
    // makes the radius set.
    radius.allCorners = 1;
    radius.topLeft = Px(4);
    EXPECT_TRUE(IsRadiusUnset(&radius));
    radius.allCorners = 0;
    EXPECT_FALSE(IsRadiusUnset(&radius));

    CTransformStyle transform;
    // The parts exist but change nothing: a scale of 1 by 1, a skew of zero and a translation
    // without lengths. The test looks at what the parts hold, not at whether they are there.
    transform.scale = std::make_unique<CFloatPair>(CFloatPair{1.0f, 1.0f});
    transform.skew = std::make_unique<CFloatPair>();
    transform.translate = std::make_unique<CTranslateValue>();
    EXPECT_TRUE(IsTransformUnset(&transform));
    transform.translate->y = Px(1);
    EXPECT_FALSE(IsTransformUnset(&transform));

    CBorderStyle border;
    border.left.width = Px(1);
    border.left.style = BorderLine::Solid;
    // Width and style are set but the colour is not, so the side is still none. Adding the colour
    // completes it and the whole border counts as set.
    EXPECT_TRUE(IsBorderUnset(&border));
    border.left.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
    EXPECT_FALSE(IsBorderUnset(&border));
}

TEST(StyleMergeTest, StyleTableMergesTheBackgroundOnly)
{
    CStyleTable parent;
    parent.backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
    parent.backgroundImage = L"p.png";
    parent.backgroundSizeY = Px(10);
    parent.border.top.style = BorderLine::Solid;
    CStyleTable child;
    child.backgroundColor = CColorRGBA::FromRGBA(0, 0, 255, 255);
    child.backgroundRepeat = BackgroundRepeat::RepeatY;
    child.shadow = std::make_unique<CShadowStyle>();

    // The merge goes field by field. The child's colour and repeat win, while image and vertical
    // size come from the parent because the child left them unset.
    auto merged = MergeStyleTable(&parent, &child);
    EXPECT_EQ(merged->backgroundColor.blue, 255);
    EXPECT_EQ(merged->backgroundImage, L"p.png");
    EXPECT_EQ(merged->backgroundRepeat, BackgroundRepeat::RepeatY);
    EXPECT_EQ(merged->backgroundSizeY.intPart, 10);
    // Neither the parent's border nor the child's shadow reaches the result, as only the
    // background is merged.
    EXPECT_EQ(merged->border.top.style, BorderLine::Unset);
    EXPECT_EQ(merged->shadow, nullptr);

    // Once the child's colour is unset again, the parent's red shows through.
    child.backgroundColor = CColorRGBA();
    EXPECT_EQ(MergeStyleTable(&parent, &child)->backgroundColor.red, 255);
    EXPECT_EQ(MergeStyleTable(nullptr, nullptr), nullptr);
    // With only one style given there is nothing to merge, and the result is that whole style.
    // That is why the shadow is present here, although it was missing from the merge of two.
    auto single = MergeStyleTable(nullptr, &child);
    ASSERT_NE(single, nullptr);
    EXPECT_NE(single->shadow, nullptr);
}

TEST(StyleMergeTest, FontMerges)
{
    CFontStyle parent;
    parent.family = L"宋体";
    parent.size = 14;
    parent.underline = 1;
    parent.opacity = 80;
    parent.color = CColorRGBA::FromRGBA(9, 9, 9, 255);
    CFontStyle child;
    child.size = 20;

    // The child sets only the size. Its other fields still hold their defaults, among them -1 for
    // underline and 100 for opacity, and these give way to the parent's 1 and 80.
    const CFontStyle merged = MergeFontStyle(parent, &child);
    EXPECT_EQ(merged.family, L"宋体");
    EXPECT_EQ(merged.size, 20);
    EXPECT_EQ(merged.underline, 1);
    EXPECT_EQ(merged.opacity, 80);
    EXPECT_TRUE(merged.color.Equals(parent.color));
    EXPECT_EQ(MergeFontStyle(parent, nullptr).size, 14);

    CFontStyle out;
    // With true as the last argument the underline is not inherited: the parent has 1, but the
    // result stays at -1. The size is merged as usual.
    MergeFontStyleInto(&parent, &child, out, true);
    EXPECT_EQ(out.size, 20);
    EXPECT_EQ(out.underline, -1);
    // A null child gives the parent's font, still without the underline as long as the flag is
    // true.
    MergeFontStyleInto(&parent, nullptr, out, true);
    EXPECT_EQ(out.size, 14);
    EXPECT_EQ(out.underline, -1);
    MergeFontStyleInto(&parent, nullptr, out, false);
    EXPECT_EQ(out.underline, 1);

    CFontStyle untouched;
    untouched.size = 33;
    // Without a parent the call leaves the output alone and does not fall back to the child, so
    // the size stays 33 and not 20.
    MergeFontStyleInto(nullptr, &child, untouched, false);
    EXPECT_EQ(untouched.size, 33);
}

// Creates the element on the heap. With a parent it is hung into that tree; without one the caller
// must put it in a list that is later given to DeleteElementList. The first letter of the class
// name sets the red channel, so a clone with the style of the wrong root is noticed: "a" gives 97
// and "b" gives 98.
CElemeBaseAttrModel* MakeElement(const wchar_t* className, CElemeBaseAttrModel* parent)
{
    auto* element = new CElemeBaseAttrModel;
    element->className = className;
    element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(static_cast<int>(className[0]), 0, 0, 255);
    if (parent)
        element->AttachAsChild(parent);
    return element;
}

// Walks both trees in step and calls itself for the children. Ids and styles must match while the
// objects differ, and the clone's parent must be null at every level, since cloning alone does not
// link parents.
void ExpectSameTree(const CElementList& clones, const CElementList& sources)
{
    // The sizes must agree first, because the loop advances the clone iterator without checking
    // for its end. A failed assertion leaves only the current call, so outer levels go on with
    // their own elements.
    ASSERT_EQ(clones.size(), sources.size());
    auto clone = clones.begin();
    for (const CElemeBaseAttrModel* source : sources) {
        const CElemeBaseAttrModel* copy = *clone++;
        EXPECT_NE(copy, source);
        EXPECT_EQ(copy->GetId(), source->GetId());
        EXPECT_EQ(copy->className, source->className);
        EXPECT_EQ(copy->parent, nullptr);
        ASSERT_NE(copy->GetStyleTable(), nullptr);
        EXPECT_NE(copy->GetStyleTable(), source->GetStyleTable());
        EXPECT_TRUE(IsSameBackground(copy->GetStyleTable(), source->GetStyleTable()));
        ExpectSameTree(copy->children, source->children);
    }
}

TEST(ElementListTest, CloneKeepsShapeStylesAndIds)
{
    CElementList sources;
    CElemeBaseAttrModel* a = MakeElement(L"a", nullptr);
    CElemeBaseAttrModel* b = MakeElement(L"b", nullptr);
    sources = {a, b};
    CElemeBaseAttrModel* a1 = MakeElement(L"a1", a);
    MakeElement(L"a2", a);
    MakeElement(L"a1x", a1);
    MakeElement(L"a1y", a1);
    MakeElement(L"b1", b);
    a->SetDrawObject(std::make_unique<CElementDraw>());
    a->GetDrawObject()->text = L"drawn text";

    CElementList clones;
    CloneElementList(&clones, &sources);
    ExpectSameTree(clones, sources);
    // The source was given a draw object just above; clones start without one.
    EXPECT_EQ(clones.front()->GetDrawObject(), nullptr);
    EXPECT_EQ(clones.front()->children.front()->children.size(), 2u);

    // The clones are independent of their sources.
    clones.front()->GetStyleTable(false)->backgroundColor.green = 1;
    EXPECT_FALSE(IsSameBackground(clones.front()->GetStyleTable(), a->GetStyleTable()));

    // The flag says whether the list object itself is deleted too. This list lives on the stack,
    // so it must be false; the heap list below needs true.
    DeleteElementList(&clones, false);
    EXPECT_TRUE(clones.empty());
    // The new list holds the same element pointers as the sources. Deleting it frees those
    // elements, so the pointers left in the sources must not be used or deleted again.
    auto* heapList = new CElementList(sources);
    DeleteElementList(heapList, true);
}

TEST(ElementListTest, LinkedClonesHangTogetherAsTheirSources)
{
    CElemeBaseAttrModel* a = MakeElement(L"a", nullptr);
    CElemeBaseAttrModel* a1 = MakeElement(L"a1", a);
    MakeElement(L"a1x", a1);
    CElementList sources{a};
    CElementList clones;
    CloneElementList(&clones, &sources);
    // Cloning leaves the parent pointers null, so this second step is needed before anything walks
    // upwards. Roots keep a null parent, and each level below points to its own clone rather than
    // to the source element.
    LinkParents(clones);
    CElemeBaseAttrModel* copy = clones.front();
    EXPECT_EQ(copy->parent, nullptr);
    CElemeBaseAttrModel* child = copy->children.front();
    EXPECT_EQ(child->parent, copy);
    EXPECT_EQ(child->children.front()->parent, child);
    DeleteElementList(&clones, false);
    DeleteElementList(&sources, false);
}

TEST(ElementListTest, CopyElementAttrsCopiesDescriptionNotTreeOrView)
{
    CPageData page;
    CElemeBaseAttrModel source;
    source.kind = ElemeKind::Link;
    source.htmlId = L"top";
    source.attributes[L"href"] = L"/";
    source.page = &page;
    source.margins.left = Px(4);
    source.SetPadding(std::make_unique<CBoxSides>());
    source.padding->top = Px(2);
    source.SetFont(std::make_unique<CFontStyle>());
    source.font->size = 18;
    source.imageAttr = std::make_unique<CImageAttr>();
    source.imageAttr->path = L"p.png";
    source.imageAttr->width = 5;
    source.animation = std::make_unique<CAnimationData>();
    source.displayBits = 4;
    auto hover = std::make_unique<CEventStyle>();
    hover->eventName = L"onhover";
    hover->font = std::make_unique<CFontStyle>();
    hover->font->size = 30;
    source.triggers.events[L"onhover"] = std::move(hover);
    auto click = std::make_unique<CEventStyle>();
    click->customCss = L"color:red";
    source.triggers.events[L"onclick"] = std::move(click);
    auto* child = new CElemeBaseAttrModel;
    child->AttachAsChild(&source);

    CElemeBaseAttrModel target;
    // The target already has an onclick trigger. Copying adds the missing onhover but does not
    // replace an entry that is there, so "kept" survives.
    auto kept = std::make_unique<CEventStyle>();
    kept->customCss = L"kept";
    target.triggers.events[L"onclick"] = std::move(kept);
    CopyElementAttrs(&target, &source, false);

    // The id is taken over as well, so source and copy can no longer be told apart by id.
    EXPECT_EQ(target.GetId(), source.GetId());
    EXPECT_EQ(target.kind, ElemeKind::Link);
    EXPECT_EQ(target.attributes.at(L"href"), L"/");
    // The page is only pointed to: both elements refer to the same one, unlike padding and font,
    // which are copied as new objects.
    EXPECT_EQ(target.page, &page);
    EXPECT_EQ(target.margins.left.intPart, 4);
    ASSERT_NE(target.padding, nullptr);
    EXPECT_NE(target.padding.get(), source.padding.get());
    ASSERT_NE(target.GetFont(), nullptr);
    EXPECT_EQ(target.GetFont()->size, 18);
    EXPECT_NE(target.GetFont(), source.GetFont());
    EXPECT_EQ(target.imageAttr->path, L"p.png");
    // The image attributes go over without their width, just as CopyImageAttr does it.
    EXPECT_EQ(target.imageAttr->width, 0);
    // Children, animation and the source's displayBits of 4 belong to tree or view and stay
    // behind.
    EXPECT_TRUE(target.children.empty());
    EXPECT_EQ(target.animation, nullptr);
    EXPECT_EQ(target.displayBits, 1);
    ASSERT_EQ(target.triggers.events.size(), 2u);
    EXPECT_EQ(target.triggers.events.at(L"onclick")->customCss, L"kept");
    const CEventStyle& copiedHover = *target.triggers.events.at(L"onhover");
    ASSERT_NE(copiedHover.font, nullptr);
    EXPECT_EQ(copiedHover.font->size, 30);
    EXPECT_NE(copiedHover.font.get(), source.triggers.events.at(L"onhover")->font.get());
}

TEST(ElementListTest, CountClassAndTagUse)
{
    CElemeBaseAttrModel a;
    a.className = L"box";
    CElemeBaseAttrModel b;
    b.className = L"box";
    b.kind = ElemeKind::Span;
    b.floatLeft = true;
    CElemeBaseAttrModel c;
    c.kind = ElemeKind::Image;
    c.divCount = 1;
    auto* nested = new CElemeBaseAttrModel;
    nested->className = L"inner";
    nested->AttachAsChild(&a);
    // The list holds plain pointers to elements on the stack, so it must not go to
    // DeleteElementList.
    const CElementList list = {&a, &b, &c};

    std::map<std::wstring, int> classes;
    std::map<std::wstring, int> tags;
    CountClassAndTagUse(classes, tags, list);
    EXPECT_EQ(classes.at(L"box"), 2);
    // Only the listed elements are counted, not their children.
    EXPECT_FALSE(classes.contains(L"inner"));
    // One DIV is the element a itself; the other two come on top of the SPAN and IMG tags, with
    // floatLeft on b and divCount 1 on c.
    EXPECT_EQ(tags.at(L"DIV"), 3);
    EXPECT_EQ(tags.at(L"SPAN"), 1);
    EXPECT_EQ(tags.at(L"IMG"), 1);
}

}

namespace style_copy_test {

TEST(TemplateRootStyle, AnInstanceTakesWhatItLeavesUnsetFromItsTemplatesRoot)
{
    CElemeBaseAttrModel root;
    auto rootFont = std::make_unique<CFontStyle>();
    rootFont->family = L"Arial";
    rootFont->size = 12;
    rootFont->weight = FontWeight::Bold;
    rootFont->opacity = 50;
    root.SetFont(std::move(rootFont));
    root.GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(1, 2, 3, 255);
    root.GetStyleTable(true)->shadow = std::make_unique<CShadowStyle>();

    CElemeBaseAttrModel instance;
    instance.SetDrawObject(std::make_unique<CElementDraw>());
    auto ownFont = std::make_unique<CFontStyle>();
    // The size is the only font value the instance sets itself, so it is the only one to survive
    // the merge.
    ownFont->size = 20;
    instance.SetFont(std::move(ownFont));

    MergeRootStyle(instance, root);
    EXPECT_EQ(instance.font->family, L"Arial");
    EXPECT_EQ(instance.font->size, 20);
    EXPECT_EQ(instance.font->weight, FontWeight::Bold);
    // The instance's own opacity is the default 100, which counts as unset, so the root's 50 is
    // used.
    EXPECT_EQ(instance.font->opacity, 50);
    ASSERT_NE(instance.style, nullptr);
    // The instance had no style table and receives one of its own. Sharing the root's would let a
    // later edit of one instance change the template.
    EXPECT_NE(instance.style.get(), root.style.get());
    // The draw object must see the newly made table too, or it would go on drawing without the
    // merged style.
    EXPECT_EQ(instance.GetDrawObject()->GetStyleTable(), instance.style.get());
    EXPECT_TRUE(instance.style->backgroundColor.IsSet());
    EXPECT_NE(instance.style->shadow, nullptr);

    // A set colour and a shadow of its own stay.
    CStyleTable own;
    own.backgroundColor = CColorRGBA::FromRGBA(9, 9, 9, 255);
    FillUnsetStyleParts(own, *root.style);
    EXPECT_TRUE(own.backgroundColor.Equals(CColorRGBA::FromRGBA(9, 9, 9, 255)));
    // This table had no shadow before the call, so it is given one from the root.
    EXPECT_NE(own.shadow, nullptr);
}

}
