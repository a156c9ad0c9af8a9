#pragma once
#include <cstdint>

// One field of a record being read, indexed in place over the file's bytes.
struct RecordFieldEntry {
    int32_t nameOffset;  // of the name within the record's field area
    int32_t nameLength;  // up to the name's first NUL byte
    int32_t offset;      // of the value within the field area
    int32_t size;
    uint32_t hash;       // of the name's characters
    char type;
    bool asciiName;
    bool repeated;       // an earlier field of the record has the same name
};
