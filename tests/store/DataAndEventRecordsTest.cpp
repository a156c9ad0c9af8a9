/*
 * Pins the key names and record layout of data bindings, call records, string maps, server and
 * script events and event properties. Tests write through CProjectSerializer or the field visitors
 * into a scratch file, and RecordKeys turns its bytes into one key list per record, so the number
 * of records and often the order of keys are checked too. Most then reopen the file and read it
 * back through CProjectLoader. Records that need missing or repeated fields are built byte by byte
 * instead.
 */
#include "RecordBytesBuilder.h"
#include "ScratchFolderTest.h"
#include "support/StoreTestSupport.h"

#include "model/CDataSourceBinding.h"
#include "model/CFunCallRecord.h"
#include "model/CIntPair.h"
#include "model/EventPropertyRecord.h"
#include "platform/os/CodePage.h"
#include "store/CProjectLoader.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/DataRecordVisitors.h"
#include "store/FunCallRecordStore.h"
#include "store/RecordFieldReader.h"
#include "store/RecordFieldWriter.h"
#include "store/ServerEventRecord.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using storetest::RecordKeys;

namespace data_and_event_records_test {

using namespace recordtest;

using Keys = std::vector<std::string>;

bool Has(const Keys& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

class DataAndEventRecords : public storetest::ScratchFolderTest {
protected:
    // Writes fill's keys into one record and returns that record's keys.
    template <class Fill>
    Keys RecordOf(Fill fill)
    {
        // The file one.qel stays in the scratch folder, so a test can reopen it to read back what
        // fill wrote. The next call replaces it. If fill leads to no record at all, at(0) throws
        // and the test fails.
        return RecordKeys(WriteFile("one.qel", [&](CRecordFile& file) {
                              CRecord record(file);
                              fill(record);
                              record.Commit();
                          }))
            .at(0);
    }

    CProjectSerializer writer_;
    CProjectLoader reader_;
};

TEST_F(DataAndEventRecords, EmptyBindingWritesEverySingleKeyAndZeroCounts)
{
    CDataSourceBinding binding;
    const auto records = RecordKeys(WriteFile("binding.qel", [&](CRecordFile& file) {
        writer_.WriteDataList(file, &binding, L"key");
        writer_.WriteDataList(file, nullptr, L"none");
    }));
    ASSERT_EQ(records.size(), 1u) << "a null binding writes nothing";
    // Lists without entries still write their counter: tbefco is the one of the string list with
    // prefix tbef, and no tbef0 follows it.
    EXPECT_EQ(records[0], (Keys{"dlC", "gud", "dfl", "iifo", "sn", "mt", "dei", "guid", "func", "tn", "tgi", "ttp",
                                "topl", "tpcn", "tpsn", "tpsv", "ttt", "tfdc", "oc", "whc", "tbefco"}));

    CRecordFile file(PathOf("binding.qel"), true);
    // With no binding to fill, the reader must leave the position where it is, so the same open
    // file can then deliver the record to a real binding.
    reader_.ReadDataList(file, nullptr, nullptr);
    EXPECT_GT(file.GetUnreadBytes(), 0) << "a null binding consumes no record";
    CDataSourceBinding read;
    std::wstring key;
    reader_.ReadDataList(file, &read, &key);
    EXPECT_EQ(key, L"key");
    EXPECT_EQ(read.script.pageSize, 10);
}

TEST_F(DataAndEventRecords, StringListsUseGrowingKeysAndLongListsStayWhole)
{
    // Each entry's key repeats the key before it and adds prefix and index: x0, x0x1, then x0x1x2.
    // The counter xco comes first.
    EXPECT_EQ(RecordOf([&](CRecord& r) {
                  const std::vector<std::wstring> texts{L"a", L"b"};
                  RecordFieldWriter fields(r);
                  VisitStringList(fields, L"x", texts);
              }),
              (Keys{"xco", "x0", "x0x1"}));

    // The growing keys meet a limit of 127 characters. With prefix tbef, entries 0 to 9 add 5
    // characters each and later ones 6, so the 22nd entry's key has 50 + 12 * 6 = 122 and the 23rd
    // would need 128. Hence 22 entries still use the old keys, and a longer list is marked by
    // tbefcn.
    for (size_t count : {size_t(21), size_t(22), size_t(100)}) {
        std::vector<std::wstring> texts;
        for (size_t i = 0; i < count; ++i)
            texts.push_back(L"text " + std::to_wstring(i));
        const Keys keys = RecordOf([&](CRecord& r) {
            RecordFieldWriter fields(r);
            VisitStringList(fields, L"tbef", std::as_const(texts));
        });
        for (const std::string& key : keys)
            EXPECT_LE(key.size(), 127u);
        EXPECT_EQ(Has(keys, "tbefcn"), count > 22) << "lists the old keys hold keep them: " << count;
        CRecordFile file(PathOf("one.qel"), true);
        CRecord record(file);
        std::vector<std::wstring> read;
        RecordFieldReader fields(record);
        // The same visitor serves both directions: given a RecordFieldWriter it stores the list,
        // given a RecordFieldReader it fills the vector.
        VisitStringList(fields, L"tbef", read);
        EXPECT_EQ(read, texts) << count;
    }
}

TEST_F(DataAndEventRecords, TwelveTablesOfTwelveFieldsDoNotCrossRead)
{
    CDataSourceBinding binding;
    for (int row = 0; row < 12; ++row) {
        std::map<std::wstring, std::wstring> fields;
        // Columns 10 and 11 are named f90 and f91, which sort after f9. The map therefore walks
        // the fields in column order, where f10 would have slipped in between f1 and f2.
        for (int column = 0; column < 12; ++column)
            fields[L"f" + std::to_wstring(column < 10 ? column : column + 80)] =
                L"r" + std::to_wstring(row) + L"c" + std::to_wstring(column);
        binding.sampleRows.push_back(fields);
    }
    // Twelve entries push these lists to two-digit indexes as well.
    for (int i = 0; i < 12; ++i) {
        binding.script.columns.push_back(L"col" + std::to_wstring(i));
        binding.script.where.push_back({L"w" + std::to_wstring(i), i % 5, i % 9, L"v", L"d", i, L"p"});
        binding.script.order.push_back({L"o" + std::to_wstring(i), i % 2});
    }
    // The bytes are kept to compare with a second write of the binding that is read back, which
    // also covers the where and order fields not checked one by one.
    const std::string first = WriteFile("rows.qel", [&](CRecordFile& file) { writer_.WriteDataList(file, &binding, L""); });
    CRecordFile file(PathOf("rows.qel"), true);
    CDataSourceBinding read;
    reader_.ReadDataList(file, &read, nullptr);
    EXPECT_EQ(read.sampleRows, binding.sampleRows);
    EXPECT_EQ(read.script.columns, binding.script.columns);
    ASSERT_EQ(read.script.where.size(), 12u);
    EXPECT_EQ(read.script.where[11].column, L"w11");
    EXPECT_EQ(WriteFile("rows2.qel", [&](CRecordFile& f) { writer_.WriteDataList(f, &read, L""); }), first);

    CDataSourceBinding small;
    small.sampleRows = {{{L"id", L"1"}, {L"t", L"x"}}};
    // Row and column stand side by side in the key, so dlCK01 is row 0, column 1. With two-digit
    // indexes that becomes ambiguous: row 1, column 11 and row 11, column 1 would both be dlCK111,
    // which is the cross reading the twelve by twelve table guards against.
    const Keys keys = RecordKeys(WriteFile("small.qel", [&](CRecordFile& f) { writer_.WriteDataList(f, &small, L""); })).at(0);
    EXPECT_TRUE(Has(keys, "dlCK01"));
    EXPECT_TRUE(Has(keys, "dlCV01"));
    EXPECT_FALSE(Has(keys, "dlCs")) << "small bindings keep the stored keys";
}

TEST_F(DataAndEventRecords, NameMapAndNamedValueKeys)
{
    // The name map writes key and value in pairs and no counter, whereas the named values below
    // write their counter tpsc even when empty.
    EXPECT_EQ(RecordOf([&](CRecord& r) { writer_.WriteNameMap({{L"b", L"2"}, {L"a", L"1"}}, r); }),
              (Keys{"envk0", "envv0", "envk1", "envv1"}));
    EXPECT_EQ(RecordOf([&](CRecord& r) { writer_.WriteNamedValues(r, {}, L"tps"); }), (Keys{"tpsc"}));

    // Eleven values reach index 10, so the last key has two digits: tps10t.
    std::vector<NamedValue> values(11);
    for (int i = 0; i < 11; ++i)
        values[i] = {L"n" + std::to_wstring(i), L"v" + std::to_wstring(i), i};
    const Keys keys = RecordOf([&](CRecord& r) { writer_.WriteNamedValues(r, values, L"tps"); });
    EXPECT_EQ(keys.front(), "tpsc");
    EXPECT_EQ(keys[1], "tps0n");
    EXPECT_EQ(keys.back(), "tps10t");
    CRecordFile file(PathOf("one.qel"), true);
    CRecord record(file);
    // One element is present beforehand, so everything read moves up by one: 1 + 11 = 12 elements,
    // with n1 at index 2 and n10 at index 11.
    std::vector<NamedValue> read{{L"kept", L"", 0}};
    reader_.ReadNamedValues(record, read, L"tps");
    ASSERT_EQ(read.size(), 12u) << "appended, the vector is not cleared";
    EXPECT_EQ(read[2].name, L"n1");
    EXPECT_EQ(read[11].name, L"n10");
}

TEST_F(DataAndEventRecords, CallRecordKeysPutTheIndexFirst)
{
    CFunCallRecord calls;
    calls.Add(1, L"a");
    calls.Add(5, L"b");
    calls.Add(3, L"c");
    const auto records = RecordKeys(WriteFile("calls.qel", [&](CRecordFile& file) {
        WriteFunCallRecord(&calls, file);
        WriteFunCallRecord(nullptr, file);
    }));
    ASSERT_EQ(records.size(), 1u);
    // The first digit is the call's index and the second its field, so 21 is field 1 of the third
    // call. All calls share one record, and the null pointer added none.
    EXPECT_EQ(records[0], (Keys{"00", "01", "10", "11", "20", "21"}));
    CRecordFile file(PathOf("calls.qel"), true);
    std::unique_ptr<CFunCallRecord> read;
    // The record carries no counter, so the caller has to pass the number of calls. The reader
    // creates the object in the empty pointer.
    ReadFunCallRecord(read, file, 3);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->calls, calls.calls);
    // The six keys hold just the calls, so textValue must be worked out again on reading; it takes
    // its text from the call of kind 5.
    EXPECT_EQ(read->textValue, L"b") << "derived fields rebuilt from the kinds";
}

TEST_F(DataAndEventRecords, StringMapRecordWithoutValueReadsEmpty)
{
    // The first record has a key without a value, the second repeats the key with one. The missing
    // value reads as an empty string, and the repeated key does not replace it.
    tavrotest::WriteFileBytes(dir_ / "map.qel", Header() + Record(Field("k", '0', "key")) +
                                                    Record(Field("k", '0', "key") + Field("v", '0', "later")));
    CRecordFile read(PathOf("map.qel"), true);
    std::map<std::wstring, std::wstring> map;
    reader_.ReadStringMap(map, read, 2);
    EXPECT_EQ(map, (std::map<std::wstring, std::wstring>{{L"key", L""}})) << "the first value stays";
}

TEST_F(DataAndEventRecords, ServerEventsShareOneRecordWithIndexedPrefixes)
{
    std::map<std::wstring, ServerEventRecord> events;
    for (int i = 0; i < 3; ++i) {
        ServerEventRecord event;
        event.name = L"event" + std::to_wstring(i);
        event.parameters.resize(2);
        event.parameters[1].name = L"p1";
        event.parameters[1].required = 1;
        event.propertyValues = {{L"pv", L"1", 1}};
        event.users = {L"b", L"a"};
        events[event.name] = event;
    }
    // The empty map is written first to show that it adds no record; otherwise two would be
    // counted.
    const auto records = RecordKeys(WriteFile("ajax.qel", [&](CRecordFile& file) {
        writer_.WriteAjaxMethods(file, {});
        writer_.WriteAjaxMethods(file, events);
    }));
    ASSERT_EQ(records.size(), 1u);
    const Keys& keys = records[0];
    // The prefix k with a number selects the event and p with a number the parameter within it, so
    // k1p1ajpn belongs to parameter 1 of event 1. The map is sorted by name, which gives event1
    // index 1.
    for (const char* key : {"k0key", "k1ajg", "k2ajst", "k2ajpc", "k1p1ajpn", "k1p1ajpvt", "k0mvpc", "k0mvp0n",
                            "k2usingc", "k2using0", "k2using1"})
        EXPECT_TRUE(Has(keys, key)) << key;

    CRecordFile file(PathOf("ajax.qel"), true);
    std::map<std::wstring, ServerEventRecord> read;
    // The number of events is passed in by the caller, as it is for the call records.
    reader_.ReadAjaxMethods(file, read, 3);
    ASSERT_EQ(read.size(), 3u);
    const ServerEventRecord& second = read.at(L"event1");
    ASSERT_EQ(second.parameters.size(), 2u);
    EXPECT_EQ(second.parameters[1].name, L"p1");
    EXPECT_EQ(second.parameters[1].required, 1);
    EXPECT_EQ(second.users, (std::set<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(second.propertyValues.at(0).name, L"pv");

    // A set is stored with a counter and plain indexes, P0 and P1, unlike the growing keys of a
    // string list.
    EXPECT_EQ(RecordOf([&](CRecord& r) {
                  const std::set<std::wstring> texts{L"b", L"a"};
                  RecordFieldWriter fields(r);
                  VisitStringSet(fields, texts, L"P");
              }), (Keys{"Pc", "P0", "P1"}));
}

TEST_F(DataAndEventRecords, JavaScriptEventsKeepTheFirstOfAName)
{
    ScriptEventRecord first;
    first.name = L"click";
    first.script = L"one";
    ScriptEventRecord second = first;
    second.script = L"two";
    // Both events are written under one name, since the writer does not look for repeats. It is
    // the reader that drops the second, so two records yield one entry.
    WriteFile("js.qel", [&](CRecordFile& file) {
        writer_.WriteJsEvent(file, first);
        writer_.WriteJsEvent(file, second);
    });
    CRecordFile file(PathOf("js.qel"), true);
    std::map<std::wstring, ScriptEventRecord> read;
    reader_.ReadJsEvents(file, read, 2, false);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.at(L"click").script, L"one");

    // A record with the single field en, so origin and version must come out right without keys of
    // their own.
    tavrotest::WriteFileBytes(dir_ / "noorigin.qel", Header() + Record(Field("en", '0', "x")));
    CRecordFile noOrigin(PathOf("noorigin.qel"), true);
    ScriptEventRecord event;
    reader_.ReadJsEvent(noOrigin, event);
    EXPECT_EQ(event.origin, 0) << "a missing t gives origin 0";
    EXPECT_EQ(event.version, 1.0f);
}

TEST_F(DataAndEventRecords, EventPropertiesUseTheirOwnKeys)
{
    std::vector<EventPropertyRecord> properties = {{L"g", L"n", L"t", {{L"a", L"1", 0}, {L"b", L"2", 1}}},
                                                   {L"g2", L"n2", L"t2", {}}};
    const auto records = RecordKeys(WriteFile("props.qel", [&](CRecordFile& file) {
        writer_.WriteEventProperties(file, {});
        writer_.WriteEventProperties(file, properties);
    }));
    ASSERT_EQ(records.size(), 1u);
    // The values of property i stand under k, i and pro, directly after that property's own les
    // keys. The second property has none, so the list ends at its counter les1pc with no k1pro
    // key.
    EXPECT_EQ(records[0], (Keys{"les0n", "les0g", "les0t", "les0pc", "k0pro0n", "k0pro0v", "k0pro0t", "k0pro1n",
                                "k0pro1v", "k0pro1t", "les1n", "les1g", "les1t", "les1pc"}));
}

}
