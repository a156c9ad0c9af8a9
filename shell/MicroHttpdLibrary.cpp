/*
 * Loads libmicrohttpd on first use and binds the needed functions by name into one table shared by
 * the whole program.
 */
#include "shell/MicroHttpdLibrary.h"

#include "platform/os/SharedLibrary.h"

namespace {

// The library of the ABI the header describes.
constexpr char kSoname[] = "libmicrohttpd.so.12";

bool BindAll(os::SharedLibrary& library, MicroHttpdLibrary& mhd)
{
    // The chain stops at the first name that cannot be bound, and one missing function makes the
    // whole table unavailable.
    return library.Bind(mhd.startDaemon, "MHD_start_daemon") && library.Bind(mhd.stopDaemon, "MHD_stop_daemon") &&
           library.Bind(mhd.lookupConnectionValue, "MHD_lookup_connection_value") &&
           library.Bind(mhd.createResponseFromBuffer, "MHD_create_response_from_buffer") &&
           library.Bind(mhd.createResponseFromFdAtOffset64, "MHD_create_response_from_fd_at_offset64") &&
           library.Bind(mhd.addResponseHeader, "MHD_add_response_header") &&
           library.Bind(mhd.queueResponse, "MHD_queue_response") &&
           library.Bind(mhd.destroyResponse, "MHD_destroy_response");
}

const MicroHttpdLibrary* Load()
{
    // Both are static because the table's pointers lead into the library, which must stay loaded
    // as long as they are used.
    static os::SharedLibrary library(kSoname);
    static MicroHttpdLibrary mhd;
    return BindAll(library, mhd) ? &mhd : nullptr;
}

}

const MicroHttpdLibrary* MicroHttpdLibrary::Get()
{
    // The result is kept, a null one too: after a failed load later calls return null without
    // trying again.
    static const MicroHttpdLibrary* const mhd = Load();
    return mhd;
}
