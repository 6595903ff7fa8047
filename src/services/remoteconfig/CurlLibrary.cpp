/*
 * Opens the system's curl at run time, looks its functions up by name and hands the table out
 * under shared ownership. AcquireCurl first joins a lease still held; otherwise it opens the first
 * name that loads, binds the functions, runs curl's global set-up and leaves a weak reference for
 * later callers. The deleter of the last lease undoes this under the same mutex.
 */
#include "services/remoteconfig/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace services {

namespace {

// Guards the shared lease, and curl's global set-up and clean-up, which are not thread-safe.
std::mutex& LibraryMutex() {
    static std::mutex m;
    return m;
}

// Weak, so this record does not itself keep the library loaded.
std::weak_ptr<const CurlApi>& SharedLease() {
    static std::weak_ptr<const CurlApi> lease;
    return lease;
}

// Look-ups go on after a failure, but only the first absent name is kept, so the caller tests
// `missing` once.
template <typename Fn>
bool Bind(void* library, const char* name, Fn& fn, std::string& missing) {
    fn = reinterpret_cast<Fn>(dlsym(library, name));
    if (!fn && missing.empty()) missing = name;
    return fn != nullptr;
}

struct Loaded {
    void* library = nullptr;
    CurlApi api;
};

}  // namespace

CurlLease AcquireCurl(std::string& error, std::initializer_list<const char*> names) {
    std::lock_guard lock(LibraryMutex());
    // Null once the last lease is gone, even if its deleter still waits for the mutex. dlopen and
    // curl's global set-up both count their calls, so that late clean-up does not undo a new load.
    if (CurlLease held = SharedLease().lock()) return held;

    void* library = nullptr;
    std::string why;
    for (const char* name : names) {
        // RTLD_NOW resolves the library's symbols here, so an unusable one fails now and not in
        // the middle of a fetch.
        library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (library) break;
        if (const char* e = dlerror()) why = e;
    }
    if (!library) {
        error = "the HTTP library cannot be loaded" + (why.empty() ? std::string() : ": " + why);
        return nullptr;
    }
    auto loaded = std::make_unique<Loaded>();
    loaded->library = library;
    CurlApi& a = loaded->api;
    std::string missing;
    Bind(library, "curl_global_init", a.global_init, missing);
    Bind(library, "curl_global_cleanup", a.global_cleanup, missing);
    Bind(library, "curl_easy_init", a.easy_init, missing);
    Bind(library, "curl_easy_setopt", a.easy_setopt, missing);
    Bind(library, "curl_easy_getinfo", a.easy_getinfo, missing);
    Bind(library, "curl_easy_strerror", a.easy_strerror, missing);
    Bind(library, "curl_easy_cleanup", a.easy_cleanup, missing);
    Bind(library, "curl_multi_init", a.multi_init, missing);
    Bind(library, "curl_multi_add_handle", a.multi_add_handle, missing);
    Bind(library, "curl_multi_remove_handle", a.multi_remove_handle, missing);
    Bind(library, "curl_multi_perform", a.multi_perform, missing);
    Bind(library, "curl_multi_poll", a.multi_poll, missing);
    Bind(library, "curl_multi_info_read", a.multi_info_read, missing);
    Bind(library, "curl_multi_cleanup", a.multi_cleanup, missing);
    Bind(library, "curl_slist_append", a.slist_append, missing);
    Bind(library, "curl_slist_free_all", a.slist_free_all, missing);
    if (!missing.empty()) {
        error = "the HTTP library has no " + missing + " (too old?)";
        dlclose(library);
        return nullptr;
    }
    if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "the HTTP library would not start";
        dlclose(library);
        return nullptr;
    }
    // The lease points into `loaded`; the last one to go cleans curl up and unloads it.
    const CurlApi* api = &loaded->api;
    // The deleter owns `loaded` from here. Clean-up runs before dlclose because its code lives in
    // the library.
    CurlLease lease(api, [loaded = loaded.release()](const CurlApi*) {
        std::lock_guard lock(LibraryMutex());
        loaded->api.global_cleanup();
        dlclose(loaded->library);
        delete loaded;
    });
    SharedLease() = lease;
    return lease;
}

}  // namespace services
