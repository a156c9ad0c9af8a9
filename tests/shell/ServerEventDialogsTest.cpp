// The server-event editor, its parameter dialog and the property-value
// dialogs, run over the designer's main window as a user runs them: texts
// typed into the fields, OK or Cancel, the questions answered, and what
// reaches the project and its file.
#include "canvas/draw/CGridViewWnd.h"
#include "DialogProbe.h"
#include "dynamic/ServerEventSignature.h"
#include "editors/dynamic/CNDialogEventAdd.h"
#include "editors/dynamic/CNDialogEventParamerAdd.h"
#include "editors/dynamic/CNDialogEventProperty.h"
#include "editors/dynamic/CNDialogEventPropertyADD.h"
#include "editors/dynamic/CNTabEventFunction.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/helpers/Md5Helpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "support/MainWindowRun.h"
#include "support/ScreenPicture.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUISelectButtom.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace server_event_dialogs_test {

// The class and function names in here have to agree with the News and GetList that the tests
// type, because the editor looks the main function up in the logic code.
const std::wstring kLogic = L"<?php\nnamespace QVServers\\BLLEvents;\nclass News extends \\QVServers\\Pages\\SYSBLL {\n"
                            L"    public function GetList($a, $b) { return $a . $b; }\n}";
const std::wstring kData = L"<?php\nnamespace QVServers\\DALEvents;\nclass News extends \\QVServers\\DAL\\DBBase {\n}";

