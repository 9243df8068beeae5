/*
 * Chooses which clip an animator shows, using a controller's table of states, parameters and
 * rules. The controller turns names into indices as rules are added, so the states and parameters
 * a rule names must be there first. Each animator keeps its own parameter values, in the
 * controller's parameter order. Every Advance applies the first rule that holds and then moves the
 * clip on through the base class.
 */
#include "platform/anim/Animator.h"

#include "platform/render/Sprite.h"

#include <cmath>

namespace pf
{

namespace
{

// currentStateName returns a reference, so its answer for no state must be an object that outlives
// the call.
const std::string kNoState;

// Equality is exact, which suits Integer parameters because SetFloat truncates them; computed
// fractions may miss by a rounding error.
bool Holds(AnimatorCompare compare, float value, float against)
{
    switch (compare)
    {
    case AnimatorCompare::Equals:
        return value == against;
    case AnimatorCompare::NotEquals:
        return value != against;
    case AnimatorCompare::Greater:
        return value > against;
    case AnimatorCompare::Less:
        return value < against;
    }
    return false;
}

} // namespace

// ---- AnimatorController ---------------------------------------------------------------

int AnimatorController::AddState(std::string_view stateName, const AnimationClip* clip, float speed)
{
    // A known name is overwritten in place, so its index, and the rules that hold it, stay valid.
    int found = FindState(stateName);
    if (found >= 0)
    {
        m_states[static_cast<std::size_t>(found)].clip = clip;
        m_states[static_cast<std::size_t>(found)].speed = speed;
        return found;
    }
    m_states.push_back({std::string(stateName), clip, speed});
    return static_cast<int>(m_states.size()) - 1;
}

int AnimatorController::AddParameter(std::string_view parameterName, AnimatorParameterKind kind,
                                     float defaultValue)
{
    // Redefining a parameter keeps its index too. Animators already running keep their current
    // values and take the new default at their next reset.
    int found = FindParameter(parameterName);
    if (found >= 0)
    {
        m_parameters[static_cast<std::size_t>(found)].kind = kind;
        m_parameters[static_cast<std::size_t>(found)].defaultValue = defaultValue;
        return found;
    }
    m_parameters.push_back({std::string(parameterName), kind, defaultValue});
    return static_cast<int>(m_parameters.size()) - 1;
}

// Adds the rule only if its state and all its parameters are known; otherwise it returns false and
// leaves the rules untouched. A rule without conditions always holds, so rules added after it are
// never reached.
bool AnimatorController::AddRule(std::string_view state, const std::vector<AnimatorConditionDesc>& conditions)
{
    Rule rule;
    rule.state = FindState(state);
    if (rule.state < 0)
    {
        return false;
    }
    for (const AnimatorConditionDesc& c : conditions)
    {
        int parameter = FindParameter(c.parameter);
        if (parameter < 0)
        {
            return false;
        }
        rule.conditions.push_back({parameter, c.compare, c.value});
    }
    m_rules.push_back(std::move(rule));
    return true;
}

bool AnimatorController::SetDefaultState(std::string_view state)
{
    int found = FindState(state);
    if (found < 0)
    {
        return false;
    }
    defaultState = found;
    return true;
}

int AnimatorController::FindState(std::string_view stateName) const
{
    for (std::size_t i = 0; i < m_states.size(); ++i)
    {
        if (m_states[i].name == stateName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const
{
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
    {
        if (m_parameters[i].name == parameterName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Animator ---------------------------------------------------------------

void Animator::SetController(const AnimatorController* controller)
{
    m_controller = controller;
    // The reset runs right below; a mark left by a deactivation would restart the clip again at
    // the next use.
    CancelPendingReset();
    ResetPlayback();
}

void Animator::ResetPlayback()
{
    // Rebuilt in parameter order so that an index from FindParameter also fits this list. A
    // parameter added to the controller later has no slot until the next reset: setting it does
    // nothing and reading it gives 0.
    m_values.clear();
    m_state = -1;
    if (m_controller == nullptr)
    {
        ClearClip();
        return;
    }
    for (const AnimatorController::Parameter& p : m_controller->parameters())
    {
        m_values.push_back(p.defaultValue);
    }
    int count = static_cast<int>(m_controller->states().size());
    if (m_controller->defaultState >= 0 && m_controller->defaultState < count)
    {
        Enter(m_controller->defaultState);
    }
    else
    {
        ClearClip();
    }
}

void Animator::Enter(int state)
{
    m_state = state;
    const AnimatorController::State& s = m_controller->states()[static_cast<std::size_t>(state)];
    // A state without a clip can still be entered; it is current but leaves the last sprite
    // showing.
    StartClip(s.clip, s.clip != nullptr && s.clip->loop, s.speed);
}

// Unknown names are ignored, and asking for the current state without restart lets it run on. The
// choice isn't locked: a rule that holds at the next Advance can replace it.
void Animator::Play(std::string_view state, bool restart)
{
    Settle();
    if (m_controller == nullptr)
    {
        return;
    }
    int found = m_controller->FindState(state);
    if (found < 0 || (found == m_state && !restart))
    {
        return;
    }
    Enter(found);
}

bool Animator::HasState(std::string_view state) const
{
    return m_controller != nullptr && m_controller->FindState(state) >= 0;
}

bool Animator::IsPlaying(std::string_view state) const
{
    Settle();
    return m_state >= 0 && currentStateName() == state;
}

const std::string& Animator::currentStateName() const
{
    Settle();
    if (m_controller == nullptr || m_state < 0)
    {
        return kNoState;
    }
    return m_controller->states()[static_cast<std::size_t>(m_state)].name;
}

void Animator::SetInteger(std::string_view parameter, int value)
{
    SetFloat(parameter, static_cast<float>(value));
}

int Animator::GetInteger(std::string_view parameter) const
{
    // Rounds to the nearest whole number, so a Float parameter holding 2.6 reads as 3.
    return static_cast<int>(std::lround(GetFloat(parameter)));
}

void Animator::SetFloat(std::string_view parameter, float value)
{
    Settle();
    int index = m_controller != nullptr ? m_controller->FindParameter(parameter) : -1;
    if (index < 0 || index >= static_cast<int>(m_values.size()))
    {
        return;
    }
    if (m_controller->parameters()[static_cast<std::size_t>(index)].kind == AnimatorParameterKind::Integer)
    {
        // Drops the fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2.
        value = std::trunc(value);
    }
    m_values[static_cast<std::size_t>(index)] = value;
}

float Animator::GetFloat(std::string_view parameter) const
{
    Settle();
    int index = m_controller != nullptr ? m_controller->FindParameter(parameter) : -1;
    if (index < 0 || index >= static_cast<int>(m_values.size()))
    {
        return 0.0f;
    }
    return m_values[static_cast<std::size_t>(index)];
}

// Order is priority: the search ends at the first rule that holds, even if it names the current
// state. If none holds, the state stays. Needs a controller, which Advance checks before calling.
void Animator::ApplyRules()
{
    for (const AnimatorController::Rule& rule : m_controller->rules())
    {
        bool holds = true;
        for (const AnimatorController::Condition& c : rule.conditions)
        {
            auto index = static_cast<std::size_t>(c.parameter);
            float value = index < m_values.size() ? m_values[index] : 0.0f;
            if (!Holds(c.compare, value, c.value))
            {
                holds = false;
                break;
            }
        }
        if (holds)
        {
            // Entering the same state each frame would restart its clip each time and hold it on
            // its first frame.
            if (rule.state != m_state)
            {
                Enter(rule.state);
            }
            return;
        }
    }
}

void Animator::Advance(float dt)
{
    // A pending reset has to run before the rules, or they would judge values from before the
    // deactivation.
    Settle();
    if (m_controller != nullptr && !m_controller->rules().empty())
    {
        ApplyRules();
    }
    // If a rule has just entered a state, this call does nothing, as a new clip waits for the next
    // frame.
    AdvanceClip(dt);
}

} // namespace pf
