// Work the desktop hands to a worker thread. A page served without cross-origin isolation
// has no threads (the browser build is made without them), so there the work runs at once on
// the calling thread and the future comes back ready; callers that can split their work into
// steps ask kHasThreads and run one step a frame instead.
#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

template <typename F>
std::future<std::invoke_result_t<std::decay_t<F>>> RunInBackground(F&& work) {
    if constexpr (kHasThreads) {
        return std::async(std::launch::async, std::forward<F>(work));
    } else {
        std::packaged_task<std::invoke_result_t<std::decay_t<F>>()> task(std::forward<F>(work));
        auto result = task.get_future();
        task();
        return result;
    }
}

}  // namespace engine