os::POINT Centre(const os::RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The probe can be passed wherever the dialog itself is expected, and it adds what a test needs to
// steer it, such as the button rectangles and whether the dialog has ended.
template <class Dialog>
using Probe = tavrotest::DialogProbe<Dialog>;

// One set of entries for the editor. The tests fill it by position, so the order of the fields
// matters.
struct EditorTexts {
    std::wstring name;
    std::wstring className;
    std::wstring function;
    std::wstring logic;
    std::wstring data;
};

class ServerEventDialogsTest : public tavrotest::MainWindowFixture {
protected:
    ServerEventDialogsTest()
    {
        // A system function of PHP projects taking a string and a number.
        for (const char* folder : {"Data", "data"}) {
            // Written under both spellings so that the file is found on a case-sensitive file
            // system whichever one is asked for.
            fs::create_directories(data_.Path() / folder);
            std::ofstream(data_.Path() / folder / "var.tc") << "sys_foo2,foo_value,1,0,1,0\n";
        }
        TheApp().GetConfig().authorName = L"作者";
    }
    // The configuration belongs to the application object and outlives the fixture, so the name
    // must not leak into other tests.
    ~ServerEventDialogsTest() override { TheApp().GetConfig().authorName.clear(); }

    // Runs the dialog: the step while it is open, then OK; when it is still
    // open afterwards, the check and Cancel.
    template <class Dialog>
    int Run(Probe<Dialog>& dialog, const std::function<void(Dialog&)>& fill,
            const std::function<void(Dialog&)>& stillOpen = {})
    {
        // Queued before RunModal, which blocks until the dialog ends; the step then runs from
        // inside the modal loop, once the window is visible.
        harness.WhenIdle(
            [&] {
                fill(dialog);
                // Apart in time, so that no two clicks make a double click.
                harness.Advance(1000);
                harness.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
                // OK ends the dialog when the input is accepted and also when nothing was changed.
                // Only a refusal leaves it open, and then Cancel has to close it or RunModal would
                // not return.
                if (dialog.Ended())
                    return;
                // Tells apart two outcomes that both return IDCANCEL: a refusal, where this is
                // true, and OK on unchanged data, where it stays false.
                stillOpen_ = true;
                if (stillOpen)
                    stillOpen(dialog);
                harness.Advance(1000);
                harness.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
            },
            [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        stillOpen_ = false;
        return dialog.RunModal(true);
    }

    static void Fill(CNDialogEventAdd& dialog, const EditorTexts& texts)
    {
        dialog.NameEdit()->SetText(texts.name, true);
        dialog.FunctionTab()->ClassEdit()->SetText(texts.className, true);
        dialog.FunctionTab()->FunctionEdit()->SetText(texts.function, true);
        dialog.LogicArea()->SetText(texts.logic);
        dialog.DataArea()->SetText(texts.data);
    }

    // A null event makes the editor create a new one, otherwise the given record is edited. The
    // name and the edited record are copied out here because the dialog is destroyed on return.
    int RunEditor(ServerEventRecord* event, const EditorTexts& texts,
                  const std::function<void(CNDialogEventAdd&)>& stillOpen = {})
    {
        Probe<CNDialogEventAdd> dialog(event);
        const int result = Run<CNDialogEventAdd>(dialog, [&](CNDialogEventAdd& d) { Fill(d, texts); }, stillOpen);
        savedName_ = dialog.GetEventName();
        edited_ = dialog.GetEditedEvent();
        return result;
    }

    // Adds a parameter through the function tab's popup command and the
    // parameter dialog.
    void AddParam(CNDialogEventAdd& editor, const std::wstring& name, int type)
    {
        CNTabEventFunction& tab = *editor.FunctionTab();
        // The step is queued first because the SendMessage below does not come back until the
        // parameter dialog has closed. Name and type are captured by value, so the queued step
        // keeps its own copies.
        harness.WhenIdle([&, name, type] {
            // The tab creates this dialog itself, so the test can reach it only through the handle
            // of the active window.
            auto* dialog = dynamic_cast<CNDialogEventParamerAdd*>(os::CWnd::FromHandlePermanent(harness.Active()));
            ASSERT_NE(dialog, nullptr);
            dialog->GetEdit(CNDialogEventParamerAdd::kNameId)->SetText(name, true);
            dialog->GetEdit(CNDialogEventParamerAdd::kTypeId)->SelectOptionByValue(type, true);
            harness.Advance(1000);
            harness.Click(dialog->m_hWnd, Centre(dialog->OkRect()));
        });
        os::SendMessage(tab.m_hWnd, CUIMenuOwner::kExecuteMessage, 1, 0);
    }

    // Every message and question so far, oldest first; the tests look at the end of the list or
    // compare its size.
    std::vector<std::wstring> Said() const { return prompts_.Texts(); }

    // Has to run before Project() or ProjectFile() is used, as both dereference project_.
    void MakePhpProject()
    {
        project_ = std::make_unique<tavrotest::PageProject>(std::vector<std::wstring>{});
        project_->Model().kind = 2;
    }
    CProjectModel& Project() { return project_->Model(); }
    fs::path ProjectFile() const { return fs::path(os::ToUtf8(project_->Model().folder)) / "site.tpro"; }

    os::TestHarness harness{{1600, 900}};
    std::unique_ptr<tavrotest::PageProject> project_;
    std::wstring savedName_;
    // Not owned: after a successful save it points at the record inside the project.
    ServerEventRecord* edited_ = nullptr;
    bool stillOpen_ = false;
};

TEST_F(ServerEventDialogsTest, NewEventIsCheckedAgainstItsCodeAndSaved)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakePhpProject();
        // The name is typed in mixed case but stored, and quoted in the question, in lower case.
        EXPECT_EQ(RunEditor(nullptr, {L"MyEvent", L"News", L"GetList", kLogic, kData}), os::IDOK);
        EXPECT_EQ(savedName_, L"myevent");
        EXPECT_EQ(Said().back(), L"确定要保存事件\"myevent\"？");
        ServerEventRecord* saved = Project().FindServerEvent(L"myevent");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(edited_, saved);
        EXPECT_TRUE(std::regex_match(os::ToUtf8(saved->identifier), std::regex("[0-9A-Fa-f]{32}")));
        EXPECT_FLOAT_EQ(saved->version, 1.0f);
        EXPECT_EQ(saved->author, L"作者");
        EXPECT_EQ(saved->requestType, EventMethod::Load);
        // The digest covers the name as stored, then class, function, data script and logic
        // script, with the data before the logic.
        EXPECT_EQ(ServerEventDigest(*saved),
                  Md5OfText(L"myeventNewsGetList" + kData + kLogic + L"2"));
        // Unlike the digest, the signature leaves out the event name, takes in the identifier and
        // strips whitespace from both scripts, so a change in spacing alone does not alter it.
        EXPECT_EQ(saved->signature,
                  Md5OfText(L"NewsGetList" + RemoveWhitespace(kData) + RemoveWhitespace(kLogic) + saved->identifier
                            + L"2"));
        EXPECT_TRUE(fs::exists(ProjectFile()));

        // The rows build on the event saved above. MYEVENT collides with myevent because names are
        // compared without case, and the message quotes the typed spelling. A class called common,
        // in either case, needs logic code but may have no data script. N and G consist of a valid
        // letter and are still refused, so one character is too short. SYS_Bar is not in var.tc,
        // while SYS_Foo is known but gets no parameters here.
        struct Case {
            EditorTexts texts;
            std::wstring shown;
        } refused[] = {
            {{L"", L"News", L"GetList", kLogic, kData}, L"请填写事件名称"},
            {{L"MYEVENT", L"News", L"GetList", kLogic, kData}, L"事件名称：\"MYEVENT\"已经存在！"},
            {{L"other", L"News", L"GetItem", kLogic, kData}, L"无法在逻辑类\"News\"中找到函数名称:\"GetItem\""},
            {{L"other", L"common", L"GetList", L"", L""}, L"请填写逻辑类代码"},
            {{L"other", L"Common", L"GetList", kLogic, kData}, L"common类中不能填写数据脚本！"},
            {{L"other", L"N", L"GetList", kLogic, kData}, L"类名称只能是字母加数字下划线，且开头不能为数字"},
            {{L"other", L"News", L"G", kLogic, kData}, L"主函数名称只能是字母加数字下划线，且开头不能为数字"},
            {{L"other", L"Gone", L"GetList", L"", L""}, L"类“Gone”不存在！请填写相关的逻辑和数据类"},
            {{L"other", L"News", L"SYS_Bar", L"", L""}, L"无效的系统函数！"},
            {{L"other", L"News", L"SYS_Foo", L"", L""}, L"系统函数参数错误，请查考对应的文档说明！"},
        };
        for (const Case& c : refused) {
            EXPECT_EQ(RunEditor(nullptr, c.texts), os::IDCANCEL) << os::ToUtf8(c.shown);
            // Makes sure that the IDCANCEL came from a refusal and not from an OK that found
            // nothing to save.
            EXPECT_TRUE(stillOpen_);
            EXPECT_EQ(Said().back(), c.shown);
        }
        // None of the refused entries left a record behind; only myevent is there.
        EXPECT_EQ(Project().GetServerEvents().size(), 1u);
    });
}

