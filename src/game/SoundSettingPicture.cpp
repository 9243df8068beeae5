/*
 * Shows the controller's picture for the stored sound setting, looking up the image component on
 * activation and reading the setting again on each refresh.
 */
#include "game/SoundSettingPicture.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/UiImage.h"

namespace game
{

void SoundSettingPicture::OnEnable()
{
    m_image = gameObject()->GetComponent<pf::UiImage>();
    Refresh();
}

void SoundSettingPicture::Refresh()
{
    const IGameController* gc = IGameController::Instance;
    // The handle is resolved on each refresh, and a null result ends it.
    pf::UiImage* image = m_image.Get();
    if (gc == nullptr || image == nullptr)
    {
        return;
    }
    // Zero picks picture 0; any other value picks picture 1.
    const pf::Sprite* wanted = gc->SpritesSound[settings().GetInt("sound", 0) != 0 ? 1 : 0];
    if (wanted != nullptr)
    {
        image->sprite = wanted;
    }
}

void SoundSettingPicture::Register(pf::Registry& registry)
{
    registry.Class<SoundSettingPicture>("SoundSettingPicture");
}

} // namespace game
