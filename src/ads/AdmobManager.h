#pragma once

#include "ads/AdSdk.h"
#include "platform/core/Behaviour.h"

#include <functional>
#include <memory>
#include <string>

namespace pf
{
class Registry;
}

namespace game
{

// The wrapper around the ad SDK: owns the interstitial and the rewarded video, keeps one of each loaded
// and turns the SDK's events into the game's callbacks.
class AdmobManager : public pf::Behaviour
{
public:
    AdmobManager();

    std::function<void()> _onRewardComplete;
    std::string _bannerId;
    std::string _fullId;
    std::string _videoId;
    ads::AdSize _adSize = ads::AdSize::Banner;
    ads::AdPosition _adPostion = ads::AdPosition::Bottom;
    ads::BannerView* _bannerView = nullptr;
    std::shared_ptr<ads::InterstitialAd> _interstitial;
    ads::RewardBasedVideoAd* _rewardBasedVideo = nullptr;
    bool IsFullRequesting = false;
    bool IsBannerRequesting = false;
    bool IsVideoRequesting = false;
    bool _isBannerLoaded = false;
    std::function<void()> OnFullClosed;

    void Init(const std::string& bannerId, const std::string& fullId, const std::string& videoId);
    void ShowBanner();
    void HideBanner();
    bool IsBannerLoaded() const { return _isBannerLoaded; }
    void ShowFull(std::function<void()> callback);
    bool IsVideoLoaded();
    void ShowVideo(std::function<void()> callBack);

    void OnDestroy() override;
    static void Register(pf::Registry& registry);

private:
    // Shared by the rewarded-video handlers of one Init.
    struct VideoClosure
    {
        bool isRewarded = false;
        AdmobManager* manager = nullptr;
    };

    void RequestInterstitial();
    void RequestVideo();
    void InvockFullClose();
    void RemoveVideoHandlers();

    std::shared_ptr<VideoClosure> _closure;
    // The handlers this wrapper put on the SDK's rewarded video, taken off again when it goes.
    int _videoClosedId = 0;
    int _videoFailedId = 0;
    int _videoLoadedId = 0;
    int _videoRewardedId = 0;
    int _videoOtherIds[3] = {};
};

} // namespace game
