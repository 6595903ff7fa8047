// Timed sequences: C++20 coroutines that the frame loop resumes once their wait has passed.
//
//   Sequence Blink(Light* l) {
//       for (;;) { l->on = !l->on; co_await Wait(0.5f); }
//   }
//   StartSequence(Blink(light));
//
// A sequence runs at once up to its first co_await. Waits are Wait (scaled time),
// WaitRealtime (unscaled time), NextFrame and WaitUntil (a condition checked every frame).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct WaitRequest {
    enum class Kind { None, Scaled, Realtime, NextFrame, Until };
    Kind kind = Kind::None;
    double seconds = 0;
    std::function<bool()> condition;
};

class Sequence {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a running sequence; stale once it finished or was stopped.
struct SequenceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNone() const { return generation == 0; }
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};

// Resumes after `seconds` of scaled game time (affected by Time::timeScale).
inline WaitAwaiter Wait(double seconds) {
    return {{WaitRequest::Kind::Scaled, seconds, {}}};
}
// Resumes after `seconds` of unscaled time.
inline WaitAwaiter WaitRealtime(double seconds) {
    return {{WaitRequest::Kind::Realtime, seconds, {}}};
}
// Resumes in the next frame's sequence pass.
inline WaitAwaiter NextFrame() {
    return {{WaitRequest::Kind::NextFrame, 0, {}}};
}
// Resumes in the first sequence pass (from the next frame on) in which the condition holds.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{WaitRequest::Kind::Until, 0, std::move(condition)}};
}

}  // namespace engine
