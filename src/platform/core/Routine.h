#pragma once

#include "platform/core/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>

namespace pf
{

class Scheduler;

// Coroutine frames come from size-classed free lists, so starting routines
// during play does not touch the heap once the game is warm.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size);

// A timed routine: a coroutine that waits in seconds of game time or frames.
//   Routine Blink() { for (int i = 0; i < 5; ++i) { Flash(); co_await Wait(0.1f); } }
class Routine
{
public:
    struct promise_type
    {
        Scheduler* scheduler = nullptr;
        std::uint32_t slot = 0;

        static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) { FreeRoutineFrame(frame, size); }

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    HandleType Release()
    {
        HandleType h = m_handle;
        m_handle = nullptr;
        return h;
    }

private:
    HandleType m_handle = nullptr;
};

// co_await Wait(seconds): resumes at the first frame whose game time has reached the end of the wait,
// never in the frame it started. Stands still while the time scale is 0.
struct Wait
{
    float seconds = 0.0f;
    explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame, whatever the time scale.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const;
    void await_resume() const noexcept {}
};

// Identifies one running routine; stale handles stop nothing.
struct RoutineHandle
{
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
};

} // namespace pf