TEST_F(ServerEventDialogsTest, SystemFunctionTakesItsParametersAndLosesTheClass)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakePhpProject();
        // Run is called directly instead of RunEditor because the parameters must be added after
        // the fields are filled and before OK is clicked.
        Probe<CNDialogEventAdd> dialog(nullptr);
        Run<CNDialogEventAdd>(dialog, [&](CNDialogEventAdd& d) {
            Fill(d, {L"sysevent", L"News", L"SYS_Foo", L"", L""});
            // Added in the order in which the function takes them: the string with type 1, then
            // the number with type 0.
            AddParam(d, L"text", 1);
            AddParam(d, L"count", 0);
            EXPECT_EQ(d.FunctionTab()->Grid().GetRowCount(), 2);
        });
        const ServerEventRecord* saved = Project().FindServerEvent(L"sysevent");
        ASSERT_NE(saved, nullptr);
        // A system function is stored in lower case, and the class News that was typed is dropped.
        EXPECT_EQ(saved->mainFunction, L"sys_foo");
        EXPECT_EQ(saved->className, L"");
        ASSERT_EQ(saved->parameters.size(), 2u);
        EXPECT_EQ(saved->parameters[0].name, L"text");
        EXPECT_EQ(saved->parameters[1].type, 0);
    });
}

