#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pf
{

struct Time;
class Random;
class ObjectPool;
class Settings;
class Input;

// The base of every game class: lifecycle hooks, timed routines, delayed calls and named operations.
class Behaviour : public Component
{
public:
    using Method = Scheduler::Method;

    Behaviour() { m_isBehaviour = true; }

    // First frame: runs once, before the first frame tick.
    virtual void OnStart() {}
    // Frame tick: every fixed step while active and enabled.
    virtual void OnTick() {}
    // A trigger collider started to overlap another collider; other is the collider on the far side.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(const char* name, Routine routine);
    void StopRoutine(const char* name);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T> void Invoke(void (T::*method)(), float delay)
    {
        InvokeMethod(static_cast<Method>(method), delay, -1.0f);
    }
    template <class T> void InvokeRepeating(void (T::*method)(), float delay, float period)
    {
        InvokeMethod(static_cast<Method>(method), delay, period < 0.0f ? 0.0f : period);
    }
    template <class T> void CancelInvoke(void (T::*method)()) { CancelMethod(static_cast<Method>(method)); }
    template <class T> bool IsInvoking(void (T::*method)()) const
    {
        return IsInvokingMethod(static_cast<Method>(method));
    }
    void CancelInvoke();

    // Operations that scene data can call by name: animation events, button listeners.
    template <class T> void RegisterOperation(const char* name, void (T::*method)())
    {
        m_operations.push_back({name, static_cast<Method>(method)});
    }
    bool HasOperation(std::string_view name) const;
    // Calls the operation; returns false (and does nothing) when there is none of that name.
    bool CallOperation(std::string_view name);

    bool started() const { return m_started; }
    std::uint64_t order() const { return m_order; }

    Time& time() const;
    Random& random() const;
    ObjectPool& pool() const;
    Settings& settings() const;
    Input& input() const;

private:
    friend class Scene;
    friend class Scheduler;
    struct Operation
    {
        const char* name;
        Method method;
    };

    void InvokeMethod(Method method, float delay, float period);
    void CancelMethod(Method method);
    bool IsInvokingMethod(Method method) const;

    std::vector<Operation> m_operations;
    std::uint64_t m_order = 0;
    int m_routineCount = 0; // live routines and calls, kept by the scheduler so that
    int m_invokeCount = 0;  // stopping everything on deactivation is free when there are none
    bool m_started = false;
};

} // namespace pf
