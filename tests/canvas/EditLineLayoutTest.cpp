// The editor's lines after random edits, laid out again only from the edit
// on, against a layout of the whole text: the same lines every time.
#include "canvas/CEditLineLayout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace edit_line_layout_test {

// Unequal widths, so that a changed character moves the wrap points.
float WidthOf(wchar_t c)
{
    switch (c) {
    case L'i': return 2.5f;
    case L'm': return 11.25f;
    case L'我': return 14.0f;
    case L' ': return 3.0f;
    default: return 6.5f;
    }
}

std::wstring RandomPiece(std::mt19937& random, std::size_t most)
{
    static const std::wstring kAlphabet = L"aimm我 i\n";
    std::wstring piece(std::uniform_int_distribution<std::size_t>(1, most)(random), L'a');
    for (wchar_t& c : piece)
        c = kAlphabet[std::uniform_int_distribution<std::size_t>(0, kAlphabet.size() - 1)(random)];
    return piece;
}

struct Edit {
    std::size_t pos;
    std::size_t removed;
    std::wstring inserted;
};

// One of: typing a character, Enter, Backspace (joining when it meets a
// paragraph end), Delete, a pasted block with line breaks, or a selection
// replaced by a paste.
Edit RandomEdit(std::mt19937& random, const std::wstring& text)
{
    const std::size_t pos = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    const std::size_t rest = text.size() - pos;
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0: return {pos, 0, RandomPiece(random, 1)};
    case 1: return {pos, 0, L"\n"};
    case 2: {
        // Backspace: the paragraph end before the place when there is one.
        const std::size_t at = text.rfind(L'\n', pos);
        if (at != std::wstring::npos && random() % 2 == 0)
            return {at, 1, L""};
        return pos > 0 ? Edit{pos - 1, 1, L""} : Edit{0, 0, L""};
    }
    case 3: return {pos, rest > 0 ? 1u : 0u, L""};
    case 4: return {pos, 0, RandomPiece(random, 40)};
    default:
        return {pos, std::uniform_int_distribution<std::size_t>(0, std::min<std::size_t>(rest, 60))(random),
                RandomPiece(random, 12)};
    }
}

TEST(EditLineLayout, RandomEditsGiveTheLinesOfAWholeLayout)
{
    struct Box {
        int width;
        bool wrap;
        int align;
    };
    for (const Box box : {Box{5, true, CEditLineLayout::kAlignLeft}, Box{1, true, CEditLineLayout::kAlignLeft},
                          Box{24, true, CEditLineLayout::kAlignCentre}, Box{61, true, CEditLineLayout::kAlignRight},
                          Box{200, true, CEditLineLayout::kAlignLeft}, Box{30, false, CEditLineLayout::kAlignLeft}}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << "width " << box.width << " wrap " << box.wrap << " seed " << seed);
            std::mt19937 random(seed * 7919u + unsigned(box.width));
            CEditLineLayout layout;
            layout.Configure(box.width, box.wrap, box.align, 16, WidthOf);
            std::wstring text = RandomPiece(random, 30);
            layout.Layout(text);
            for (int step = 0; step < 300; ++step) {
                const Edit edit = RandomEdit(random, text);
                text.replace(edit.pos, edit.removed, edit.inserted);
                layout.Update(text, edit.pos, edit.removed, edit.inserted.size());
                ASSERT_EQ(layout.GetLines(), layout.Wrap(text)) << "step " << step;
            }
        }
    }
}

TEST(EditLineLayout, LinesWrapPerCharacterKeepOneCharacterAndEndAtParagraphEnds)
{
    CEditLineLayout layout;
    layout.Configure(20, true, CEditLineLayout::kAlignLeft, 16, WidthOf);
    layout.Layout(L"aaaa\n\nm");
    const std::vector<CEditLine>& lines = layout.GetLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, L"aaa");  // 19.5 fits, a fourth does not
    EXPECT_EQ(lines[0].endsParagraph, 0);
    EXPECT_EQ(lines[1].text, L"a");
    EXPECT_EQ(lines[1].endsParagraph, 1);
    EXPECT_EQ(lines[2].text, L"");
    EXPECT_EQ(lines[2].endsParagraph, 1);
    EXPECT_EQ(lines[3].text, L"m");
    EXPECT_EQ(lines[3].start, 6u);
    EXPECT_EQ(layout.LineAt(3), 1u);  // at the wrap: the next line's start

    layout.Configure(5, true, CEditLineLayout::kAlignLeft, 16, WidthOf);
    layout.Layout(L"mm");
    EXPECT_EQ(layout.GetLines().size(), 2u);
}

}
