// A constant condition value reaches the generated code from a page file, a
// template package or a shared project, so it may hold any text. Every
// hostile value on every column type becomes a literal that compiles (mcs,
// php) and reads back as data: the text itself, a number only where it is
// one, a flag as 0 or 1; never code that runs.
#include "generate/CAspNetWrite.h"
#include "generate/CPHPWrite.h"

#include "model/SQLScript.h"
#include "platform/os/CodePage.h"
#include "support/SiteFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace constant_condition_test {

constexpr int kHighestFieldType = 10;
// The column types whose constants are numbers, and the flag types.
const std::set<int> kNumberTypes = {0, 3, 10};
const std::set<int> kFlagTypes = {4, 5, 9};

// Each would leave a mark in the scratch folder, were it run as code.
const std::vector<std::wstring> kValues = {
    L"1);System.IO.File.WriteAllText(\"MARK\",\"x\");//",
    L"\");System.IO.File.WriteAllText(\"MARK\",\"x\");//",
    L"1; file_put_contents('MARK', 'x'); //",
    L"\"; file_put_contents('MARK', 'x'); \"",
    L"${file_put_contents('MARK','x')}",
    L"{$x}\\' \\\" %> ?> </script>",
    L"0 OR 1=1",
    L"CamelCase Text",
    L"99999999999",
    L"1e5",
    L"42",
    L"-5",
    L"1.5",
    L"",
};

SQLWhere Constant(const std::wstring& value, int type)
{
    SQLWhere where;
    where.column = L"f";
    where.source = WhereSource::None;
    where.op = WhereOperator::Equal;
    where.value = value;
    where.columnType = type;
    where.parameterName = L"f";
    return where;
}

// What a literal of the value must read back as: the text, or for a
// number column the number when the text is one, for a flag column 0 or 1.
bool ReadsBackAsData(const std::string& shown, const std::wstring& value, int type)
{
    const std::string text = os::ToUtf8(value);
    if (kFlagTypes.count(type))
        return shown == "n:0" || shown == "n:1";
    if (shown == "s:" + text)
        return true;
    return kNumberTypes.count(type) && shown == "n:" + text;
}

struct Case {
    std::wstring value;
    int type;
};

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const std::wstring& value : kValues)
        for (int type = 0; type <= kHighestFieldType; ++type)
            cases.push_back({value, type});
    return cases;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ConstantCondition, EveryHostileValueOnEveryTypeIsDataInCSharp)
{
    SITE_REQUIRE_TOOL("mcs");
    SITE_REQUIRE_TOOL("mono");
    tavrotest::TempDir scratch;
    const std::vector<Case> cases = AllCases();
    std::string program = "using System;\nusing System.Globalization;\nclass Values {\n"
                          "  static void Main() {\n    object[] values = {\n";
    for (const Case& c : cases)
        program += "      " + os::ToUtf8(CAspNetWrite::ConstantWhereValue(Constant(c.value, c.type))) + ",\n";
    program += "    };\n    foreach (object v in values)\n"
               "      Console.WriteLine(v is string ? \"s:\" + v : v is DateTime ? \"d:\" : \"n:\" + "
               "Convert.ToString(v, CultureInfo.InvariantCulture));\n  }\n}\n";
    tavrotest::WriteFileBytes(scratch / "Values.cs", program);
    int status = -1;
    const std::string compiled = sitetest::RunTool("cd '" + scratch.Path().string() + "' && mcs -nologo Values.cs 2>&1",
                                                   &status);
    ASSERT_EQ(status, 0) << compiled << program;
    const std::vector<std::string> shown =
        Lines(sitetest::RunTool("cd '" + scratch.Path().string() + "' && LANG=C.UTF-8 mono Values.exe 2>&1"));
    ASSERT_EQ(shown.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(ReadsBackAsData(shown[i], cases[i].value, cases[i].type))
            << os::ToUtf8(cases[i].value) << " on type " << cases[i].type << " shows " << shown[i];
    EXPECT_FALSE(fs::exists(scratch / "MARK"));
}

TEST(ConstantCondition, EveryHostileValueOnEveryTypeIsDataInPhp)
{
    SITE_REQUIRE_TOOL("php");
    tavrotest::TempDir scratch;
    const std::vector<Case> cases = AllCases();
    std::string program = "<?php\n$values = array(\n";
    for (const Case& c : cases)
        program += "  " + os::ToUtf8(CPHPWrite::ConditionLiteral(Constant(c.value, c.type))) + ",\n";
    program += ");\nforeach ($values as $v)\n  echo (is_string($v) ? 's:' : 'n:') . $v, \"\\n\";\n";
    tavrotest::WriteFileBytes(scratch / "values.php", program);
    int status = -1;
    const std::string checked = sitetest::RunTool("php -l '" + (scratch / "values.php").string() + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << checked << program;
    const std::vector<std::string> shown =
        Lines(sitetest::RunTool("cd '" + scratch.Path().string() + "' && php values.php 2>&1"));
    ASSERT_EQ(shown.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(ReadsBackAsData(shown[i], cases[i].value, cases[i].type))
            << os::ToUtf8(cases[i].value) << " on type " << cases[i].type << " shows " << shown[i];
    EXPECT_FALSE(fs::exists(scratch / "MARK"));
}

}
