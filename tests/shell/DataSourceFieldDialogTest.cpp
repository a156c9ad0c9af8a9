// The column dialog of the data-source editor driven as a user drives it:
// texts typed, a type chosen from its list, OK; what it refuses and what it
// stores.
#include "editors/dynamic/CNDialogDataDBField.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScriptedPrompts.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/controls/CUIEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using Field = CNDialogDataDBField;

namespace data_source_field_dialog_test {

constexpr std::uint64_t kApartMs = 1000;

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Lets Run read the protected end flag after OK, to tell a dialog that closed from one that
// refused its input.
struct ProbeField : Field {
    using Field::Field;
    bool Ended() const { return ended_; }
};

class DataSourceFieldDialogTest : public testing::Test {
protected:
    // Chooses the type from the list of the type field as a click would.
    void ChooseType(Field& dialog, int code)
    {
        CUIEdit& type = *dialog.GetEdit(Field::kTypeId);
        os::RECT client{};
        os::GetClientRect(type.m_hWnd, &client);
        harness_.Advance(kApartMs);
        // Six pixels in from the right edge, where the list is dropped: a client area of 120 by 24
        // is clicked at (114, 12).
        harness_.Click(type.m_hWnd, os::POINT{client.right - 6, client.bottom / 2});
        ASSERT_NE(type.OpenList(), nullptr);
        // The type code doubles as the position in the option list, so the options must stay in
        // code order; at() throws for a code past the end.
        const CUIDropOption& option = type.GetOptions().at(std::size_t(code));
        harness_.Click(type.OpenList()->m_hWnd, Centre(option.rect));
    }

