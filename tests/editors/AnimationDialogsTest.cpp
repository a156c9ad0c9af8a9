// The animation settings dialog and the keyframe value dialog as tables of
// what a user types: which texts are refused with which message, what the
// accepted values become, and the CSS text each keyframe value gets.
#include "editors/animation/CNDialogAnKeyFrameValues.h"
#include "editors/animation/CNDialogAnimationAdd.h"
#include "QuietEventDialogHost.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/animation/AnimPropertyKind.h"
#include "model/animation/KeyFrames.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/ScriptedPrompts.h"
#include "uikit/controls/CUIEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace animation_dialogs_test {

// Runs two modal dialogs with no user present and compares their results with tables. Each run
// schedules an idle callback before the blocking RunModal call; the callback fills the edits,
// sends OK, and sends Cancel if the dialog is still open, so that RunModal can return. The
// returned code, the prompts collected meanwhile and the resulting data are then checked. The
// keyframe text table skips all this and calls the static builder directly, without a window.
struct EndedFlag : os::CDialogEx {
    // Naming ended_ through the derived struct gets past protected access, yet the pointer belongs
    // to the base class that declares it, so it can be applied to any CDialogEx.
    static bool Of(const os::CDialogEx& dialog) { return dialog.*(&EndedFlag::ended_); }
};

// The defaults form a set the dialog accepts, so a table row changes at most one field and a
// refusal can only come from that field.
struct Typed {
    std::wstring name = L"Anim_2";
    std::wstring duration = L"1.5";
    std::wstring delay = L"";
    std::wstring count = L"2";
};

// Values are copied out even when the dialog was refused or cancelled; the refusal tests look only
// at the code and the prompts.
struct Outcome {
    int result = 0;
    std::vector<std::wstring> said;
    CAnimationData values;
};

class AnimationDialogsTest : public testing::Test {
protected:
    // Makes the dialogs' edits plain.
    struct EditHost : tavrotest::QuietEventDialogHost {
        // The caller's slot owns the new edit, and the unnamed string argument is ignored.
        void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t*, const os::RECT& rect,
                      os::UINT id, int editType) override
        {
            slot = std::make_unique<CUIEdit>();
            slot->Create(parent, rect, id, editType);
        }
    } host_;

    // Types into the settings dialog and presses OK once; a refusal is
    // answered and the dialog cancelled.
    Outcome RunAdd(const CAnimationData* animation, const std::optional<Typed>& typed)
    {
        // Exists before the dialog runs, so that messages raised while OK is handled are
        // collected.
        tavrotest::ScriptedPrompts prompts;
        CNDialogAnimationAdd dialog(animation, L"0123456789");
        // Must be scheduled before RunModal, which does not return until the dialog has ended. The
        // captured references stay valid because the dialog and the typed text outlive that call.
        harness_.WhenIdle([&] {
            // Without typed text the fields keep what the dialog itself put there, which is how
            // the unchanged edit is tested.
            if (typed) {
                dialog.GetEdit(CNDialogAnimationAdd::kNameId)->SetText(typed->name, false);
                dialog.GetEdit(CNDialogAnimationAdd::kDurationId)->SetText(typed->duration, false);
                dialog.GetEdit(CNDialogAnimationAdd::kDelayId)->SetText(typed->delay, false);
                dialog.GetEdit(CNDialogAnimationAdd::kCountId)->SetText(typed->count, false);
            }
            // SendMessage returns only after the dialog has handled OK, so the ended flag is
            // already up to date on the next line.
            os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            // A refused dialog stays open; without this Cancel the modal loop would go on waiting.
            if (!EndedFlag::Of(dialog))
                os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
        });
        Outcome outcome;
        outcome.result = dialog.RunModal(false);
        outcome.said = prompts.Texts();
        outcome.values = dialog.GetResult();
        return outcome;
    }

    os::TestHarness harness_;
};

const wchar_t kBadName[] = L"动画名称必须为字母开头，由(数字、字母、-)组成！";
const wchar_t kBadDuration[] = L"无效动画播放时间！";
const wchar_t kBadCount[] = L"无效动画播放次数！";

// The function alters a default Typed in place, and the message is the one prompt expected for it.
struct RefusalCase {
    const char* what;
    std::function<void(Typed&)> type;
    const wchar_t* message;
};

