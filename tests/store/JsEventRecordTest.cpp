// A library event with every field through its record form: the bytes are
// the format's, and a damaged record stops at the damage.
#include "RecordBytesBuilder.h"
#include "ScratchFolderTest.h"
#include "support/GoldenBytes.h"
#include "support/StoreTestSupport.h"

#include "model/ScriptEventRecord.h"
#include "store/CProjectLoader.h"
#include "store/CProjectSerializer.h"
#include "store/CRecordFile.h"

#include <gtest/gtest.h>

namespace js_event_record_test {

// Gives each list a known size, two scripts, one stylesheet and one image, since these sizes
// decide which numbered keys the record contains.
ScriptEventRecord EveryField()
{
    ScriptEventRecord event;
    event.origin = EventOrigin::Imported;
    event.identifier = L"0123456789abcdef0123456789abcdef";
    event.name = L"菜单";
    event.functionName = L"showMenu";
    event.script = L"show();";
    event.globalScript = L"var open = 0;";
    event.extraText = L"cs";
    event.stylesheets = {L"/styles/a.css"};
    event.scripts = {L"/scripts/app.js", L"/scripts/menu.js"};
    event.description = L"描述";
    event.version = 1.001f;
    event.time = L"2026/12/15 10:00:00";
    event.author = L"作者";
    event.images = {L"/logo.png"};
    return event;
}

// Writer and loader are members, so each test gets a fresh pair.
class JsEventRecordTest : public storetest::ScratchFolderTest {
protected:
    CProjectSerializer writer_;
    CProjectLoader reader_;
};

TEST_F(JsEventRecordTest, EveryFieldRoundTripsInTheFormatsOrder)
{
    const ScriptEventRecord event = EveryField();
    const std::string bytes = WriteFile("js.qel", [&](CRecordFile& file) { writer_.WriteJsEvent(file, event); });
    EXPECT_TRUE(tavrotest::BytesMatchGolden("store", "js-event.qel", bytes));
    // The two scripts appear as ujc, uj0, uj1, the stylesheet as ucc, uc0 and the image as ueic,
    // ue0. Adding an entry in EveryField adds a key here and changes the golden file.
    EXPECT_EQ(storetest::RecordKeys(bytes).at(0),
              (std::vector<std::string>{"gs", "s", "en", "fn", "gi", "t", "ver", "au", "tim", "cs", "d", "ujc", "uj0",
                                        "uj1", "ucc", "uc0", "ueic", "ue0"}));

    CRecordFile file(PathOf("js.qel"), true);
    ScriptEventRecord read;
    reader_.ReadJsEvent(file, read);
    EXPECT_EQ(read.origin, event.origin);
    EXPECT_EQ(read.identifier, event.identifier);
    EXPECT_EQ(read.name, event.name);
    EXPECT_EQ(read.functionName, event.functionName);
    EXPECT_EQ(read.script, event.script);
    EXPECT_EQ(read.globalScript, event.globalScript);
    EXPECT_EQ(read.extraText, event.extraText);
    EXPECT_EQ(read.stylesheets, event.stylesheets);
    EXPECT_EQ(read.scripts, event.scripts);
    EXPECT_EQ(read.images, event.images);
    EXPECT_EQ(read.description, event.description);
    // Compared exactly, which holds only if the float is stored without rounding through text or
    // another precision.
    EXPECT_EQ(read.version, event.version);
    EXPECT_EQ(read.time, event.time);
    EXPECT_EQ(read.author, event.author);
}

TEST_F(JsEventRecordTest, ADamagedRecordIsTheFilesDamage)
{
    const std::string bytes = WriteFile("js.qel", [&](CRecordFile& file) { writer_.WriteJsEvent(file, EveryField()); });
    // The record's stored length still names the full size, so each cut leaves it short: by one
    // byte, by about half the file, and down to 20 bytes, which is 4 of file header, 4 of record
    // length and 12 of fields. What was read up to the cut is not checked, only that damage is
    // reported.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(20)}) {
        CRecordFile file(Store("cut.qel", bytes.substr(0, cut)), true);
        ScriptEventRecord read;
        reader_.ReadJsEvent(file, read);
        EXPECT_NE(file.GetDamage(), RecordDamage::None) << "cut at " << cut;
    }
}

}