    // Runs the dialog on the column: the step, then OK; Cancel when it is
    // still open. The dialog's result.
    int Run(CDataFieldInfo& field, const std::map<std::wstring, CDataFieldInfo>* fields,
            const std::function<void(Field&)>& step)
    {
        // The dialog gets the caller's column by pointer and writes to it when OK is accepted, so
        // the tests check the field itself. A null map means there are no other columns to compare
        // names with.
        ProbeField dialog(&field, fields);
        harness_.WhenIdle(
            [&] {
                step(dialog);
                harness_.Advance(kApartMs);
                harness_.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
                stillOpen_ = !dialog.Ended();
                if (!stillOpen_)
                    return;
                harness_.Advance(kApartMs);
                harness_.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
            },
            [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        return dialog.RunModal(true);
    }

    // Only the length is set. The type keeps its default, 100, which the tests use as the mark of
    // a column that was never stored.
    static CDataFieldInfo NewColumn()
    {
        CDataFieldInfo field;
        field.length = 50;
        return field;
    }

    os::TestHarness harness_{{1600, 900}};
    tavrotest::ScriptedPrompts prompts_;
    bool stillOpen_ = false;
};

TEST_F(DataSourceFieldDialogTest, NewColumnsAreCheckedAndStoredInTheirTypesLimits)
{
    const std::map<std::wstring, CDataFieldInfo> taken{{L"title", {.name = L"title", .type = 1}}};
    // Rows that expect a refusal leave out the last two members, which are then null and 0 and are
    // not read.
    struct Case {
        const wchar_t* name;
        int type;  // -1: the type is not chosen (字符串 stays)
        const wchar_t* length;
        const wchar_t* said;  // null: stored
        const wchar_t* storedName;
        int storedLength;
    } cases[] = {
        {L" Summary ", -1, L"80", nullptr, L"summary", 80},
        {L"1abc", -1, L"50", L"请填写有效的字段名称(字母+数字组合，并且开头必须为字母)"},
        {L"a", -1, L"50", L"请填写有效的字段名称(字母+数字组合，并且开头必须为字母)"},
        {L"新闻", -1, L"50", L"请填写有效的字段名称(字母+数字组合，并且开头必须为字母)"},
        {L"id", 0, nullptr, L"id 为系统字段，不能添加！"},
        {L"hot", 1, nullptr, L"hot 为系统字段，不能添加！"},
        {L"body", -1, L"", L"字符串的长度不能设置为“0”？"},
        {L"body", -1, L"5.5", L"字符串的长度不能设置为“0”？"},
        {L"price", 3, L"12", nullptr, L"price", 8},
        {L"", 8, L"30", nullptr, L"txtimages", 20},
        {L"hits", 0, L"-5", nullptr, L"hits", 0},
        {L"", 5, nullptr, nullptr, L"hot", 0},
        {L"Title", -1, L"50", L"字段的名称已经存在，请更换！"},
    };
    for (const Case& c : cases) {
        CDataFieldInfo field = NewColumn();
        const int result = Run(field, &taken, [&](Field& d) {
            // The type comes first, because types such as 5 and 8 put in a name of their own. An
            // empty name in the table leaves that one in place, which is how "hot" and "txtimages"
            // are reached.
            if (c.type >= 0)
                ChooseType(d, c.type);
            if (*c.name)
                d.GetEdit(Field::kNameId)->SetText(c.name, true);
            // Null leaves the 50 of the new column in place, while an empty string clears the box
            // and is refused for a string column.
            if (c.length)
                d.GetEdit(Field::kLengthId)->SetText(c.length, true);
        });
        const std::string label = os::ToUtf8(c.name) + " " + std::to_string(c.type);
        if (c.said) {
            EXPECT_TRUE(stillOpen_) << label;
            EXPECT_EQ(prompts_.Texts().back(), c.said) << label;
            EXPECT_EQ(field.type, 100) << label;
            continue;
        }
        // Values are fitted to the type's limits without a message: type 3 turns 12 into 8, type 8
        // turns 30 into 20 and type 0 turns -5 into 0. " Summary " is trimmed and lower-cased.
        EXPECT_EQ(result, os::IDOK) << label;
        EXPECT_EQ(field.name, c.storedName) << label;
        EXPECT_EQ(field.length, c.storedLength) << label;
        EXPECT_EQ(field.type, c.type < 0 ? 1 : c.type) << label;
    }
}

TEST_F(DataSourceFieldDialogTest, ANamedTypeForcesItsNameUntilAnotherTypeIsChosen)
{
    // Filled inside the step, because the edit boxes are gone once Run returns.
    std::wstring forced, afterText, afterString;
    bool nameEnabled = true, lengthEnabled = true;
    CDataFieldInfo field = NewColumn();
    Run(field, nullptr, [&](Field& d) {
        ChooseType(d, 5);
        forced = d.GetEdit(Field::kNameId)->GetText();
        nameEnabled = d.GetEdit(Field::kNameId)->IsEnabled();
        lengthEnabled = d.GetEdit(Field::kLengthId)->IsEnabled();
        // Leaving type 5 empties the name it forced. The later change from 7 to 1 keeps "body",
        // which was typed.
        ChooseType(d, 7);
        afterText = d.GetEdit(Field::kNameId)->GetText();
        d.GetEdit(Field::kNameId)->SetText(L"body", true);
        ChooseType(d, 1);
        afterString = d.GetEdit(Field::kNameId)->GetText();
    });
    EXPECT_EQ(forced, L"Hot");
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(lengthEnabled);
    EXPECT_EQ(afterText, L"");
    EXPECT_EQ(afterString, L"body");
    EXPECT_EQ(field.name, L"body");
    // The 50 outlives the detour through type 5, whose length box is disabled.
    EXPECT_EQ(field.length, 50);
}

TEST_F(DataSourceFieldDialogTest, AStoredColumnChangesOnlyItsTextsAfterTheQuestion)
{
    const CDataFieldInfo stored{.name = L"title", .alias = L"标题", .type = 1, .length = 100, .nullAllowed = 0};
    CDataFieldInfo field = stored;
    bool nameEnabled = true;
    // OK without a change closes the dialog, asks nothing and reports IDCANCEL.
    EXPECT_EQ(Run(field, nullptr, [&](Field& d) { nameEnabled = d.GetEdit(Field::kNameId)->IsEnabled(); }),
              os::IDCANCEL);
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(stillOpen_);
    EXPECT_TRUE(prompts_.Texts().empty());

    // Answers the coming question with Cancel, which must leave the dialog open and the column
    // untouched. The later run has no queued answer and is accepted.
    prompts_.Queue(os::PromptAnswer::Cancel);
    EXPECT_EQ(Run(field, nullptr, [](Field& d) { d.GetEdit(Field::kAliasId)->SetText(L"题目", true); }),
              os::IDCANCEL);
    EXPECT_TRUE(stillOpen_);
    EXPECT_EQ(field, stored);

    EXPECT_EQ(Run(field, nullptr,
                  [](Field& d) {
                      d.GetEdit(Field::kAliasId)->SetText(L"题目", true);
                      d.GetEdit(Field::kLengthId)->SetText(L"7", true);
                  }),
              os::IDOK);
    EXPECT_EQ(prompts_.Texts().back(), L"确定要修改字段属性值？");
    EXPECT_EQ(field.alias, L"题目");
    // The 7 typed into the length box is dropped: a stored column takes over the new alias but not
    // a new length.
    EXPECT_EQ(field.length, 100);
    EXPECT_EQ(field.name, L"title");
}

}
