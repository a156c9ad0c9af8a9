#pragma once
// The three record shapes of styles that every writer of the store shares:
// the font keys, the style-table record and the event-state records. Each
// writer has a mirror reader; a caller reads these records at the place in
// its sequence where it wrote them.
#include <map>
#include <memory>
#include <string>

class CRecord;
class CRecordFile;
struct CEventStyle;
struct CFontStyle;
struct CStyleTable;

class CStateKeyCodec {
public:
    using EventStyleMap = std::map<std::wstring, std::unique_ptr<CEventStyle>>;

    static void WriteFontKeys(const CFontStyle& font, CRecord& record);
    static void ReadFontKeys(CFontStyle& font, CRecord& record);
    static void WriteFontRecord(const CFontStyle& font, CRecordFile& file);
    static void ReadFontRecord(CFontStyle& font, CRecordFile& file);

    // The reader expects a freshly constructed style table and creates the
    // optional parts the record announces.
    static void WriteStyleTableRecord(const CStyleTable& style, CRecordFile& file);
    static void ReadStyleTableRecord(CStyleTable& style, CRecordFile& file);

    // For each state in map order: its state record, then its font, style
    // table and animation records when present. The caller stores the count.
    static void WriteEventStyles(const EventStyleMap& states, CRecordFile& file);
    static void ReadEventStyles(EventStyleMap& states, CRecordFile& file, int count);
};
