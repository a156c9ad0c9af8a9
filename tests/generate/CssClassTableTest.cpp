#include "generate/CCssClassTable.h"

#include <gtest/gtest.h>

TEST(CssClassTable, NamesCountUpRulesSkipEmptyAndEntriesDrop)
{
    CCssClassTable table;
    std::wstring rules;
    table.WriteRules(rules);
    EXPECT_EQ(rules, L"");  // empty table appends nothing

    // One element, one binding key, twice: one entry, named with the second number.
    table.AddNewClass(L"e1", L"bg", L"color:red;");
    table.AddNewClass(L"e1", L"bg", L"color:blue;");
    ASSERT_NE(table.FindClasses(L"e1"), nullptr);
    ASSERT_EQ(table.FindClasses(L"e1")->size(), 1u);
    EXPECT_EQ(table.FindClasses(L"e1")->at(L"bg").className, L"s2");

    // A class without declarations is found but writes no rule.
    table.AddClass(L"e0", L"show", L"hide", L"");
    EXPECT_EQ(table.FindClasses(L"e0")->at(L"show").className, L"hide");
    table.WriteRules(rules);
    EXPECT_EQ(rules, L".s2{color:blue;}\r\n");

    // HasClass on an element without entry: 0, nothing changes.
    EXPECT_EQ(table.HasClass(L"none"), 0);
    EXPECT_NE(table.FindClasses(L"e1"), nullptr);
    EXPECT_EQ(table.HasClass(L"e1"), 1);
    EXPECT_EQ(table.FindClasses(L"e1"), nullptr);

    table.Clear();
    table.AddNewClass(L"e2", L"bg", L"x:y;");
    EXPECT_EQ(table.FindClasses(L"e2")->at(L"bg").className, L"s3");  // numbers never reused
}
