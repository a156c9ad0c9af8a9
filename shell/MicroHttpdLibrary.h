#pragma once
// The functions of libmicrohttpd the preview server calls, bound when the
// server first starts: the library and the TLS libraries it brings are then
// not loaded at the program's start.
#include <microhttpd.h>

struct MicroHttpdLibrary {
    decltype(&MHD_start_daemon) startDaemon = nullptr;
    decltype(&MHD_stop_daemon) stopDaemon = nullptr;
    decltype(&MHD_lookup_connection_value) lookupConnectionValue = nullptr;
    decltype(&MHD_create_response_from_buffer) createResponseFromBuffer = nullptr;
    decltype(&MHD_create_response_from_fd_at_offset64) createResponseFromFdAtOffset64 = nullptr;
    decltype(&MHD_add_response_header) addResponseHeader = nullptr;
    decltype(&MHD_queue_response) queueResponse = nullptr;
    decltype(&MHD_destroy_response) destroyResponse = nullptr;

    // The bound functions; null when libmicrohttpd cannot be loaded.
    static const MicroHttpdLibrary* Get();
};
