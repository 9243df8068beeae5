#pragma once

#include "platform/core/Routine.h"

#include <cstdint>
#include <vector>

namespace pf
{

class Behaviour;
struct Time;

// Runs the timed routines and the delayed and repeating calls of every behaviour.
class Scheduler
{
public:
    using Method = void (Behaviour::*)();

    explicit Scheduler(const Time& time) : m_time(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine and runs it at once up to its first wait. name may be nullptr;
    // it must outlive the routine (a string literal).
    RoutineHandle Start(Behaviour* owner, const char* name, Routine routine);
    void Stop(RoutineHandle handle);
    // Stops only the owner's routines that were started with this name.
    void StopNamed(const Behaviour* owner, const char* name);
    void StopAll(const Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    void Invoke(Behaviour* owner, Method method, float delay, float period);
    void CancelInvoke(const Behaviour* owner, Method method);
    void CancelAllInvokes(const Behaviour* owner);
    bool IsInvoking(const Behaviour* owner, Method method) const;

    // Resumes the routines whose wait is over, then runs the calls that are due.
    void Update();
    // Sizes the tables for routines routines and calls calls at once.
    void Reserve(std::size_t routines, std::size_t calls);

    // Used by the awaiters.
    void SuspendFor(std::uint32_t slot, float seconds);
    void SuspendFrame(std::uint32_t slot);

private:
    struct RoutineSlot
    {
        Routine::HandleType handle = nullptr;
        Behaviour* owner = nullptr;
        const char* name = nullptr;
        double wakeAt = 0.0;
        std::uint64_t suspendedFrame = 0;
        std::uint32_t generation = 1;
        bool alive = false;
        bool running = false;
        bool waitsFrame = false;
    };
    struct InvokeSlot
    {
        Behaviour* owner = nullptr;
        Method method = nullptr;
        double due = 0.0;
        float period = -1.0f; // < 0: runs once
        std::uint64_t queuedFrame = 0;
        bool alive = false;
    };

    void Resume(std::uint32_t slot);
    void Kill(std::uint32_t slot);
    void Release(std::uint32_t slot);
    bool IsDue(double due, std::uint64_t since) const;

    const Time& m_time;
    std::vector<RoutineSlot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<std::uint64_t> m_order; // (generation, slot) of live routines in start order
    std::vector<InvokeSlot> m_invokes;
    int m_runningCount = 0;
    bool m_updating = false;
};

} // namespace pf
