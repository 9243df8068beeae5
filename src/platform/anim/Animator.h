#pragma once

#include "platform/anim/Animation.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf
{

struct AnimationClip;

enum class AnimatorParameterKind
{
    Integer,
    Float,
};

enum class AnimatorCompare
{
    Equals,
    NotEquals,
    Greater,
    Less,
};

// One test of a selection rule, by parameter name (as written in content).
struct AnimatorConditionDesc
{
    std::string_view parameter;
    AnimatorCompare compare = AnimatorCompare::Equals;
    float value = 0.0f;
};

// The shared, read-only part of an animation state controller: named states (a clip each), parameters
// with their start values, and an optional table that picks the state from the parameters. Built once
// per template by the content loader and shared by every instance.
class AnimatorController
{
public:
    struct State
    {
        std::string name;
        const AnimationClip* clip = nullptr;
        float speed = 1.0f;
    };
    struct Parameter
    {
        std::string name;
        AnimatorParameterKind kind = AnimatorParameterKind::Integer;
        float defaultValue = 0.0f;
    };
    struct Condition
    {
        int parameter = 0;
        AnimatorCompare compare = AnimatorCompare::Equals;
        float value = 0.0f;
    };
    // All conditions hold: the state is chosen. Rules are tried in order; the first that holds wins.
    struct Rule
    {
        std::vector<Condition> conditions;
        int state = 0;
    };

    std::string name;
    // The state entered at start and after every deactivation; the first state added unless set.
    int defaultState = 0;

    // Returns the state's index; a second state of the same name replaces the first one's clip.
    int AddState(std::string_view stateName, const AnimationClip* clip, float speed = 1.0f);
    int AddParameter(std::string_view parameterName, AnimatorParameterKind kind, float defaultValue = 0.0f);
    // False (and nothing added) when the state or one of the parameters is unknown: add them first.
    bool AddRule(std::string_view state, const std::vector<AnimatorConditionDesc>& conditions);
    bool SetDefaultState(std::string_view state);

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    const std::vector<State>& states() const { return m_states; }
    const std::vector<Parameter>& parameters() const { return m_parameters; }
    const std::vector<Rule>& rules() const { return m_rules; }

private:
    std::vector<State> m_states;
    std::vector<Parameter> m_parameters;
    std::vector<Rule> m_rules;
};

// The animation state controller of one object: plays the controller's states into the object's
// sprite renderer, keeps the parameter values, and calls the behaviours' operations named by the
// clips' events.
class Animator : public AnimationComponent
{
public:
    // Enters the default state with every parameter at its start value.
    void SetController(const AnimatorController* controller);
    const AnimatorController* controller() const { return m_controller; }

    // Plays a named state. Playing the current state again keeps it running unless restart is set.
    // An unknown name does nothing.
    void Play(std::string_view state, bool restart = false);
    bool HasState(std::string_view state) const;
    bool IsPlaying(std::string_view state) const;
    // Empty when there is no state.
    const std::string& currentStateName() const;
    int currentState() const
    {
        Settle();
        return m_state;
    }

    // Parameters declared by the controller; unknown names are ignored (and read as 0).
    void SetInteger(std::string_view parameter, int value);
    int GetInteger(std::string_view parameter) const;
    void SetFloat(std::string_view parameter, float value);
    float GetFloat(std::string_view parameter) const;

protected:
    void ResetPlayback() override;
    void Advance(float dt) override;

private:
    void Enter(int state);
    void ApplyRules();

    const AnimatorController* m_controller = nullptr;
    std::vector<float> m_values; // one per controller parameter; integers are stored exactly
    int m_state = -1;
};

} // namespace pf
