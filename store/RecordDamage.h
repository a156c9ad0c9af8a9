#pragma once
// Why a record file counts as damaged; each check of the reader has its own
// value so a failing test names it.
enum class RecordDamage {
    None,
    RecordLengthPastBody,   // fewer than 4 length bytes, or L past the body
    NegativeLength,         // a record length L or text length V below 0
    FieldHeaderPastRecord,  // name length, type or text length cut off
    NegativeNameLength,     // a name of more than 127 bytes
    NamePastRecord,
    ValuePastRecord,
    UnknownType,            // "无效数据类型"
    CountPastBody,          // a count asks for more than the rest can hold
    EndBeforeCounts,        // the body ends before the counts are met
    NestingTooDeep,         // an element tree deeper than readers follow
    FileTooLarge,           // a body past the format's int32 offsets
};
