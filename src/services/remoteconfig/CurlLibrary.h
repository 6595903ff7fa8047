// libcurl, opened only while a download runs. The library and the TLS stack under it map about
// 5 MiB of code and data into the process, and the game fetches its configuration once, at the
// start: held for the whole run, that would be resident all through the routes. Each fetch takes
// a lease; the last lease to go cleans curl up and unloads it.
#pragma once

#include <curl/curl.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace services {

// The entry points the fetch uses, looked up by name in the loaded library.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

using CurlLease = std::shared_ptr<const CurlApi>;

// The system's libcurl, by its usual names.
inline constexpr std::initializer_list<const char*> kCurlLibraryNames = {"libcurl.so.4", "libcurl.so"};

// A lease on the library: loaded and initialised by the first lease, shared by every lease
// held at the same time. Null, with the reason in `error`, when no name loads or an entry
// point is missing.
CurlLease AcquireCurl(std::string& error, std::initializer_list<const char*> names = kCurlLibraryNames);

}  // namespace services
