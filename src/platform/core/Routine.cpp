#include "platform/core/Routine.h"

#include "platform/core/Scheduler.h"

#include <cstdlib>
#include <new>

namespace pf
{

namespace
{

// Frames are rounded up to 64-byte classes; each class keeps its own free list.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClassCount = 32; // up to 2 KiB; bigger frames use the heap directly

struct FreeFrame
{
    FreeFrame* next;
};

FreeFrame* s_freeLists[kClassCount] = {};

std::size_t ClassOf(std::size_t size) { return (size + kClassSize - 1) / kClassSize - 1; }

} // namespace

void* AllocateRoutineFrame(std::size_t size)
{
    std::size_t cls = ClassOf(size);
    if (cls >= kClassCount)
    {
        return ::operator new(size);
    }
    if (FreeFrame* f = s_freeLists[cls])
    {
        s_freeLists[cls] = f->next;
        return f;
    }
    return ::operator new((cls + 1) * kClassSize);
}

void FreeRoutineFrame(void* frame, std::size_t size)
{
    std::size_t cls = ClassOf(size);
    if (cls >= kClassCount)
    {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = s_freeLists[cls];
    s_freeLists[cls] = f;
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (m_handle)
        {
            m_handle.destroy();
        }
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
    {
        m_handle.destroy();
    }
}

void Wait::await_suspend(Routine::HandleType h) const
{
    auto& p = h.promise();
    p.scheduler->SuspendFor(p.slot, seconds);
}

void NextFrame::await_suspend(Routine::HandleType h) const
{
    auto& p = h.promise();
    p.scheduler->SuspendFrame(p.slot);
}

} // namespace pf
