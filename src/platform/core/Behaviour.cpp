/*
 * Hands a behaviour's timing requests to its world's scheduler and looks up its named operations.
 * The world is reached through the object the behaviour is attached to, so none of the forwarding
 * calls can be made from a constructor. Operations are kept in the behaviour itself and need no
 * world.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace pf
{

RoutineHandle Behaviour::StartRoutine(Routine routine)
{
    return world().scheduler().Start(this, nullptr, std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(const char* name, Routine routine)
{
    return world().scheduler().Start(this, name, std::move(routine));
}

void Behaviour::StopRoutine(const char* name)
{
    world().scheduler().StopNamed(this, name);
}
void Behaviour::StopRoutine(RoutineHandle handle)
{
    // Only the handle is passed on, not this behaviour, unlike the stop by name.
    world().scheduler().Stop(handle);
}
void Behaviour::StopAllRoutines()
{
    world().scheduler().StopAll(this);
}

void Behaviour::InvokeMethod(Method method, float delay, float period)
{
    // A negative period stands for a single call: Invoke passes -1, while InvokeRepeating raises a
    // negative period to 0.
    world().scheduler().Invoke(this, method, delay, period);
}

void Behaviour::CancelMethod(Method method)
{
    world().scheduler().CancelInvoke(this, method);
}
bool Behaviour::IsInvokingMethod(Method method) const
{
    return world().scheduler().IsInvoking(this, method);
}
void Behaviour::CancelInvoke()
{
    world().scheduler().CancelAllInvokes(this);
}

bool Behaviour::HasOperation(std::string_view name) const
{
    for (const Operation& op : m_operations)
    {
        if (name == op.name)
        {
            return true;
        }
    }
    return false;
}

bool Behaviour::CallOperation(std::string_view name)
{
    for (const Operation& op : m_operations)
    {
        // Compares the text, not the pointers; of two operations with the same name, the one
        // registered first runs.
        if (name == op.name)
        {
            (this->*op.method)();
            return true;
        }
    }
    return false;
}

Time& Behaviour::time() const
{
    return world().time();
}
Random& Behaviour::random() const
{
    return world().random();
}
ObjectPool& Behaviour::pool() const
{
    return world().pool();
}
Settings& Behaviour::settings() const
{
    return world().settings();
}
Input& Behaviour::input() const
{
    return world().input();
}

} // namespace pf
