#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

#include <functional>

namespace pf
{
class Registry;
}

namespace game
{

class AdmobManager;

// The advertising facade the game calls at fixed points of its flow (pause, the end of a stage's texts,
// the home button, the video button). It checks that it exists and that ads are not switched off, and
// forwards to the SDK wrapper it creates at its first frame.
class API : public pf::Behaviour
{
public:
    static std::function<void()> OnRemoveAdsChanged;
    static API* Instance;

    bool IsAutoShowBanner = false;
    float TimeScale = 1.0f;
    pf::Handle<AdmobManager> _admobManager;

    // The stored "IsRemoveAds" is exactly 1. Writing stores 1 or 0, then raises OnRemoveAdsChanged.
    static bool IsRemoveAds();
    static void SetIsRemoveAds(bool removed);

    static void ShowBanner();
    static void HideBanner();
    static void ShowFull(std::function<void()> callback = {});
    static void ShowFullWait(std::function<void()> callback = {});
    static bool CheckHasVideo();
    static void ShowVideo(std::function<void()> callBack = {});
    static void ShowAdmobBanner();
    static void HideAdmobBanner();
    static void ShowAdmobFull(std::function<void()> callback = {});
    static void ShowAdmobVideo(std::function<void()> callBack = {});

    void ShowBannerAds();
    void HideBannerAds();
    void ShowFullAds(std::function<void()> callback);
    bool CheckHasVideoAds();
    void ShowVideoAds(std::function<void()> callBack);
    void InitApi();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    static void Register(pf::Registry& registry);

    // How many requests of each kind the game made through the static operations, answered or not.
    struct Counts
    {
        int showBanner = 0;
        int hideBanner = 0;
        int showFull = 0;
        int showVideo = 0;
    };
    static Counts& counts();

private:
    AdmobManager* admob() const { return _admobManager.Get(); }
};

} // namespace game
