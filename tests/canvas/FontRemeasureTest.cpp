// Text whose font inputs changed since the last paint is measured again,
// but only while a template instance has asked for it.
#include <gtest/gtest.h>

#include <string>

#include "LayoutPage.h"
#include "model/CTEventQueue.h"

using tavrotest::LayoutPage;

namespace font_remeasure_test {

struct FontCase {
    const char* name;
    bool pending;
    CPaintedFont painted;  // what the paint passes now
    bool posted;
};

// The values the text remembers from its last paint; the three cases that post each differ from it
// in a single field.
const CPaintedFont kCached{14, L"宋体", 20.0f};

class PostTextChangeIfFontChanged : public ::testing::TestWithParam<FontCase> {};

TEST_P(PostTextChangeIfFontChanged, PostsOnlyWhilePendingAndWhenAValueDiffers)
{
    LayoutPage page;
    CElemeBaseAttrModel* text = page.Add(nullptr, 10, 10, 100, 20);
    text->width = LayoutPage::Unit(UnitCode::Min);
    text->SetText(L"文字");
    // Set after the text, so these are the values the call below compares with.
    text->paintedFont = kCached;
    CTEventQueue& queue = page.view.GetQueue();
    queue.SetRemeasurePending(GetParam().pending);
    const CPaintedFont& now = GetParam().painted;

    queue.PostTextChangeIfFontChanged(text, now.size, now.family, now.lineHeight);

    // The count is the queue's whole content, so it also shows that building the page left nothing
    // pending.
    EXPECT_EQ(queue.PendingCount(), GetParam().posted ? 1u : 0u);
}

// The last case changes all three values and still posts nothing, which shows that the pending
// flag alone can hold the event back.
INSTANTIATE_TEST_SUITE_P(Cases, PostTextChangeIfFontChanged,
    ::testing::Values(FontCase{"Unchanged", true, kCached, false},
        FontCase{"SizeChanged", true, {16, L"宋体", 20.0f}, true},
        FontCase{"FamilyChanged", true, {14, L"黑体", 20.0f}, true},
        FontCase{"LineHeightChanged", true, {14, L"宋体", 24.0f}, true},
        FontCase{"ChangedButNotPending", false, {16, L"黑体", 24.0f}, false}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

// The element is never added to the page. The flag is set and the width is Min as in the cases
// above, so the lacking draw object is what keeps the queue empty.
TEST(PostTextChangeIfFontChanged, AnElementWithoutADrawObjectIsLeftAlone)
{
    LayoutPage page;
    CElemeBaseAttrModel element;
    element.width = LayoutPage::Unit(UnitCode::Min);
    page.view.GetQueue().SetRemeasurePending(true);

    page.view.GetQueue().PostTextChangeIfFontChanged(&element, 16, L"黑体", 24.0f);

    EXPECT_EQ(page.view.GetQueue().PendingCount(), 0u);
}

}
