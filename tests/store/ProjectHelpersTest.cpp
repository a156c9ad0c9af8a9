// The helpers that read the project: its server language, the letter names
// of template pages and the root style a template instance inherits.
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "store/CTemplateRecord.h"

#include <gtest/gtest.h>

#include <memory>

// A known kind such as 2 is returned as it is, while a value outside the range, here 9, falls back
// to 0.
TEST(ElementHelpers, ServerLanguageOfAProject)
{
    CProjectModel project;
    project.kind = 2;
    EXPECT_EQ(GetProjectServerLang(project), 2);
    project.kind = 9;
    EXPECT_EQ(GetProjectServerLang(project), 0);
}

TEST(ElementHelpers, LetterNamesNumberNewTemplatePagesAfterTheProjectsOnes)
{
    auto project = std::make_unique<CProjectModel>();
    auto record = std::make_unique<CTemplateRecord>();
    record->pageData = std::make_shared<CPageData>();
    // 5 is the highest number in use in the current project, so a page without a number gets 6,
    // and the sixth letter is f.
    record->pageData->templateNumber = 5;
    project->SetTemplate(L"tpl\\a.tqel", std::move(record));
    StoreServices().SetCurrentProject(std::move(project));

    CPageData page;
    std::wstring name;
    GetLetterName(page, name);
    EXPECT_EQ(page.templateNumber, 6);
    EXPECT_EQ(name, L"f");
    EXPECT_EQ(page.letterName, L"f");
    // Number 1 alone would give the letter a. The stored letterName wins, so a name already given
    // does not change with the number.
    page.templateNumber = 1;
    GetLetterName(page, name);
    EXPECT_EQ(name, L"f");  // a page keeps its letter name

    StoreServices().SetCurrentProject(nullptr);
    CPageData numbered;
    // No project is needed when the page has its own number. Number 26 is z, and 27 starts the
    // two-letter names with aa.
    numbered.templateNumber = 27;
    GetLetterName(numbered, name);
    EXPECT_EQ(name, L"aa");
}

TEST(TemplateRootStyle, AnInstanceOfAMissingTemplateKeepsItsOwnStyle)
{
    auto project = std::make_unique<CProjectModel>();
    auto record = std::make_unique<CTemplateRecord>();
    // The first element in the record's list acts as the root, and its style is the one an
    // instance inherits.
    auto* root = new CElemeBaseAttrModel();
    root->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(1, 2, 3, 255);
    record->elements.push_back(root);
    project->SetTemplate(L"box.tqel", std::move(record));
    StoreServices().SetCurrentProject(std::move(project));

    CElemeBaseAttrModel found;
    found.kind = ElemeKind::Template;
    // text2 holds the key under which the template is looked up in the current project.
    found.text2 = L"box.tqel";
    InheritTemplateRootStyle(found);
    ASSERT_NE(found.style, nullptr);
    EXPECT_TRUE(found.style->backgroundColor.Equals(CColorRGBA::FromRGBA(1, 2, 3, 255)));

    CElemeBaseAttrModel missing;
    missing.kind = ElemeKind::Template;
    missing.text2 = L"gone.tqel";
    // An unknown key leaves the element untouched: no empty style is created for it.
    InheritTemplateRootStyle(missing);
    EXPECT_EQ(missing.style, nullptr);
    StoreServices().SetCurrentProject(nullptr);
}
