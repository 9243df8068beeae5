#include "player/TouchControls.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace game
{

void TouchControls::OnEnable()
{
    Apply(input().lastUsedGamepad());
}

void TouchControls::OnTick()
{
    const bool hide = input().lastUsedGamepad();
    if (hide != m_hidden)
    {
        Apply(hide);
    }
}

void TouchControls::Apply(bool hide)
{
    m_hidden = hide;
    for (pf::GameObject* o : Visuals)
    {
        if (o != nullptr)
        {
            o->SetActive(!hide);
        }
    }
}

void TouchControls::Register(pf::Registry& registry)
{
    registry.Class<TouchControls>("TouchControls").Field("Visuals", &TouchControls::Visuals);
}

} // namespace game
