// The value rule of parameters and property values, the code check of the
// server-event editor over the project's own writers, and its digests.
#include "editors/dynamic/CNDialogEventAdd.h"
#include "dynamic/ServerEventSignature.h"
#include "generate/CLanBaseWrite.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/Md5Helpers.h"
#include "store/CProjectModel.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <chrono>

namespace event_code_check_test {

using tavrotest::ScriptedPrompts;

// The logic and data scripts both declare class News and differ in namespace and base class. One
// case below hands the logic script over as the data script too, and the data lookup must then
// refuse it although the name News is there.
const std::wstring kPhpLogic = L"<?php\nnamespace QVServers\\BLLEvents;\nclass News extends \\QVServers\\Pages\\SYSBLL {\n"
                               L"    public function GetList($a, $b) { return $a . $b; }\n}\n";
const std::wstring kPhpData = L"<?php\nnamespace QVServers\\DALEvents;\nclass News extends \\QVServers\\DAL\\DBBase {\n}\n";
const std::wstring kAspLogic = L"namespace QVServers.BLLEvents {\n public class News : SYSBLL {\n"
                               L"  public string GetList(string a,int b) { return a; }\n }\n}\n";
const std::wstring kAspData = L"namespace QVServers.DALEvents {\n public class News : DataBase { }\n}\n";

// The project must outlive the writer, which is created from a pointer to it, so the projects are
// static and shared by all calls. The kind doubles as the array index and must stay within 0 to 2.
std::unique_ptr<CLanBaseWrite> WriterOf(int kind)
{
    static CProjectModel projects[3];
    projects[kind].kind = kind;
    return CLanBaseWrite::Create(&projects[kind]);
}

ServerEventRecord Code(const std::wstring& logic, const std::wstring& data)
{
    ServerEventRecord record;
    record.logicScript = logic;
    record.dataScript = data;
    return record;
}

// Empty text passes for number, date, decimal, recommended and state. Dates also take the words
// NOW and maxdate, the latter here in lower case with blanks around it, while 2015-13-40 fails
// because there is no month 13.
TEST(EventValueRule, EachTypeTakesItsTexts)
{
    struct Case {
        int type;
        const wchar_t* text;
        bool passes;
        const wchar_t* message;  // on refusal
    } cases[] = {
        {kFieldNumber, L"", true, nullptr},     {kFieldDate, L"", true, nullptr},
        {kFieldDecimal, L"", true, nullptr},    {kFieldRecommended, L"", true, nullptr},
        {kFieldState, L"", true, nullptr},      {kFieldDate, L"NOW", true, nullptr},
        {kFieldDate, L" maxdate ", true, nullptr},
        {kFieldDate, L"2015-13-40", false, L"无法将\"2015-13-40\"转化为日期类型"},
        {kFieldDecimal, L"-3.25", true, nullptr},
        {kFieldDecimal, L"1x5", false, L"无法将\"1x5\"转化为小数类型"},
        {kFieldRecommended, L"是", true, nullptr}, {kFieldState, L"锁定", true, nullptr},
        {kFieldString, L"任何 text 1x5", true, nullptr},
    };
    for (const Case& c : cases) {
        std::wstring message;
        EXPECT_EQ(CheckValueOfFieldType(c.type, c.text, message), c.passes) << c.type << " " << c.text;
        // The message is compared only for the refused texts; what it holds after a pass is left
        // open.
        if (c.message)
            EXPECT_EQ(message, c.message);
    }
}

// The field shown carries two expectations: null means the check passes without a prompt, a text
// means it fails with exactly that one prompt. An empty class name with sys_now passes without
// scripts. The name common is matched in any case, needs a logic script and refuses a data script.
// Names such as Foo( must end in the ordinary "not found" message, not in a pattern error.
TEST(EventCodeCheck, WritersFindTheClassAndFunctionOrSayWhy)
{
    struct Case {
        int kind;
        ServerEventRecord code;
        const wchar_t* className;
        const wchar_t* function;
        const wchar_t* context;
        const wchar_t* shown;  // null: passes
    } cases[] = {
        {kProjectPhp, Code(kPhpLogic, kPhpData), L"News", L"GetList", L"", nullptr},
        {kProjectPhp, Code(kPhpLogic, kPhpData), L"News", L"GetItem", L"",
         L"无法在逻辑类\"News\"中找到函数名称:\"GetItem\""},
        {kProjectPhp, Code(kPhpLogic, kPhpData), L"Other", L"GetList", L"",
         L"无法在逻辑类中找到类名称:\"Other\""},
        {kProjectPhp, Code(kPhpLogic, kPhpLogic), L"News", L"GetList", L"two",
         L"在事件\"two\"中,无法在数据类中找到类名称:\"News\""},
        {kProjectPhp, Code(L"", L""), L"", L"sys_now", L"", nullptr},
        {kProjectAspNet, Code(kAspLogic, kAspData), L"News", L"GetList", L"", nullptr},
        {kProjectAspNet, Code(kAspLogic, kAspData), L"News", L"GetItem", L"",
         L"无法在逻辑类\"News\"中找到函数名称:\"GetItem\""},
        {kProjectHtml, Code(kPhpLogic, L""), L"News", L"GetList", L"", L"无法在逻辑类中找到类名称:\"News\""},
        {kProjectHtml, Code(L"", L""), L"News", L"GetList", L"", L"无法在逻辑类中找到类名称:\"News\""},
        {kProjectPhp, Code(L"", L""), L"COMMON", L"GetList", L"x", L"请填写逻辑类代码"},
        {kProjectPhp, Code(kPhpLogic, kPhpData), L"Common", L"GetList", L"x", L"common类中不能填写数据脚本！"},
        {kProjectHtml, Code(kPhpLogic, L""), L"common", L"GetList", L"", nullptr},
        {kProjectPhp, Code(kPhpLogic, kPhpData), L"Foo(", L"GetList", L"", L"无法在逻辑类中找到类名称:\"Foo(\""},
        {kProjectAspNet, Code(kAspLogic, kAspData), L"..\\x", L"GetList", L"",
         L"无法在逻辑类中找到类名称:\"..\\x\""},
    };
    for (const Case& c : cases) {
        // A new recorder per case, so that Texts() holds only the prompts of this one check.
        ScriptedPrompts prompts;
        auto writer = WriterOf(c.kind);
        const bool passed = CNDialogEventAdd::CheckEventCode(*writer, c.code, c.className, c.function, c.context);
        EXPECT_EQ(passed, c.shown == nullptr) << c.kind << " " << c.className << " " << c.function;
        EXPECT_EQ(prompts.Texts(), c.shown ? std::vector<std::wstring>{c.shown} : std::vector<std::wstring>{});
    }
}

// Only the time is checked here; the result and the prompts are ignored. The first script has 26
// parameters with neither a comma nor a closing parenthesis, the second a list of 100001, $a0 to
// $a99999 and $z. A search whose cost grows steeply with such input would miss the limit of one
// second.
TEST(EventCodeCheck, HostileCodeIsAnsweredAtOnce)
{
    const std::wstring head = L"<?php\nnamespace QVServers\\BLLEvents;\nclass Foo extends \\QVServers\\Pages\\SYSBLL {\n";
    std::wstring noCommas = head + L"public function Foo(";
    for (int i = 0; i < 26; ++i)
        noCommas += L"$a ";
    std::wstring manyParams = head + L"public function Foo(";
    for (int i = 0; i < 100000; ++i)
        manyParams += L"$a" + std::to_wstring(i) + L", ";
    manyParams += L"$z) {}";
    struct Case {
        int kind;
        std::wstring logic;
        const wchar_t* className;
    } cases[] = {
        {kProjectPhp, noCommas, L"Foo"},  {kProjectPhp, manyParams, L"Foo"}, {kProjectPhp, manyParams, L"Foo("},
        {kProjectPhp, manyParams, L"..\\x"}, {kProjectAspNet, manyParams, L"Foo("},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        auto writer = WriterOf(c.kind);
        const auto start = std::chrono::steady_clock::now();
        CNDialogEventAdd::CheckEventCode(*writer, Code(c.logic, L""), c.className, L"Foo", L"");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.className;
    }
}

TEST(EventDigests, FollowTheirFieldLists)
{
    ServerEventRecord event;
    event.name = L"myevent";
    event.className = L"News";
    event.mainFunction = L"GetList";
    event.dataScript = L" d a\t\r\n";
    event.logicScript = L"\nl o ";
    event.description = L"说明";
    event.requestType = EventMethod::Post;
    event.identifier = L"0123456789ABCDEF0123456789ABCDEF";
    event.parameters = {{L"a", 2, L"x", 3, L"^p$", 1}, {L"b", 0, L"", 1, L"", 0}};
    event.propertyValues = {{L"size", L"12", 0}};
    // Per parameter the digest takes the third, fourth, sixth, first, fifth and second field. For
    // a that gives x, 3, 1, a, ^p$, 2, and for b, whose two texts are empty, 1, 0, b, 0.
    const std::wstring params = L"x31a^p$2" L"10b0";
    // The scripts are trimmed at their ends only: "d a" and "l o" keep the inner blank. The
    // identifier is not part of this digest.
    EXPECT_EQ(ServerEventDigest(event),
              Md5OfText(L"myeventNewsGetListd al o说明1" + params + L"size120"));
    UpdateSignature(event);
    // Here the scripts lose all white space, giving "da" and "lo". The identifier is included,
    // while name, description and property values are left out, so changing those keeps the
    // signature.
    EXPECT_EQ(event.signature, Md5OfText(L"NewsGetListdalo0123456789ABCDEF0123456789ABCDEF1" + params));
    EXPECT_EQ(event.signature.size(), 32u);
}

}