TEST_F(ServerEventDialogsTest, EditingKeepsOrRenamesAndSharesTheClassCode)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakePhpProject();
        ASSERT_EQ(RunEditor(nullptr, {L"first", L"News", L"GetList", kLogic, kData}), os::IDOK);
        ServerEventRecord* first = Project().FindServerEvent(L"first");
        // Users and author are set to values that a save would not produce, so that their reset by
        // the rename further down can be seen.
        first->users.insert(L"pkg");
        first->author = L"someone";
        const std::wstring key = first->identifier;
        // File time and prompt count are noted to prove that the next OK neither writes nor asks.
        const auto written = fs::last_write_time(ProjectFile());
        const size_t asked = Said().size();

        // The same texts as stored: the dialog closes on OK but reports IDCANCEL, since nothing
        // was saved.
        EXPECT_EQ(RunEditor(first, {L"first", L"News", L"GetList", kLogic, kData}), os::IDCANCEL);
        EXPECT_FALSE(stillOpen_);
        EXPECT_EQ(Said().size(), asked);
        EXPECT_EQ(fs::last_write_time(ProjectFile()), written);

        // A second event of the class without code uses the first one's.
        ASSERT_EQ(RunEditor(nullptr, {L"second", L"News", L"GetList", L"", L""}), os::IDOK);
        // The record keeps its empty script; the code is found through the class name, not copied
        // into the second event.
        EXPECT_EQ(Project().FindServerEvent(L"second")->logicScript, L"");

        // New code for the class goes to every event of it.
        const std::wstring newLogic = kLogic + L"\n// v2";
        ASSERT_EQ(RunEditor(Project().FindServerEvent(L"second"), {L"second", L"News", L"GetList", newLogic, kData}),
                  os::IDOK);
        // The overwrite question is not the last prompt but the one before it.
        EXPECT_EQ(Said()[Said().size() - 2], L"News 类已经存在，确定要覆盖原有的类？");
        first = Project().FindServerEvent(L"first");
        EXPECT_EQ(first->logicScript, newLogic);
        const std::wstring firstSignature = first->signature;
        // Recomputes the signature in place. Getting the same value shows that sharing the code
        // had already renewed the signature of the first event, which was not itself open in the
        // editor.
        UpdateSignature(*first);
        EXPECT_EQ(first->signature, firstSignature);

        // Only the name differs from what is stored, so the effects checked below come from the
        // rename.
        ASSERT_EQ(RunEditor(first, {L"Renamed", L"News", L"GetList", newLogic, kData}), os::IDOK);
        EXPECT_EQ(Project().FindServerEvent(L"first"), nullptr);
        const ServerEventRecord* renamed = Project().FindServerEvent(L"renamed");
        ASSERT_NE(renamed, nullptr);
        EXPECT_EQ(edited_, renamed);
        // The identifier survives a rename, so the event can still be recognised under its new
        // name.
        EXPECT_EQ(renamed->identifier, key);
        // One step of 0.001 above the initial 1.0: neither the unchanged OK nor the code taken
        // over from the second event raised the version.
        EXPECT_NEAR(renamed->version, 1.001f, 1e-6);
        // The author becomes the one from the configuration, replacing "someone", and the list of
        // users is emptied.
        EXPECT_EQ(renamed->author, L"作者");
        EXPECT_TRUE(renamed->users.empty());
    });
}

TEST_F(ServerEventDialogsTest, ParameterDialogStartsWithDefaultsAndRefusesBadInput)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        Probe<CNDialogEventParamerAdd> fresh(nullptr);
        // A null record opens the dialog with its defaults. The name "a" is a valid letter but too
        // short, so OK is refused and Cancel gives the result.
        EXPECT_EQ(Run<CNDialogEventParamerAdd>(fresh, [&](CNDialogEventParamerAdd& d) {
                      EXPECT_EQ(d.GetEdit(CNDialogEventParamerAdd::kTypeId)->GetText(), L"字符串");
                      EXPECT_EQ(d.GetEdit(CNDialogEventParamerAdd::kSourceId)->GetText(), L"None");
                      EXPECT_EQ(d.RequiredChoice()->GetSelectedItem()->text, L"是");
                      d.GetEdit(CNDialogEventParamerAdd::kNameId)->SetText(L"a", true);
                  }),
                  os::IDCANCEL);
        EXPECT_EQ(Said().back(), L"参数名称只能是字母加数字下划线，且开头不能为数字");

        EventParamRecord param{L"when", 1, L"now", 2, L"", 1};
        Probe<CNDialogEventParamerAdd> badDate(&param);
        Run<CNDialogEventParamerAdd>(badDate, [&](CNDialogEventParamerAdd& d) {
            // Month 13 and day 40 do not exist, so the text cannot be read as a date, the type
            // this parameter has.
            d.GetEdit(CNDialogEventParamerAdd::kDefaultId)->SetText(L"2015-13-40", true);
        });
        EXPECT_EQ(Said().back(), L"无法将\"2015-13-40\"转化为日期类型");

        const size_t asked = Said().size();
        // The refused date was cancelled and never reached param, so this dialog opens on the
        // original values and OK closes it without a prompt.
        Probe<CNDialogEventParamerAdd> unchanged(&param);
        EXPECT_EQ(Run<CNDialogEventParamerAdd>(unchanged, [](CNDialogEventParamerAdd&) {}), os::IDCANCEL);
        EXPECT_FALSE(stillOpen_);
        EXPECT_EQ(Said().size(), asked);
    });
}