TEST_F(AnimationDialogsTest, TheSettingsDialogRefusesBadFieldsWithTheirMessages)
{
    const RefusalCase cases[] = {
        {"one letter", [](Typed& t) { t.name = L"a"; }, kBadName},
        {"hyphen", [](Typed& t) { t.name = L"a-b"; }, kBadName},
        {"zero time", [](Typed& t) { t.duration = L"0"; }, kBadDuration},
        {"time with unit", [](Typed& t) { t.duration = L"1s"; }, kBadDuration},
        {"zero count", [](Typed& t) { t.count = L"0"; }, kBadCount},
        {"negative count", [](Typed& t) { t.count = L"-3"; }, kBadCount},
    };
    for (const RefusalCase& c : cases) {
        // A fresh set per row keeps one row's bad field from leaking into the next.
        Typed typed;
        c.type(typed);
        const Outcome outcome = RunAdd(nullptr, typed);
        // This code comes from the Cancel that RunAdd sends after the refusal, so the dialog must
        // not have closed on OK.
        EXPECT_EQ(outcome.result, os::IDCANCEL) << c.what;
        // Comparing whole vectors also fails when a second message follows the first.
        EXPECT_EQ(outcome.said, std::vector<std::wstring>{c.message}) << c.what;
    }
}

struct AcceptCase {
    const char* what;
    std::function<void(Typed&)> type;
    std::function<void(const CAnimationData&)> check;
};

TEST_F(AnimationDialogsTest, TheSettingsDialogAcceptsNamesDelaysAndCountsAsUsersWriteThem)
{
    // A delay of -2 is accepted and stored as 0, while a count of -3 is refused in the table
    // above. The count word is matched despite the blanks around it and becomes -1, the stored
    // form of endless repetition.
    const AcceptCase cases[] = {
        {"a1", [](Typed& t) { t.name = L"a1"; }, [](const CAnimationData& v) { EXPECT_EQ(v.name, L"a1"); }},
        {"empty delay", [](Typed&) {}, [](const CAnimationData& v) { EXPECT_EQ(v.delay, 0.0f); }},
        {"negative delay", [](Typed& t) { t.delay = L"-2"; }, [](const CAnimationData& v) { EXPECT_EQ(v.delay, 0.0f); }},
        {"INFINTE", [](Typed& t) { t.count = L" INFINTE "; },
         [](const CAnimationData& v) { EXPECT_EQ(v.iterationCount, -1); }},
        {"defaults stored empty", [](Typed&) {},
         [](const CAnimationData& v) {
             EXPECT_EQ(v.name, L"Anim_2");
             EXPECT_FLOAT_EQ(v.duration, 1.5f);
             EXPECT_EQ(v.iterationCount, 2);
             // RunAdd types nothing for these three settings; they must come back as empty strings
             // and not as a spelled-out default.
             EXPECT_EQ(v.direction, L"");
             EXPECT_EQ(v.playState, L"");
             EXPECT_EQ(v.fillMode, L"");
         }},
    };
    for (const AcceptCase& c : cases) {
        Typed typed;
        c.type(typed);
        const Outcome outcome = RunAdd(nullptr, typed);
        EXPECT_EQ(outcome.result, os::IDOK) << c.what;
        // Turning a negative delay into 0 must happen without a prompt.
        EXPECT_TRUE(outcome.said.empty()) << c.what;
        c.check(outcome.values);
    }
}

TEST_F(AnimationDialogsTest, ANewAnimationIsProposedANameAndAnUnchangedEditClosesAsCancelled)
{
    // Still alive when RunAdd creates its own collector below; the later check reads that inner
    // one.
    tavrotest::ScriptedPrompts prompts;
    std::wstring proposed;
    {
        CNDialogAnimationAdd dialog(nullptr, L"0123456789_ONHOVER");
        harness_.WhenIdle([&] {
            proposed = dialog.GetEdit(CNDialogAnimationAdd::kNameId)->GetText();
            os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
        });
        dialog.RunModal(false);
    }
    // The proposal is AN_ followed by the dialog's second constructor argument, unshortened.
    EXPECT_EQ(proposed, L"AN_0123456789_ONHOVER");

    CAnimationData existing;
    existing.name = L"spin";
    existing.duration = 2.0f;
    existing.timing = L"ease-in";
    existing.iterationCount = -1;
    existing.direction = L"alternate";
    const Outcome unchanged = RunAdd(&existing, std::nullopt);
    // A refusal would end in the same code, so the empty prompt list checked next is what tells an
    // unchanged edit from a refused one.
    EXPECT_EQ(unchanged.result, os::IDCANCEL);
    EXPECT_TRUE(unchanged.said.empty());
}

