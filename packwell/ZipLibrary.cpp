/*
 * Loads libzip at run time and fills one process-wide table of function pointers. The outcome of
 * the first Get is kept, a failure included, so a library that could not be bound is not tried
 * again.
 */
#include "packwell/ZipLibrary.h"

#include "platform/os/SharedLibrary.h"

namespace {

// The library of the ABI the header describes.
constexpr char kSoname[] = "libzip.so.4";

bool BindWriting(os::SharedLibrary& library, ZipLibrary& zip)
{
    // The chain stops at the first name that does not bind, leaving the later pointers null.
    return library.Bind(zip.open, "zip_open") && library.Bind(zip.close, "zip_close") &&
           library.Bind(zip.discard, "zip_discard") && library.Bind(zip.sourceFile, "zip_source_file") &&
           library.Bind(zip.sourceFree, "zip_source_free") && library.Bind(zip.dirAdd, "zip_dir_add") &&
           library.Bind(zip.fileAdd, "zip_file_add") &&
           library.Bind(zip.setFileCompression, "zip_set_file_compression") &&
           library.Bind(zip.fileSetExternalAttributes, "zip_file_set_external_attributes");
}

bool BindReading(os::SharedLibrary& library, ZipLibrary& zip)
{
    return library.Bind(zip.fileGetExternalAttributes, "zip_file_get_external_attributes") &&
           library.Bind(zip.getNumEntries, "zip_get_num_entries") && library.Bind(zip.getName, "zip_get_name") &&
           library.Bind(zip.statInit, "zip_stat_init") && library.Bind(zip.statIndex, "zip_stat_index") &&
           library.Bind(zip.fopenIndex, "zip_fopen_index") && library.Bind(zip.fread, "zip_fread") &&
           library.Bind(zip.fclose, "zip_fclose");
}

const ZipLibrary* Load()
{
    // Both are static because Get hands out a pointer to the table; a single function that fails
    // to bind makes the whole result null.
    static os::SharedLibrary library(kSoname);
    static ZipLibrary zip;
    return BindWriting(library, zip) && BindReading(library, zip) ? &zip : nullptr;
}

}

const ZipLibrary* ZipLibrary::Get()
{
    static const ZipLibrary* const zip = Load();
    return zip;
}
