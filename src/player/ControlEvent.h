#pragma once

#include "platform/content/Registry.h"

#include <functional>
#include <vector>

namespace game
{

// An argument-less event of the on-screen controls: the operations bound to it in the scene, called by
// name, and listeners added in code.
struct ControlEvent
{
    std::vector<pf::OperationRef> listeners;
    std::vector<std::function<void()>> callbacks;

    void AddListener(std::function<void()> callback) { callbacks.push_back(std::move(callback)); }
    void Invoke() const
    {
        for (const pf::OperationRef& ref : listeners)
        {
            ref.Call();
        }
        for (const std::function<void()>& callback : callbacks)
        {
            callback();
        }
    }
};

} // namespace game
