/*
 * Requests one interstitial and the shared rewarded video ahead of time, and runs the caller's
 * callback when the ad closes or, for an interstitial, at once when none is loaded. Init must come
 * first: it stores the ids, hooks the video's events and starts both loads. A request flag per ad
 * kind blocks overlapping loads until the loaded or failed event lowers it. Closing an ad requests
 * the next.
 */
#include "ads/AdmobManager.h"

#include "platform/content/Registry.h"
#include "platform/core/Log.h"

namespace game
{

AdmobManager::AdmobManager()
{
    RegisterOperation("ShowBanner", &AdmobManager::ShowBanner);
    RegisterOperation("HideBanner", &AdmobManager::HideBanner);
}

void AdmobManager::Init(const std::string& bannerId, const std::string& fullId, const std::string& videoId)
{
    pf::LogDetail("Init admob");
    ads::MobileAds::Initialize(world());
    _bannerId = bannerId;
    _fullId = fullId;
    _videoId = videoId;
    _closure = std::make_shared<VideoClosure>();
    _closure->manager = this;

    // A repeated Init would otherwise leave the first set of handlers on the shared video and
    // answer its events twice.
    RemoveVideoHandlers();
    _rewardBasedVideo = ads::RewardBasedVideoAd::Instance();
    if (_rewardBasedVideo != nullptr)
    {
        std::shared_ptr<VideoClosure> closure = _closure;
        _videoClosedId = _rewardBasedVideo->OnAdClosed.Add(
            [closure]
            {
                // The reward event only sets the flag; the callback waits for the close. A video
                // closed early leaves the flag false, so nothing is granted, and lowering it first
                // keeps one reward from paying out again at the next close.
                if (closure->isRewarded)
                {
                    closure->isRewarded = false;
                    if (closure->manager->_onRewardComplete)
                    {
                        closure->manager->_onRewardComplete();
                    }
                }
                closure->manager->RequestVideo();
            });
        _videoOtherIds[0] = _rewardBasedVideo->OnAdLeavingApplication.Add([] {});
        _videoOtherIds[1] = _rewardBasedVideo->OnAdOpening.Add([] {});
        _videoOtherIds[2] = _rewardBasedVideo->OnAdStarted.Add([] {});
        _videoFailedId = _rewardBasedVideo->OnAdFailedToLoad.Add(
            [closure](const std::string& message)
            {
                closure->manager->IsVideoRequesting = false;
                pf::LogDetail("Admob video FailedToLoad: %s", message.c_str());
            });
        _videoLoadedId =
            _rewardBasedVideo->OnAdLoaded.Add([closure] { closure->manager->IsVideoRequesting = false; });
        _videoRewardedId = _rewardBasedVideo->OnAdRewarded.Add([closure](const ads::Reward&)
                                                               { closure->isRewarded = true; });
    }

    RequestInterstitial();
    RequestVideo();
    pf::LogDetail("Init admob completed");
}

void AdmobManager::RemoveVideoHandlers()
{
    if (_rewardBasedVideo == nullptr)
    {
        return;
    }
    // Each event numbers its own handlers from 1, so an id means something only to the event that
    // issued it. The slots of _videoOtherIds follow the order in Init: leaving, opening, started.
    _rewardBasedVideo->OnAdClosed.Remove(_videoClosedId);
    _rewardBasedVideo->OnAdLeavingApplication.Remove(_videoOtherIds[0]);
    _rewardBasedVideo->OnAdOpening.Remove(_videoOtherIds[1]);
    _rewardBasedVideo->OnAdStarted.Remove(_videoOtherIds[2]);
    _rewardBasedVideo->OnAdFailedToLoad.Remove(_videoFailedId);
    _rewardBasedVideo->OnAdLoaded.Remove(_videoLoadedId);
    _rewardBasedVideo->OnAdRewarded.Remove(_videoRewardedId);
}

void AdmobManager::OnDestroy()
{
    // The SDK's rewarded video lives on after this wrapper: it must not call back into it.
    RemoveVideoHandlers();
    _rewardBasedVideo = nullptr;
    // The interstitial's handlers hold a bare this. Destroy silences its events before the pointer
    // is let go.
    if (_interstitial != nullptr)
    {
        _interstitial->Destroy();
        _interstitial.reset();
    }
}

void AdmobManager::RequestInterstitial()
{
    // While a load is in flight the current ad must stay, because going on would destroy it and
    // start over.
    if (IsFullRequesting)
    {
        return;
    }
    if (_interstitial != nullptr)
    {
        _interstitial->Destroy();
    }
    IsFullRequesting = true;
    pf::LogDetail("Admob full request id: %s", _fullId.c_str());
    _interstitial = ads::InterstitialAd::Create(_fullId);
    _interstitial->OnAdClosed.Add(
        [this]
        {
            Invoke(&AdmobManager::InvockFullClose, 0.0f);
            RequestInterstitial();
        });
    _interstitial->OnAdLeavingApplication.Add([] {});
    _interstitial->OnAdOpening.Add([] {});
    _interstitial->OnAdFailedToLoad.Add([this](const std::string&) { IsFullRequesting = false; });
    _interstitial->OnAdLoaded.Add([this] { IsFullRequesting = false; });
    _interstitial->LoadAd(ads::AdRequest::Builder().Build());
}

void AdmobManager::RequestVideo()
{
    if (IsVideoRequesting)
    {
        return;
    }
    IsVideoRequesting = true;
    pf::LogDetail("Admob video request id: %s", _videoId.c_str());
    if (_rewardBasedVideo != nullptr)
    {
        _rewardBasedVideo->LoadAd(ads::AdRequest::Builder().Build(), _videoId);
    }
}

void AdmobManager::ShowBanner()
{
}

void AdmobManager::HideBanner()
{
}

void AdmobManager::ShowFull(std::function<void()> callback)
{
    if (_interstitial == nullptr)
    {
        pf::LogDetail("_interstitial null");
    }
    else if (_interstitial->IsLoaded())
    {
        OnFullClosed = std::move(callback);
        _interstitial->Show();
        return;
    }
    // Reached with no ad or one that is not loaded: the caller goes on at once, and the request
    // below does nothing if a load is already running.
    if (callback)
    {
        callback();
    }
    RequestInterstitial();
}

void AdmobManager::InvockFullClose()
{
    if (OnFullClosed)
    {
        OnFullClosed();
    }
}

bool AdmobManager::IsVideoLoaded()
{
    if (_rewardBasedVideo == nullptr)
    {
        pf::LogDetail("Admob video null");
        return false;
    }
    if (_rewardBasedVideo->IsLoaded())
    {
        return true;
    }
    // Asking is also what retries a failed load: the first call after a failure returns false but
    // starts a new one.
    RequestVideo();
    return false;
}

void AdmobManager::ShowVideo(std::function<void()> callBack)
{
    if (!IsVideoLoaded())
    {
        return; // IsVideoLoaded asked for the next one
    }
    // Stored only after the loaded check, so a refused call leaves the earlier callback in place.
    _onRewardComplete = std::move(callBack);
    _rewardBasedVideo->Show();
}

void AdmobManager::Register(pf::Registry& registry)
{
    registry.Class<AdmobManager>("AdmobManager");
}

} // namespace game
