#pragma once
// The functions of libzip the packing and unpacking call, bound when the
// first archive is opened: the library and the bzip2 library it brings are
// then not loaded at the program's start.
#include <zip.h>

struct ZipLibrary {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_source_file) sourceFile = nullptr;
    decltype(&zip_source_free) sourceFree = nullptr;
    decltype(&zip_dir_add) dirAdd = nullptr;
    decltype(&zip_file_add) fileAdd = nullptr;
    decltype(&zip_set_file_compression) setFileCompression = nullptr;
    decltype(&zip_file_set_external_attributes) fileSetExternalAttributes = nullptr;
    decltype(&zip_file_get_external_attributes) fileGetExternalAttributes = nullptr;
    decltype(&zip_get_num_entries) getNumEntries = nullptr;
    decltype(&zip_get_name) getName = nullptr;
    decltype(&zip_stat_init) statInit = nullptr;
    decltype(&zip_stat_index) statIndex = nullptr;
    decltype(&zip_fopen_index) fopenIndex = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;

    // The bound functions; null when libzip cannot be loaded.
    static const ZipLibrary* Get();
};

// The bound functions, for the packing and unpacking code that runs only
// once Get has found the library loaded.
inline const ZipLibrary& Zip()
{
    return *ZipLibrary::Get();
}
