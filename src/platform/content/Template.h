#pragma once

#include <functional>
#include <string>

namespace pf
{

class GameObject;
class Scene;

// An object template: builds a fresh copy of an object hierarchy. The root comes back
// inactive (its other flags set) so that the caller can place it before activating it.
class Template
{
public:
    explicit Template(std::string name) : m_name(std::move(name)) {}
    virtual ~Template() = default;

    const std::string& name() const { return m_name; }
    // Whether instances start active once placed.
    virtual bool startsActive() const { return true; }
    virtual GameObject* Build(Scene& scene) const = 0;

private:
    std::string m_name;
};

// A template made by code: tests, benchmarks and engine defaults.
class CodeTemplate : public Template
{
public:
    using Builder = std::function<void(GameObject& root)>;
    CodeTemplate(std::string name, Builder builder) : Template(std::move(name)), m_builder(std::move(builder))
    {
    }
    GameObject* Build(Scene& scene) const override;

private:
    Builder m_builder;
};

} // namespace pf
