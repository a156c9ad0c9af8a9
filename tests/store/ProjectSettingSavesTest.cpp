/*
 * Runs six setting saves against four disk outcomes and checks that the project in memory and its
 * file on disk move together: both take the new value, or both keep the old one. WriteOldProject
 * lays down a known project, a Save entry changes one setting, and Settings turns the result into
 * one text that is compared with the expected text and with a project read back from disk. The
 * disk fault is armed after the old project is written and lifted before the file is read, so it
 * can hit nothing but the save under test.
 */
#include "store/ProjectSettingSaves.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "store/CProjectLoader.h"
#include "support/FailNthFileOp.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

namespace project_setting_saves_test {

constexpr int kTagKey = 3;

CFontStyle Font(const wchar_t* family, int size)
{
    CFontStyle font;
    font.family = family;
    font.size = size;
    return font;
}

// A project written to dir with one old value for every setting.
void WriteOldProject(CProjectModel& project, const tavrotest::TempDir& dir)
{
    project.folder = os::FromUtf8(dir.Path().string());
    project.projectFilePath = project.folder + L"\\site.tpro";
    project.defaultFont = Font(L"宋体", 12);
    project.bodyStyle = std::make_unique<CStyleTable>();
    project.bodyStyle->backgroundImage = L"old.png";
    project.GetPublicFonts()[kTagKey] = Font(L"黑体", 14);
    project.referencedFiles = {L"js\\old.js"};
    ASSERT_TRUE(project.Save());
}

// Every setting the saves touch, as one text, so a test compares them all.
std::wstring Settings(CProjectModel& project)
{
    // The order is default font, background, tag font, files, so the old project gives
    // 宋体:12|old.png|黑体|js\old.js. A missing background or tag font reads as none; the tag font's
    // size is left out.
    std::wstring text = project.defaultFont.family + L":" + std::to_wstring(project.defaultFont.size);
    text += L"|" + (project.bodyStyle ? project.bodyStyle->backgroundImage : L"none");
    const auto& fonts = project.GetPublicFonts();
    const auto tag = fonts.find(kTagKey);
    text += L"|" + (tag == fonts.end() ? L"none" : tag->second.family);
    for (const std::wstring& file : project.referencedFiles)
        text += L"|" + file;
    return text;
}

std::unique_ptr<CStyleTable> Background(const wchar_t* image)
{
    auto style = std::make_unique<CStyleTable>();
    style->backgroundImage = image;
    return style;
}

struct Save {
    const char* what;
    std::function<SettingSaveOutcome(CProjectModel&)> run;
    const wchar_t* saved;  // the settings once written
};

// Each expected text repeats the old values outside the setting being saved, so a save that
// disturbs a neighbour fails too.
const Save kSaves[] = {
    {"default font", [](CProjectModel& p) { return SaveDefaultFont(p, Font(L"Arial", 16)); },
     L"Arial:16|old.png|黑体|js\\old.js"},
    {"default background", [](CProjectModel& p) { return SaveBodyStyle(p, Background(L"new.png")); },
     L"宋体:12|new.png|黑体|js\\old.js"},
    {"no default background", [](CProjectModel& p) { return SaveBodyStyle(p, nullptr); },
     L"宋体:12|none|黑体|js\\old.js"},
    {"shared font changed",
     [](CProjectModel& p) { return SaveSharedFont(p, p.GetPublicFonts(), kTagKey, Font(L"Arial", 9)); },
     L"宋体:12|old.png|Arial|js\\old.js"},
    {"shared font removed",
     [](CProjectModel& p) { return SaveSharedFont(p, p.GetPublicFonts(), kTagKey, std::nullopt); },
     L"宋体:12|old.png|none|js\\old.js"},
    {"referenced files",
     [](CProjectModel& p) { return SaveReferencedFiles(p, {L"js\\a.js", L"css\\b.css"}); },
     L"宋体:12|old.png|黑体|js\\a.js|css\\b.css"},
};

struct Fault {
    const char* what;
    std::optional<os::FileOp> failing;  // none: every step succeeds
};

const Fault kFaults[] = {
    {"no fault", std::nullopt},
    {"the disk is full", os::FileOp::Write},
    {"the flush fails", os::FileOp::Flush},
    {"the new file cannot replace the old", os::FileOp::Rename},
};

TEST(ProjectSettingSaves, ASettingReachesTheProjectFileOrNothingChanges)
{
    const std::wstring old = L"宋体:12|old.png|黑体|js\\old.js";
    for (const Save& save : kSaves) {
        for (const Fault& fault : kFaults) {
            SCOPED_TRACE(std::string(save.what) + ", " + fault.what);
            tavrotest::TempDir dir;
            tavrotest::ScriptedPrompts prompts;
            CProjectModel project;
            WriteOldProject(project, dir);
            const std::filesystem::path file = dir.Path() / "site.tpro";
            const std::string oldBytes = tavrotest::ReadFileBytes(file);
            // Taken before the save and compared by address after a failed one. A successful
            // removal takes the entry out, so the pointer is not used then.
            const CFontStyle* tagFont = &project.GetPublicFonts().at(kTagKey);

            SettingSaveOutcome outcome;
            // The fault's scope ends with this block; left armed, it could also strike later file
            // work in the loop.
            if (fault.failing) {
                recordtest::FailNthFileOp failing(*fault.failing, 1);
                outcome = save.run(project);
            } else {
                outcome = save.run(project);
            }

            const bool failed = fault.failing.has_value();
            EXPECT_EQ(outcome, failed ? SettingSaveOutcome::ProjectNotSaved : SettingSaveOutcome::Saved);
            EXPECT_EQ(Settings(project), failed ? old : save.saved);
            // Gets the path and nothing else, so the old or new values it shows must have come
            // from the file.
            CProjectModel readBack;
            readBack.projectFilePath = project.projectFilePath;
            ASSERT_TRUE(CProjectLoader().ReadProject(readBack, project.folder));
            EXPECT_EQ(Settings(readBack), Settings(project));
            if (failed) {
                // Whole bytes are compared since Settings covers four settings and would miss a
                // change elsewhere in the file.
                EXPECT_EQ(tavrotest::ReadFileBytes(file), oldBytes);
                EXPECT_FALSE(prompts.Asked().empty()) << "the user was not told";
                // A shared font put back is the same entry an open editor may hold.
                EXPECT_EQ(&project.GetPublicFonts().at(kTagKey), tagFont);
            }
        }
    }
}

}