TEST_F(ServerEventDialogsTest, PropertyValuesRefuseRepeatsAndSaveOnlyChanges)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        // The dialogs below get pointers to these two records, so they are declared outside the
        // loop and outlive each dialog.
        NamedValue size{L"size", L"12", 0};
        NamedValue other{L"other", L"", 1};
        struct Case {
            const wchar_t* name;
            int type;  // -1: none chosen
            const wchar_t* value;
            const wchar_t* shown;
        } cases[] = {
            {L"Size", 1, L"", L"名称重复！"},
            {L"width", -1, L"", L"请选择有效的参数类型"},
            {L"w", 1, L"", L"名称只能是字母加数字下划线，且开头不能为数字"},
            {L"width", 3, L"1x5", L"无法将\"1x5\"转化为小数类型"},
        };
        // Size repeats the sibling size although the case differs. For width with -1 no type is
        // selected at all, which shows that a new value starts without one. 1x5 fails only because
        // type 3 wants a decimal number.
        for (const Case& c : cases) {
            Probe<CNDialogEventPropertyADD> dialog(nullptr);
            dialog.SetSiblings({&size, &other});
            Run<CNDialogEventPropertyADD>(dialog, [&](CNDialogEventPropertyADD& d) {
                d.GetEdit(CNDialogEventPropertyADD::kNameId)->SetText(c.name, true);
                if (c.type >= 0)
                    d.GetEdit(CNDialogEventPropertyADD::kTypeId)->SelectOptionByValue(c.type, true);
                d.GetEdit(CNDialogEventPropertyADD::kValueId)->SetText(c.value, true);
            });
            EXPECT_TRUE(stillOpen_) << os::ToUtf8(c.shown);
            EXPECT_EQ(prompts_.Asked().back().text, c.shown);
        }
        EXPECT_EQ(prompts_.Asked().back().style, os::PromptStyle::Plain);

        EventPropertyRecord reference{L"ID", L"myevent", L"标题", {size}};
        const size_t asked = Said().size();
        // OK on untouched data ends the dialog without a question and returns IDCANCEL.
        Probe<CNDialogEventProperty> same(reference);
        EXPECT_EQ(Run<CNDialogEventProperty>(same, [](CNDialogEventProperty&) {}), os::IDCANCEL);
        EXPECT_EQ(Said().size(), asked);

        Probe<CNDialogEventProperty> changed(reference);
        // Changing the title alone is enough for a save. The result lands in reference itself, and
        // the value list, which was not touched, keeps its one entry.
        EXPECT_EQ(Run<CNDialogEventProperty>(changed,
                                             [](CNDialogEventProperty& d) { d.TitleEdit()->SetText(L"新标题", true); }),
                  os::IDOK);
        EXPECT_EQ(Said().back(), L"确定要保存事件属性值？");
        EXPECT_EQ(reference.title, L"新标题");
        ASSERT_EQ(reference.values.size(), 1u);
    });
}

TEST_F(ServerEventDialogsTest, FunctionTabPicture)
{
    tavrotest::RunMainWindow(harness, [&](CTAVROSoftDlg&) {
        MakePhpProject();
        ServerEventRecord event;
        event.name = L"myevent";
        event.className = L"News";
        event.mainFunction = L"GetList";
        // The two parameters differ in every field, so the picture shows two distinct contents for
        // whatever the grid displays.
        event.parameters = {{L"a", 2, L"", 1, L"", 1}, {L"b", 1, L"0", 0, L"^\\d+$", 0}};
        CNDialogEventAdd dialog(&event);
        // Run is not used here because it would click OK; this dialog is only looked at and then
        // cancelled.
        harness.WhenIdle(
            [&] {
                // Lets outstanding painting finish before the screen is compared with the stored
                // picture.
                harness.Pump();
                EXPECT_TRUE(tavrotest::ScreenMatchesGolden("editors", "server-event-editor", {8, 400}));
                harness.Advance(1000);
                harness.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
            },
            [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        dialog.RunModal(true);
    });
}

}
