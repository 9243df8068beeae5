/*
 * Static calls from the game land on one live API object, which passes them to the AdmobManager it
 * creates. OnCreate claims Instance, OnStart builds the wrapper and OnDestroy releases the claim,
 * so requests made outside that span meet a null check. The show and hide requests count
 * themselves first, then test for an instance and, before showing a banner or interstitial, for
 * switched-off ads. The ShowAdmob and HideAdmob calls go straight to the wrapper without counting
 * or reading that setting.
 */
#include "ads/API.h"

#include "ads/AdmobManager.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

#ifndef EF_AD_INTERSTITIAL_ID
#error "EF_AD_INTERSTITIAL_ID is a build setting (see CMakeLists.txt)"
#endif

namespace game
{

std::function<void()> API::OnRemoveAdsChanged;
API* API::Instance = nullptr;

API::Counts& API::counts()
{
    // One tally for the whole process: replacing the API object does not reset it.
    static Counts c;
    return c;
}

void API::OnCreate()
{
    if (Instance == nullptr)
    {
        Instance = this; // lives for the whole run: the game has one scene and never loads another
        return;
    }
    // Only one facade ever lives: a later one removes itself.
    scene().Destroy(gameObject());
}

void API::OnStart()
{
    // A duplicate that still reaches its start must not build a second wrapper.
    if (Instance != this)
    {
        return;
    }
    InitApi();
}

void API::OnDestroy()
{
    // A duplicate being destroyed leaves the live object's claim untouched.
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void API::InitApi()
{
    pf::GameObject* holder = scene().Create("Admob", gameObject());
    AdmobManager* manager = holder->AddComponent<AdmobManager>();
    _admobManager = pf::Handle<AdmobManager>(manager);
    manager->Init(EF_AD_BANNER_ID, EF_AD_INTERSTITIAL_ID, EF_AD_REWARDED_ID);
}

bool API::IsRemoveAds()
{
    return Instance != nullptr && Instance->settings().GetInt("IsRemoveAds", 0) == 1;
}

void API::SetIsRemoveAds(bool removed)
{
    if (Instance == nullptr)
    {
        return;
    }
    // Stored before the event is raised, so a handler that calls IsRemoveAds reads the new value.
    Instance->settings().SetInt("IsRemoveAds", removed ? 1 : 0);
    if (OnRemoveAdsChanged)
    {
        OnRemoveAdsChanged();
    }
}

void API::ShowBanner()
{
    counts().showBanner += 1;
    if (Instance == nullptr || IsRemoveAds())
    {
        return;
    }
    Instance->ShowBannerAds();
}

void API::HideBanner()
{
    counts().hideBanner += 1;
    // Switched-off ads are not tested here, so a hide request is still passed on.
    if (Instance == nullptr)
    {
        return;
    }
    Instance->HideBannerAds();
}

void API::ShowFull(std::function<void()> callback)
{
    counts().showFull += 1;
    if (Instance == nullptr || IsRemoveAds())
    {
        // The caller's flow continues from this callback, so it runs at once when there will be no
        // ad.
        if (callback)
        {
            callback();
        }
        return;
    }
    Instance->ShowFullAds(std::move(callback));
}

void API::ShowFullWait(std::function<void()> callback)
{
    ShowFull(std::move(callback));
}

bool API::CheckHasVideo()
{
    if (Instance == nullptr)
    {
        return false;
    }
    return Instance->CheckHasVideoAds();
}

void API::ShowVideo(std::function<void()> callBack)
{
    counts().showVideo += 1;
    // Switched-off ads do not block a rewarded video. Without an instance the callback is dropped,
    // since it stands for an earned reward.
    if (Instance == nullptr)
    {
        return;
    }
    Instance->ShowVideoAds(std::move(callBack));
}

void API::ShowAdmobBanner()
{
    if (Instance != nullptr && Instance->admob() != nullptr)
    {
        Instance->admob()->ShowBanner();
    }
}

void API::HideAdmobBanner()
{
    if (Instance != nullptr && Instance->admob() != nullptr)
    {
        Instance->admob()->HideBanner();
    }
}

void API::ShowAdmobFull(std::function<void()> callback)
{
    if (Instance != nullptr && Instance->admob() != nullptr)
    {
        Instance->admob()->ShowFull(std::move(callback));
    }
}

void API::ShowAdmobVideo(std::function<void()> callBack)
{
    if (Instance != nullptr && Instance->admob() != nullptr)
    {
        Instance->admob()->ShowVideo(std::move(callBack));
    }
}

void API::ShowBannerAds()
{
    if (admob() != nullptr)
    {
        admob()->ShowBanner();
    }
}

void API::HideBannerAds()
{
    if (admob() != nullptr)
    {
        admob()->HideBanner();
    }
}

void API::ShowFullAds(std::function<void()> callback)
{
    // Same promise as in ShowFull: with no wrapper to show an ad, the callback still runs.
    if (admob() == nullptr)
    {
        pf::LogDetail("Admob full null");
        if (callback)
        {
            callback();
        }
        return;
    }
    admob()->ShowFull(std::move(callback));
}

bool API::CheckHasVideoAds()
{
    return admob() != nullptr && admob()->IsVideoLoaded();
}

void API::ShowVideoAds(std::function<void()> callBack)
{
    if (admob() != nullptr)
    {
        admob()->ShowVideo(std::move(callBack));
    }
}

void API::Register(pf::Registry& registry)
{
    registry.Class<API>("API")
        .Field("IsAutoShowBanner", &API::IsAutoShowBanner)
        .Field("TimeScale", &API::TimeScale);
    AdmobManager::Register(registry);
}

} // namespace game