struct ValueCase {
    const wchar_t* name;
    const wchar_t* typed;
    bool ok;
    const wchar_t* text;  // the CSS text, or the refusal's own message
};

TEST(AnimationKeyFrameValues, EachPropertyBuildsItsCssTextOrIsRefused)
{
    // Angles are written with one decimal, 45 giving 45.0deg, and take no px. Translations give
    // whole pixels whether or not px was typed, but a percentage is refused. Opacity stays a bare
    // number within 0 to 1.
    const ValueCase cases[] = {
        {L"rotate", L"45", true, L"rotate(45.0deg)"},
        {L"rotate", L"45px", false, L""},
        {L"skewY", L"-10", true, L"skewY(-10.0deg)"},
        {L"translateX", L"10", true, L"translateX(10px)"},
        {L"translateY", L"7px", true, L"translateY(7px)"},
        {L"translateX", L"10%", false, L""},
        {L"scaleX", L"1.5", true, L"scaleX(1.5)"},
        {L"opacity", L"0.5", true, L"0.5"},
        {L"opacity", L"1.5", false, L"Opacity值只能是0 ~ 1 之间！"},
        {L"opacity", L"abc", false, L""},
    };
    for (const ValueCase& c : cases) {
        const CNDialogAnKeyFrameValues::BuiltValue built = CNDialogAnKeyFrameValues::BuildValue(c.name, c.typed);
        EXPECT_EQ(built.ok, c.ok) << c.name << " " << c.typed;
        // An empty text on a refused row means the builder has no message of its own; the dialog
        // then shows its general one, as the 45px row of the next test expects.
        EXPECT_EQ(c.ok ? built.cssText : built.error, c.text) << c.name << " " << c.typed;
    }
    const CNDialogAnKeyFrameValues::BuiltValue rotate = CNDialogAnKeyFrameValues::BuildValue(L"rotate", L"45");
    EXPECT_EQ(rotate.value.value, 45.0f);
}

TEST_F(AnimationDialogsTest, AValueIsAddedOnceAndANameTakenInAnotherCaseIsRefused)
{
    // Shared by all rows, so the order matters: the two refused adds must leave it alone, and only
    // the last may append.
    KeyFrames keyframe;
    KeyFrameProperty existing;
    // The capital O makes the first row, typed as opacity, collide only if names are compared
    // without regard to case.
    existing.name = L"Opacity";
    existing.kind = AnimPropertyKind::Opacity;
    existing.valueText = L"0.5";
    keyframe.properties.push_back(existing);
    struct Add {
        const wchar_t* name;
        const wchar_t* value;
        int result;
        std::vector<std::wstring> said;
    };
    const Add adds[] = {
        {L"opacity", L"0.2", os::IDCANCEL, {L"帧的属性名称已经存在！"}},
        {L"rotate", L"45px", os::IDCANCEL, {L"无效帧值！"}},
        {L"rotate", L"30", os::IDOK, {}},
    };
    for (const Add& add : adds) {
        tavrotest::ScriptedPrompts prompts;
        CNDialogAnKeyFrameValues dialog(&keyframe);
        harness_.WhenIdle([&] {
            dialog.GetEdit(CNDialogAnKeyFrameValues::kNameId)->SetText(add.name, false);
            dialog.GetEdit(CNDialogAnKeyFrameValues::kValueId)->SetText(add.value, false);
            os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDOK, 0);
            if (!EndedFlag::Of(dialog))
                os::SendMessage(dialog.m_hWnd, os::WM_COMMAND, os::IDCANCEL, 0);
        });
        EXPECT_EQ(dialog.RunModal(false), add.result) << add.name;
        EXPECT_EQ(prompts.Texts(), add.said) << add.name;
    }
    // Two means the existing opacity plus one rotate; stopping here on failure keeps back() from
    // being read on a wrong list.
    ASSERT_EQ(keyframe.properties.size(), 2u);
    EXPECT_EQ(keyframe.properties.back().valueText, L"rotate(30.0deg)");
    EXPECT_EQ(keyframe.properties.back().kind, AnimPropertyKind::Rotate);
}

}
