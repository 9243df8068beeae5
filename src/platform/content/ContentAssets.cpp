#include "platform/audio/AudioBank.h"
#include "platform/content/ContentStaging.h"
#include "platform/core/InputText.h"
#include "platform/render/SpriteAtlas.h"

namespace pf
{

const Sprite* StandardContentAssets::FindSprite(std::string_view sheet, std::string_view frame,
                                                std::string& error)
{
    return m_images.FindSprite(sheet, frame, error);
}

const AnimationClip* StandardContentAssets::FindClip(std::string_view sheet, std::string_view clip,
                                                     std::string& error)
{
    return m_images.FindClip(sheet, clip, error);
}

const AudioClip* StandardContentAssets::FindAudioClip(std::string_view name, std::string& error)
{
    const AudioClip* clip = m_sounds != nullptr ? m_sounds->Find(std::string(name)) : nullptr;
    if (clip == nullptr)
    {
        error = "no sound clip named " + Quote(name) + " in sounds/";
    }
    return clip;
}

Texture* StandardContentAssets::LoadTexture(const std::string& path, std::string& error)
{
    // The renderer's texture record is filled in when the window opens; sprites keep pointing at it.
    return const_cast<Texture*>(m_images.LoadTexture(path, error));
}

const std::string* StandardContentAssets::BrokenSheet(std::string_view sheet)
{
    return m_images.Broken(sheet);
}

const std::string* StandardContentAssets::BrokenSound(std::string_view name)
{
    return m_sounds != nullptr ? m_sounds->Broken(name) : nullptr;
}

namespace
{

// What --check-content and tests use: images without a renderer, sounds as length-only clips.
class OwnAssets : public StandardContentAssets
{
public:
    OwnAssets(std::unique_ptr<Assets> images, std::unique_ptr<AudioBank> sounds)
        : StandardContentAssets(*images, sounds.get()), m_imagesOwned(std::move(images)),
          m_soundsOwned(std::move(sounds))
    {
    }

private:
    std::unique_ptr<Assets> m_imagesOwned;
    std::unique_ptr<AudioBank> m_soundsOwned;
};

} // namespace

std::unique_ptr<ContentAssets> MakeFileAssets(ContentData& data)
{
    auto images = std::make_unique<Assets>(data.assetsDir);
    auto sounds = std::make_unique<AudioBank>();
    // Length-only clips for checks and silent runs; synthesized when a sound device is open.
    AudioBankOptions options = AudioBankOptions::ForCurrentDevice();
    std::vector<std::string> errors;
    sounds->Load(data.assetsDir + "/sounds", options, errors);
    for (const std::string& e : errors)
    {
        data.FileError(e);
    }
    return std::make_unique<OwnAssets>(std::move(images), std::move(sounds));
}

} // namespace pf
