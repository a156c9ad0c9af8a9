/*
 * Binds libcurl's functions by name on first use and hands out one shared table of them. Get runs
 * Load a single time through its static, and Load opens the library, fills the table and runs
 * curl's global initialisation, in that order. The first outcome is kept, so a null answer stays
 * null and is not tried again.
 */
#include "platform/os/CurlLibrary.h"

#include "platform/os/SharedLibrary.h"

namespace os {
namespace {

// The library of the ABI the headers describe.
constexpr char kSoname[] = "libcurl.so.4";

bool BindAll(SharedLibrary& library, CurlLibrary& curl)
{
    return library.Bind(curl.globalInit, "curl_global_init") && library.Bind(curl.easyInit, "curl_easy_init") &&
           library.Bind(curl.easySetopt, "curl_easy_setopt") && library.Bind(curl.easyPerform, "curl_easy_perform") &&
           library.Bind(curl.easyGetinfo, "curl_easy_getinfo") &&
           library.Bind(curl.easyStrerror, "curl_easy_strerror") &&
           library.Bind(curl.easyCleanup, "curl_easy_cleanup") && library.Bind(curl.slistAppend, "curl_slist_append") &&
           library.Bind(curl.slistFreeAll, "curl_slist_free_all") && library.Bind(curl.url, "curl_url") &&
           library.Bind(curl.urlSet, "curl_url_set") && library.Bind(curl.urlGet, "curl_url_get") &&
           library.Bind(curl.urlCleanup, "curl_url_cleanup") && library.Bind(curl.free, "curl_free");
}

const CurlLibrary* Load()
{
    static SharedLibrary library(kSoname);
    static CurlLibrary curl;
    // globalInit is itself a bound pointer, so it may be called only after BindAll has succeeded.
    if (!BindAll(library, curl) || curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &curl;
}

}

const CurlLibrary* CurlLibrary::Get()
{
    static const CurlLibrary* const curl = Load();
    return curl;
}

}
