/*
 * Runs behaviours' coroutines and their delayed or repeating calls against the game clock in
 * m_time. Start puts a routine in a slot and runs it to its first wait; the awaiters record in the
 * slot when it is due, and Update resumes it from there. Slots are reused, so a generation number
 * tells an old handle or m_order entry from the slot's present routine. Stopping has two steps:
 * Kill ends the bookkeeping at once, while Release frees the frame only when the routine is not
 * executing. Calls live in m_invokes, where cancelling just marks them until Update compacts the
 * list.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace pf
{

namespace
{
// Game time is summed in steps of 1/60 s; a wait that ends on a step boundary must not miss it.
constexpr double kTimeEpsilon = 1e-6;

// Slot 3 at generation 2 packs to 8589934595, that is 2 * 2^32 + 3; casting the entry to 32 bits
// gives the slot back.
std::uint64_t PackEntry(std::uint32_t slot, std::uint32_t generation)
{
    return (static_cast<std::uint64_t>(generation) << 32) | slot;
}
} // namespace

// Destroys the frames directly and touches no owner, unlike Kill, which writes to the owner's
// count.
Scheduler::~Scheduler()
{
    for (RoutineSlot& s : m_slots)
    {
        if (s.handle)
        {
            s.handle.destroy();
            s.handle = nullptr;
        }
    }
}

RoutineHandle Scheduler::Start(Behaviour* owner, const char* name, Routine routine)
{
    // From here the frame belongs to the scheduler, so each way out must either destroy it or
    // store it in a slot.
    Routine::HandleType h = routine.Release();
    if (!h)
    {
        return {};
    }
    if (owner == nullptr || owner->gameObject() == nullptr || !owner->gameObject()->activeInHierarchy())
    {
        // A routine cannot run on an inactive object.
        h.destroy();
        return {};
    }
    std::uint32_t slot;
    if (!m_freeSlots.empty())
    {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    }
    else
    {
        slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back({});
    }
    RoutineSlot& s = m_slots[slot];
    s.handle = h;
    s.owner = owner;
    // Only the pointer is kept, so the name's characters must outlive the routine.
    s.name = name;
    s.wakeAt = 0.0;
    s.suspendedFrame = m_time.frameCount;
    s.alive = true;
    s.running = false;
    s.waitsFrame = false;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    owner->m_routineCount += 1;
    m_runningCount += 1;
    // Taken before Resume, because a routine that ends without waiting has its slot released
    // there; the caller then gets a handle that is already stale. The order entry is also added
    // first, so routines started from inside this one come after it.
    RoutineHandle handle{slot, s.generation};
    m_order.push_back(PackEntry(slot, s.generation));
    Resume(slot);
    return handle;
}

void Scheduler::Resume(std::uint32_t slot)
{
    // While this is set, Release leaves the frame alone. A routine that stops itself therefore
    // runs on to its next suspension and is freed below, since destroying an executing coroutine
    // is undefined behaviour.
    m_slots[slot].running = true;
    Routine::HandleType h = m_slots[slot].handle;
    h.resume();
    RoutineSlot& s = m_slots[slot]; // the table may have grown while the routine ran
    s.running = false;
    if (!s.alive || h.done())
    {
        Kill(slot);
        Release(slot);
    }
}

// Lowers the counts once however often it is called. It needs s.owner, so it has to come before
// Release clears it.
void Scheduler::Kill(std::uint32_t slot)
{
    RoutineSlot& s = m_slots[slot];
    if (!s.alive)
    {
        return;
    }
    s.alive = false;
    s.owner->m_routineCount -= 1;
    m_runningCount -= 1;
}

void Scheduler::Release(std::uint32_t slot)
{
    RoutineSlot& s = m_slots[slot];
    if (s.running || !s.handle)
    {
        return; // destroyed once it hands control back
    }
    Routine::HandleType h = s.handle;
    s.handle = nullptr;
    s.owner = nullptr;
    s.name = nullptr;
    s.generation += 1;
    // Zero marks an invalid RoutineHandle, so the counter skips it when it wraps.
    if (s.generation == 0)
    {
        s.generation = 1;
    }
    m_freeSlots.push_back(slot);
    // Comes last because it runs the destructors of the routine's locals, which may call back into
    // the scheduler; by then the slot is fully reset and s is no longer used.
    h.destroy();
}

void Scheduler::Stop(RoutineHandle handle)
{
    if (!IsRunning(handle))
    {
        return;
    }
    Kill(handle.slot);
    Release(handle.slot);
}

void Scheduler::StopNamed(const Behaviour* owner, const char* name)
{
    if (owner == nullptr || owner->m_routineCount == 0 || name == nullptr)
    {
        return;
    }
    // Compares the text, not the pointers, and stops every live routine of the owner with that
    // name.
    std::string_view wanted(name);
    for (std::uint32_t i = 0; i < m_slots.size(); ++i)
    {
        RoutineSlot& s = m_slots[i];
        if (s.alive && s.owner == owner && s.name != nullptr && wanted == s.name)
        {
            Kill(i);
            Release(i);
        }
    }
}

void Scheduler::StopAll(const Behaviour* owner)
{
    if (owner == nullptr || owner->m_routineCount == 0)
    {
        return;
    }
    for (std::uint32_t i = 0; i < m_slots.size(); ++i)
    {
        if (m_slots[i].alive && m_slots[i].owner == owner)
        {
            Kill(i);
            Release(i);
        }
    }
}

bool Scheduler::IsRunning(RoutineHandle handle) const
{
    if (!handle.IsValid() || handle.slot >= m_slots.size())
    {
        return false;
    }
    const RoutineSlot& s = m_slots[handle.slot];
    return s.alive && s.generation == handle.generation;
}

int Scheduler::RunningCount() const
{
    return m_runningCount;
}

void Scheduler::SuspendFor(std::uint32_t slot, float seconds)
{
    RoutineSlot& s = m_slots[slot];
    s.waitsFrame = false;
    // A wait of zero or less is due at once by time, but IsDue still holds it back until a later
    // frame.
    s.wakeAt = m_time.time + static_cast<double>(seconds);
    s.suspendedFrame = m_time.frameCount;
}

void Scheduler::SuspendFrame(std::uint32_t slot)
{
    RoutineSlot& s = m_slots[slot];
    s.waitsFrame = true;
    s.suspendedFrame = m_time.frameCount;
}

bool Scheduler::IsDue(double due, std::uint64_t since) const
{
    // Wait(0.1f) begun at 0 is due at about 0.1000000015, while six steps of 1/60 sum to about
    // 0.1. The tolerance lets it wake on the sixth step and not the seventh.
    return m_time.frameCount > since && m_time.time + kTimeEpsilon >= due;
}

// A negative period means one call, zero a call in each later frame, and a positive one a repeat
// at that interval. The first call comes in a later frame even without a delay. Requests from
// inactive owners are dropped.
void Scheduler::Invoke(Behaviour* owner, Method method, float delay, float period)
{
    if (owner == nullptr || method == nullptr || owner->gameObject() == nullptr ||
        !owner->gameObject()->activeInHierarchy())
    {
        return;
    }
    InvokeSlot slot;
    slot.owner = owner;
    slot.method = method;
    slot.due = m_time.time + static_cast<double>(delay < 0.0f ? 0.0f : delay);
    slot.period = period;
    slot.queuedFrame = m_time.frameCount;
    slot.alive = true;
    m_invokes.push_back(slot);
    owner->m_invokeCount += 1;
}

void Scheduler::CancelInvoke(const Behaviour* owner, Method method)
{
    if (owner == nullptr || owner->m_invokeCount == 0)
    {
        return;
    }
    for (InvokeSlot& s : m_invokes)
    {
        if (s.alive && s.owner == owner && s.method == method)
        {
            // Only marked, not erased: the method may be cancelled from a call that Update is
            // making, and its loop goes by index.
            s.alive = false;
            s.owner->m_invokeCount -= 1;
        }
    }
}

void Scheduler::CancelAllInvokes(const Behaviour* owner)
{
    if (owner == nullptr || owner->m_invokeCount == 0)
    {
        return;
    }
    for (InvokeSlot& s : m_invokes)
    {
        if (s.alive && s.owner == owner)
        {
            s.alive = false;
            s.owner->m_invokeCount -= 1;
        }
    }
}

bool Scheduler::IsInvoking(const Behaviour* owner, Method method) const
{
    if (owner == nullptr || owner->m_invokeCount == 0)
    {
        return false;
    }
    for (const InvokeSlot& s : m_invokes)
    {
        if (s.alive && s.owner == owner && s.method == method)
        {
            return true;
        }
    }
    return false;
}

void Scheduler::Reserve(std::size_t routines, std::size_t calls)
{
    m_slots.reserve(routines);
    m_freeSlots.reserve(routines);
    m_order.reserve(routines);
    m_invokes.reserve(calls);
}

void Scheduler::Update()
{
    // Routines, in start order. Routines started during this pass have already run to their first wait.
    std::size_t count = m_order.size();
    // Survivors are moved down in place. kept never passes i, so no unread entry is overwritten,
    // and entries added meanwhile lie at count or beyond.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint64_t entry = m_order[i];
        std::uint32_t slot = static_cast<std::uint32_t>(entry);
        RoutineSlot& s = m_slots[slot];
        // The slot may have been released and given to another routine, which has an entry of its
        // own further on.
        if (!s.alive || PackEntry(slot, s.generation) != entry)
        {
            continue;
        }
        bool due = s.waitsFrame ? m_time.frameCount > s.suspendedFrame : IsDue(s.wakeAt, s.suspendedFrame);
        if (due)
        {
            Resume(slot);
        }
        // Looks the slot up again, since the routine may have ended and the table may have moved
        // while it ran.
        if (m_slots[slot].alive && PackEntry(slot, m_slots[slot].generation) == entry)
        {
            m_order[kept++] = entry;
        }
    }
    // Keep the routines started during the pass, behind the others.
    for (std::size_t i = count; i < m_order.size(); ++i)
    {
        std::uint32_t slot = static_cast<std::uint32_t>(m_order[i]);
        if (m_slots[slot].alive && PackEntry(slot, m_slots[slot].generation) == m_order[i])
        {
            m_order[kept++] = m_order[i];
        }
    }
    m_order.resize(kept);

    // Delayed and repeating calls, in the order they were made.
    count = m_invokes.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!m_invokes[i].alive || !IsDue(m_invokes[i].due, m_invokes[i].queuedFrame))
        {
            continue;
        }
        Behaviour* owner = m_invokes[i].owner;
        Method method = m_invokes[i].method;
        if (m_invokes[i].period < 0.0f)
        {
            // A single call is retired before it runs, so inside the method IsInvoking does not
            // count it and a new Invoke is a separate entry.
            m_invokes[i].alive = false;
            owner->m_invokeCount -= 1;
        }
        (owner->*method)();
        InvokeSlot& s = m_invokes[i]; // the list may have grown during the call
        if (s.alive && s.period >= 0.0f)
        {
            // Counts from the due time, not from now, so repeats do not drift: due at 2.0 with a
            // period of 0.5 and run at 2.01, the next is at 2.5. Run at 3.2, 2.5 is already past
            // and the due time becomes 3.2.
            s.due = s.period > 0.0f ? s.due + static_cast<double>(s.period) : m_time.time;
            s.queuedFrame = m_time.frameCount;
            if (s.due < m_time.time)
            {
                s.due = m_time.time; // never catch up with more than one call per frame
            }
        }
    }
    // Cancelled and finished calls are removed only here, after the loop, and the rest keep the
    // order in which they were made.
    std::size_t w = 0;
    for (std::size_t i = 0; i < m_invokes.size(); ++i)
    {
        if (m_invokes[i].alive)
        {
            m_invokes[w++] = m_invokes[i];
        }
    }
    m_invokes.resize(w);
}

} // namespace pf
