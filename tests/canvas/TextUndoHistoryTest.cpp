// The in-place editor's own undo history: capacity, redo tail, and records
// that turn into their inverse each time they are applied.
#include "canvas/CTextUndoHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace text_undo_history_test {

// Records what the history asks for instead of editing text: one callback logs each operation
// applied, the other stamps a record with a running number when its state is captured.
class TextUndoHistoryTest : public testing::Test {
protected:
    TextUndoHistoryTest()
    {
        history_.SetCallbacks([this](int operation, CTextUndoRecord&) { applied_.push_back(operation); },
                              [this](CTextUndoRecord& record) { record.paragraphEnd = ++captures_; });
    }

    // The reference is to the record the history now owns, so a test can watch it change. It is
    // good only until the history drops the record.
    CTextUndoRecord& Push(int operation, const std::wstring& text = L"")
    {
        auto record = std::make_unique<CTextUndoRecord>();
        record->operation = operation;
        record->text = text;
        return history_.Push(std::move(record));
    }

    CTextUndoHistory history_;
    std::vector<int> applied_;
    int captures_ = 0;
};

TEST_F(TextUndoHistoryTest, TheFiveHundredAndFirstPushDropsTheOldest)
{
    // The first text, "a", is the one pushed out, which leaves "b" with capture number 2 at the
    // front.
    for (int i = 0; i < 501; ++i)
        Push(CTextUndoRecord::kTyped, std::wstring(1, wchar_t(L'a' + i % 26)));
    EXPECT_EQ(history_.GetCount(), 500u);
    EXPECT_EQ(history_.At(0).text, L"b");
    EXPECT_EQ(history_.At(0).paragraphEnd, 2);  // every push was captured
    // 100 more undos than there are records; the surplus ones apply nothing.
    for (int i = 0; i < 600; ++i)
        history_.Undo();
    EXPECT_EQ(applied_.size(), 500u);
    EXPECT_EQ(history_.GetIndex(), -1);
}

TEST_F(TextUndoHistoryTest, AnEditAfterUndoDropsTheTail)
{
    Push(CTextUndoRecord::kTyped, L"a");
    Push(CTextUndoRecord::kTyped, L"b");
    Push(CTextUndoRecord::kTyped, L"c");
    history_.Undo();
    history_.Undo();
    // After two undos only "a" is still applied, so the new record replaces "b" and "c" and the
    // count is 2.
    Push(CTextUndoRecord::kEnter);
    ASSERT_EQ(history_.GetCount(), 2u);
    EXPECT_EQ(history_.At(1).operation, CTextUndoRecord::kEnter);
    history_.Redo();  // at the last record: nothing
    // Still the two from the undos; the redo added none.
    EXPECT_EQ(applied_.size(), 2u);
}

TEST_F(TextUndoHistoryTest, EachApplicationReplaysTheInverseAndBecomesIt)
{
    // The code a record is pushed with, the operation its undo hands to the callback, and the code
    // the record holds afterwards.
    struct Case {
        int code;
        int applied;
        int becomes;
    };
    // Code 2 is the one case where the last two differ: it applies 3 but turns into 4, so that the
    // next application gives 2 and not 0.
    for (const Case& c : {Case{0, 3, 3}, Case{1, 7, 7}, Case{2, 3, 4}, Case{3, 0, 0}, Case{4, 2, 2}, Case{5, 6, 6},
                          Case{6, 5, 5}, Case{7, 1, 1}, Case{8, 9, 9}, Case{9, 8, 8}}) {
        history_.Clear();
        applied_.clear();
        CTextUndoRecord& record = Push(c.code);
        history_.Undo();
        EXPECT_EQ(applied_.back(), c.applied) << c.code;
        EXPECT_EQ(record.operation, c.becomes) << c.code;
    }
    // Enter: undo joins (3 on the split), redo splits again (4 applies 2).
    history_.Clear();
    applied_.clear();
    Push(CTextUndoRecord::kEnter);
    history_.Undo();
    history_.Redo();
    history_.Undo();
    // The record goes from 2 to 4, back to 2, and to 4 again, applying 3, 2 and 3 on the way.
    EXPECT_EQ(applied_, (std::vector<int>{3, 2, 3}));
}

TEST_F(TextUndoHistoryTest, UndoAndRedoAtTheEndsDoNothing)
{
    history_.Undo();
    history_.Redo();
    // Neither end of an empty history reaches the callback.
    EXPECT_TRUE(applied_.empty());
}

}
