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

// New frames are cut from 32 KiB blocks, so that the first routine of an unusual size met in the middle
// of play does not reach the heap either. Blocks are chained through their first bytes and live as long
// as the program.
constexpr std::size_t kBlockSize = 32 * 1024;
struct Block
{
    Block* previous;
};
Block* s_block = nullptr;
std::size_t s_blockUsed = kBlockSize;

void* CutFrame(std::size_t bytes)
{
    if (s_blockUsed + bytes > kBlockSize)
    {
        auto* block = static_cast<Block*>(::operator new(kBlockSize));
        block->previous = s_block;
        s_block = block;
        s_blockUsed = kClassSize; // the chain pointer's class-sized slot
    }
    void* frame = reinterpret_cast<unsigned char*>(s_block) + s_blockUsed;
    s_blockUsed += bytes;
    return frame;
}

std::size_t ClassOf(std::size_t size)
{
    return (size + kClassSize - 1) / kClassSize - 1;
}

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
    return CutFrame((cls + 1) * kClassSize);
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
