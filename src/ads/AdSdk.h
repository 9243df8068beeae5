#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf
{
class World;
}

namespace ads
{

// A list of handlers for one event of an ad. Handlers run on the main thread, in the order they were
// added; a handler may add or remove handlers, or destroy the ad, while the event is being raised.
template <class... Args> class AdEvent
{
public:
    using Handler = std::function<void(Args...)>;

    // Returns the id that removes the handler again.
    int Add(Handler handler)
    {
        m_handlers.push_back({++m_lastId, std::move(handler)});
        return m_lastId;
    }
    void Remove(int id)
    {
        for (std::size_t i = 0; i < m_handlers.size(); ++i)
        {
            if (m_handlers[i].first == id)
            {
                m_handlers.erase(m_handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void Clear() { m_handlers.clear(); }
    std::size_t size() const { return m_handlers.size(); }

    void Raise(Args... args) const
    {
        std::vector<std::pair<int, Handler>> copy = m_handlers;
        for (auto& [id, handler] : copy)
        {
            if (handler)
            {
                handler(args...);
            }
        }
    }

private:
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_lastId = 0;
};

// How the local ad network answers load requests: every load fails with "No fill" (the default: a desktop
// build has no ad network), every load fills, or each load fills or fails by a seeded draw.
enum class AdFill : std::uint8_t
{
    Fail,
    Fill,
    Random,
};

// "fill", "fail" or "random"; false for anything else.
bool AdFillFromName(std::string_view name, AdFill& out);

struct AdSdkOptions
{
    AdFill fill = AdFill::Fail;
    std::uint64_t seed = 0;    // mixed with the world's seed for the draws of AdFill::Random
    float loadSeconds = 1.0f;  // how long a load takes, in real (unscaled) seconds
    float videoSeconds = 5.0f; // how long a rewarded video runs before it earns its reward
    // The publisher's frequency cap: an interstitial fills at most once in this many real seconds.
    // AdFill::Fill (what tests ask for) has no cap.
    float interstitialCapSeconds = 90.0f;
};

// An ad request without targeting.
struct AdRequest
{
    class Builder
    {
    public:
        AdRequest Build() const { return {}; }
    };
};

// What a rewarded video grants when it has run to its end.
struct Reward
{
    std::string Type;
    double Amount = 0.0;
};

enum class AdSize : std::uint8_t
{
    Banner, // the standard banner
};

enum class AdPosition : std::uint8_t
{
    Top,
    Bottom,
};

// The banner ad object; this game never creates one.
class BannerView;

// What interstitials and the rewarded video share: loading, the loaded flag and being shown.
class AdUnit : public std::enable_shared_from_this<AdUnit>
{
public:
    enum class State : std::uint8_t
    {
        Idle,
        Loading,
        Loaded,
        Showing,
    };

    AdUnit() = default;
    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    State state() const { return m_state; }
    const std::string& unitId() const { return m_unitId; }
    virtual bool rewarded() const = 0;
    // Seconds the shown ad has been on screen (real time).
    float shownSeconds() const { return m_shownSeconds; }
    bool rewardEarned() const { return m_rewardEarned; }

    // The SDK's own bookkeeping, run by its host on the main thread.
    void Tick(float realSeconds);
    void Close();
    void ResetToIdle();

protected:
    void StartLoad(std::string unitId);
    void StartShow();
    void Register();

    virtual void RaiseLoaded() = 0;
    virtual void RaiseFailed(const std::string& message) = 0;
    virtual void RaiseOpening() = 0;
    virtual void RaiseClosed() = 0;
    virtual void RaiseStarted() {}
    virtual void RaiseRewarded(const Reward& reward) { (void)reward; }

    std::string m_unitId;
    State m_state = State::Idle;
    bool m_destroyed = false;

private:
    enum class Pending : std::uint8_t
    {
        None,
        Open,
        Close,
    };
    float m_loadLeft = 0.0f;
    float m_shownSeconds = 0.0f;
    bool m_rewardEarned = false;
    bool m_loadWillFill = true;
    bool m_closeAfterOpen = false;
    Pending m_pending = Pending::None;
};

// A full-screen ad for one ad unit. Load it, wait for OnAdLoaded, show it; after it is closed it must be
// loaded again (the game makes a new one).
class InterstitialAd : public AdUnit
{
public:
    static std::shared_ptr<InterstitialAd> Create(std::string unitId);
    explicit InterstitialAd(std::string unitId) { m_unitId = std::move(unitId); }

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_state == State::Loaded; }
    void Show();
    // The ad stops loading or showing and raises no more events.
    void Destroy();
    bool rewarded() const override { return false; }

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

private:
    void RaiseLoaded() override { OnAdLoaded.Raise(); }
    void RaiseFailed(const std::string& message) override { OnAdFailedToLoad.Raise(message); }
    void RaiseOpening() override { OnAdOpening.Raise(); }
    void RaiseClosed() override { OnAdClosed.Raise(); }
};

// The one rewarded video of the app: loaded for an ad unit, shown, and rewarding only when it has run to
// its end before it is closed.
class RewardBasedVideoAd : public AdUnit
{
public:
    static RewardBasedVideoAd* Instance();

    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() const { return m_state == State::Loaded; }
    void Show();
    bool rewarded() const override { return true; }

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdStarted;
    AdEvent<const Reward&> OnAdRewarded;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

private:
    void RaiseLoaded() override { OnAdLoaded.Raise(); }
    void RaiseFailed(const std::string& message) override { OnAdFailedToLoad.Raise(message); }
    void RaiseOpening() override { OnAdOpening.Raise(); }
    void RaiseStarted() override { OnAdStarted.Raise(); }
    void RaiseRewarded(const Reward& reward) override { OnAdRewarded.Raise(reward); }
    void RaiseClosed() override { OnAdClosed.Raise(); }
};

// The local ad network the game's advertising runs on: it answers loads after a short while (filled or
// failed as configured) and shows ads as a clearly marked placeholder screen over the game. Everything
// happens on the main thread, in the world's frame ticks, on real time (a paused game still sees its ad).
class MobileAds
{
public:
    // Applies to the loads that follow; tests and the command line (--ads) set it.
    static void Configure(const AdSdkOptions& options);
    static const AdSdkOptions& options();

    // Starts the SDK in a world (once; later calls do nothing while it runs there): a hidden object that
    // ticks the loads and shows, and owns the placeholder screen. It goes with the world.
    static void Initialize(pf::World& world);
    static bool IsInitialized();

    // The ad on screen, or nullptr.
    static AdUnit* ShownAd();
    static bool IsShowingAd() { return ShownAd() != nullptr; }
    // Escape and Back close a shown ad before they do anything else: true when they did so this frame.
    static bool BackKeyTaken();
    // Closes the shown ad as its close button does; false when none is shown.
    static bool CloseShownAd();

    // Whether the next load fills, by the configured rule.
    static bool DrawFill();
    // Whether the frequency cap lets an interstitial fill now (real time since the last one filled).
    static bool InterstitialCapOpen();
};

} // namespace ads
