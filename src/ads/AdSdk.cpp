/*
 * Plays the part of an ad network inside the game: a timer and a fill rule answer loads, and a
 * filled ad appears as a full-canvas screen. A unit goes from Idle through Loading and Loaded to
 * Showing and back to Idle, and AdSdkHost moves it on by ticking the shared unit list each frame.
 * Showing and closing only change state and leave a pending mark; a Tick later raises the events.
 * Options, draws, cap clock and unit list are shared by the whole process, while a host belongs to
 * one world. Without a host, loads do not progress and nothing can be shown.
 */
#include "ads/AdSdk.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <cmath>
#include <string>

namespace ads
{

namespace
{

// Built on first use, so Configure can store options before Initialize has run; they stay in force
// from one world to the next.
AdSdkOptions& Options()
{
    static AdSdkOptions options;
    return options;
}

// Seed 1 holds only until Configure or Initialize reseeds the generator.
std::mt19937_64& Draws()
{
    static std::mt19937_64 draws(1);
    return draws;
}

// The network's own clock (real seconds since the SDK started in its world) and its last interstitial
// fill, for the frequency cap.
struct CapClock
{
    double now = 0.0;
    // Negative means that no interstitial has filled yet; now starts at 0, so a recorded fill is
    // not mistaken for this.
    double lastFill = -1.0;
};

CapClock& Clock()
{
    static CapClock clock;
    return clock;
}

// Every ad object alive, ticked by the host in the order they were first loaded.
std::vector<std::weak_ptr<AdUnit>>& Units()
{
    // Weak entries leave ownership with the ad's holders: once an ad is let go its entry expires,
    // and OnTick erases it.
    static std::vector<std::weak_ptr<AdUnit>> units;
    return units;
}

constexpr int kOverlaySortingOrder = 1000;

pf::GameObject* UiObject(pf::Scene& scene, const char* name, pf::GameObject* parent, pf::Vec2 anchor,
                         pf::Vec2 position, pf::Vec2 size)
{
    pf::GameObject* o = scene.Create(name, parent);
    o->AddComponent<pf::RectTransform>()->SetAnchored(anchor, position, size);
    return o;
}

pf::UiText* Label(pf::Scene& scene, const char* name, pf::GameObject* parent, pf::Vec2 position,
                  pf::Vec2 size, const char* text, pf::Color color, int scale = 1)
{
    pf::GameObject* o = UiObject(scene, name, parent, {0.5f, 0.5f}, position, size);
    pf::UiText* t = o->AddComponent<pf::UiText>();
    t->SetText(text);
    t->color = color;
    t->scale = scale;
    t->align = pf::TextAlign::Center;
    return t;
}

// Takes 0xRRGGBB and returns an opaque colour with channels from 0 to 1: 0xe8b820 gives 232/255,
// 184/255 and 32/255, about 0.91, 0.72 and 0.13.
pf::Color Hex(unsigned rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

// The SDK inside a world: ticks every ad object and shows the one on screen as a placeholder that
// covers the whole canvas, with a close button that also takes Return, Escape and Back.
class AdSdkHost : public pf::Behaviour
{
public:
    // The host that StartShow, Close and the static MobileAds calls work through; null while no
    // host runs.
    static AdSdkHost* s_current;

    void OnCreate() override
    {
        s_current = this;
        BuildScreen();
    }

    void OnDestroy() override
    {
        // If a host in another world has taken over, the units are now driven by that one, so an
        // older host must leave them alone.
        if (s_current != this)
        {
            return;
        }
        s_current = nullptr;
        m_shown.reset();
        // The ads outlive the world only as idle objects: nothing of this world's loads carries over.
        for (std::weak_ptr<AdUnit>& w : Units())
        {
            if (std::shared_ptr<AdUnit> unit = w.lock())
            {
                unit->ResetToIdle();
            }
        }
    }

    void OnTick() override
    {
        const pf::Input& in = input();
        const bool back = in.GetKeyDown(pf::Key::Escape) || in.GetKeyDown(pf::Key::Back) ||
                          in.GetPadButtonDown(pf::PadButton::B);
        // The key that led to the ad (Escape pressing pause) does not close it in the frame it opened.
        if (back && shown() != nullptr && m_openFrame != time().frameCount)
        {
            // Remembered so that BackKeyTaken stays true for the rest of this frame. Closing
            // before the unit loop lets the Tick below raise OnAdClosed in the same frame.
            m_backFrame = time().frameCount;
            Close();
        }
        const float dt = time().unscaledDeltaTime;
        Clock().now += static_cast<double>(dt);
        std::vector<std::weak_ptr<AdUnit>>& units = Units();
        // Handlers run inside Tick and may create ads, which appends to this vector and can
        // reallocate it, so the loop uses an index and rereads the size. An ad added this way is
        // already ticked in this frame. After an erase the index stays, because the next entry has
        // moved into its place.
        for (std::size_t i = 0; i < units.size();)
        {
            std::shared_ptr<AdUnit> unit = units[i].lock();
            if (unit == nullptr)
            {
                units.erase(units.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            unit->Tick(dt);
            ++i;
        }
        // Runs after the ticks so that the countdown shows the time and reward state of this
        // frame.
        RefreshScreen();
    }

    AdUnit* shown() const { return m_shown.lock().get(); }
    // m_backFrame starts at 0, so the second test keeps frame 0 from counting as a frame in which
    // Back was taken.
    bool backTakenThisFrame() const { return m_backFrame == time().frameCount && m_backFrame != 0; }

    void Open(AdUnit& unit)
    {
        // Held weakly: if the ad is destroyed elsewhere, shown() turns null instead of dangling.
        m_shown = unit.weak_from_this();
        m_openFrame = time().frameCount;
        if (m_title != nullptr)
        {
            m_title->SetText(unit.rewarded() ? "REWARDED VIDEO" : "INTERSTITIAL");
        }
        if (m_unit != nullptr)
        {
            m_unit->SetText("UNIT " + unit.unitId());
        }
        RefreshScreen();
        if (m_screen != nullptr)
        {
            m_screen->SetActive(true);
        }
    }

    // Ignores a unit that is not the one on screen, so destroying a waiting ad leaves another ad's
    // screen up.
    void Hide(const AdUnit& unit)
    {
        if (shown() != &unit)
        {
            return;
        }
        m_shown.reset();
        if (m_screen != nullptr)
        {
            m_screen->SetActive(false);
        }
    }

    // Shared by the close button, the back keys and CloseShownAd. The unit calls Hide on this host
    // in turn, which clears m_shown; the local shared_ptr keeps the unit alive meanwhile.
    bool Close()
    {
        std::shared_ptr<AdUnit> unit = m_shown.lock();
        if (unit == nullptr)
        {
            return false;
        }
        unit->Close();
        return true;
    }

private:
    void BuildScreen()
    {
        pf::Scene& s = scene();
        gameObject()->AddComponent<pf::Canvas>()->sortingOrder = kOverlaySortingOrder;
        m_screen = s.Create("AdScreen", gameObject(), false);
        m_screen->AddComponent<pf::RectTransform>()->SetStretch();
        pf::UiImage* shade = m_screen->AddComponent<pf::UiImage>();
        shade->color = Hex(0x0b0f14);
        m_screen->AddComponent<pf::UiPanel>()->navigable = true;

        // Yellow and black hazard edges: nobody mistakes the placeholder for the game.
        pf::GameObject* frame =
            UiObject(s, "Frame", m_screen, {0.5f, 0.5f}, {0.0f, -16.0f}, {320.0f, 180.0f});
        frame->AddComponent<pf::UiImage>()->color = Hex(0xe8b820);
        // Centred and 12 units smaller than the frame each way, which leaves a 6-unit yellow edge
        // on every side.
        pf::GameObject* inner = UiObject(s, "Inner", frame, {0.5f, 0.5f}, {0.0f, 0.0f}, {308.0f, 168.0f});
        inner->AddComponent<pf::UiImage>()->color = Hex(0x1c2836);
        Label(s, "Badge", inner, {0.0f, 66.0f}, {300.0f, 12.0f}, "ADVERTISEMENT", Hex(0xe8b820));
        Label(s, "Sample", inner, {0.0f, 40.0f}, {300.0f, 20.0f}, "TEST AD", Hex(0xffffff), 2);
        m_title = Label(s, "Kind", inner, {0.0f, 12.0f}, {300.0f, 12.0f}, "", Hex(0x9ad0ff));
        m_countdown = Label(s, "Countdown", inner, {0.0f, -14.0f}, {300.0f, 12.0f}, "", Hex(0xffffff));
        m_unit = Label(s, "Unit", inner, {0.0f, -44.0f}, {300.0f, 12.0f}, "", Hex(0x7c8898));
        Label(s, "Hint", inner, {0.0f, -64.0f}, {300.0f, 12.0f}, "ESC OR BACK CLOSES", Hex(0x7c8898));

        pf::GameObject* close =
            UiObject(s, "Close", m_screen, {1.0f, 1.0f}, {-40.0f, -22.0f}, {72.0f, 36.0f});
        close->AddComponent<pf::UiImage>()->color = Hex(0xc03030);
        pf::UiButton* button = close->AddComponent<pf::UiButton>();
        button->mainButton = true;
        button->AddListener(pf::UiButtonEvent::Click, [this] { Close(); });
        pf::GameObject* x = UiObject(s, "Label", close, {0.5f, 0.5f}, {0.0f, 0.0f}, {72.0f, 36.0f});
        pf::UiText* t = x->AddComponent<pf::UiText>();
        t->SetText("CLOSE X");
        t->align = pf::TextAlign::Center;
    }

    void RefreshScreen()
    {
        AdUnit* unit = shown();
        if (unit == nullptr || m_countdown == nullptr)
        {
            return;
        }
        if (!unit->rewarded())
        {
            m_countdown->SetText("");
            return;
        }
        if (unit->rewardEarned())
        {
            m_countdown->SetText("REWARD EARNED");
            return;
        }
        const float left = MobileAds::options().videoSeconds - unit->shownSeconds();
        // Rounds up, so the count reaches 0 only when the time is used up: with 5 seconds
        // configured and 1.2 shown, 3.8 are left and the text says 4.
        const int seconds = static_cast<int>(std::ceil(left > 0.0f ? left : 0.0f));
        std::string text = "REWARD IN " + std::to_string(seconds);
        if (m_countdown->text() != text)
        {
            m_countdown->SetText(text);
        }
    }

    std::weak_ptr<AdUnit> m_shown;
    pf::GameObject* m_screen = nullptr;
    pf::UiText* m_title = nullptr;
    pf::UiText* m_countdown = nullptr;
    pf::UiText* m_unit = nullptr;
    std::uint64_t m_backFrame = 0;
    std::uint64_t m_openFrame = 0;
};

AdSdkHost* AdSdkHost::s_current = nullptr;

} // namespace

bool AdFillFromName(std::string_view name, AdFill& out)
{
    if (name == "fill")
    {
        out = AdFill::Fill;
    }
    else if (name == "fail")
    {
        out = AdFill::Fail;
    }
    else if (name == "random")
    {
        out = AdFill::Random;
    }
    else
    {
        return false;
    }
    return true;
}

// ---- AdUnit ----

void AdUnit::Register()
{
    std::weak_ptr<AdUnit> self = weak_from_this();
    if (self.expired())
    {
        return; // not held by a shared_ptr: it cannot be ticked
    }
    for (const std::weak_ptr<AdUnit>& w : Units())
    {
        // Two weak pointers share an owner when neither orders before the other, which needs no
        // lock. StartLoad registers on each load, and a second entry would tick the ad twice a
        // frame and halve its load time.
        if (!w.owner_before(self) && !self.owner_before(w))
        {
            return;
        }
    }
    Units().push_back(self);
}

// Loading again while Loading or Loaded starts over and gives up the earlier result; a showing or
// destroyed ad ignores the call.
void AdUnit::StartLoad(std::string unitId)
{
    if (m_destroyed || m_state == State::Showing)
    {
        return;
    }
    Register();
    m_unitId = std::move(unitId);
    m_state = State::Loading;
    m_loadLeft = MobileAds::options().loadSeconds;
    // The draw is made when the load starts, so random results follow the order of requests, not
    // the order in which loads finish. The interstitial cap is checked later, when the time is up.
    m_loadWillFill = MobileAds::DrawFill();
}

void AdUnit::StartShow()
{
    AdSdkHost* host = AdSdkHost::s_current;
    // One ad at a time: a refused show raises no event and leaves a loaded ad Loaded, so it can be
    // tried again.
    if (m_destroyed || m_state != State::Loaded || host == nullptr || host->shown() != nullptr)
    {
        return;
    }
    m_state = State::Showing;
    m_shownSeconds = 0.0f;
    m_rewardEarned = false;
    // OnAdOpening is left to the next Tick, so no handler runs inside the caller's Show.
    m_pending = Pending::Open;
    host->Open(*this);
}

// Takes the ad off the screen at once but leaves OnAdClosed to Tick. The state is already Idle
// when that event comes, so its handlers can load again.
void AdUnit::Close()
{
    if (m_state != State::Showing)
    {
        return;
    }
    if (AdSdkHost* host = AdSdkHost::s_current)
    {
        host->Hide(*this);
    }
    m_state = State::Idle;
    if (m_pending == Pending::Open)
    {
        m_closeAfterOpen = true; // closed in the frame it opened: it still reports its opening first
        return;
    }
    m_pending = Pending::Close;
}

// Drops pending events along with the load or show, so handlers hear nothing about the interrupted
// ad. The unit id and the destroyed flag stay as they are.
void AdUnit::ResetToIdle()
{
    m_state = State::Idle;
    m_pending = Pending::None;
    m_closeAfterOpen = false;
    m_shownSeconds = 0.0f;
    m_rewardEarned = false;
}

void AdUnit::Tick(float realSeconds)
{
    if (m_destroyed)
    {
        return;
    }
    std::shared_ptr<AdUnit> keep = shared_from_this(); // a handler may let go of this ad
    if (m_state == State::Loading)
    {
        m_loadLeft -= realSeconds;
        if (m_loadLeft <= 0.0f)
        {
            // The cap overrides a favourable draw for interstitials. The failure looks like any
            // other missing fill to the handlers, and a rewarded video is exempt.
            if (m_loadWillFill && !rewarded() && !MobileAds::InterstitialCapOpen())
            {
                m_state = State::Idle;
                RaiseFailed("No fill");
            }
            else if (m_loadWillFill)
            {
                if (!rewarded())
                {
                    // The cap counts from the moment of filling, even if the ad is never shown.
                    Clock().lastFill = Clock().now;
                }
                m_state = State::Loaded;
                RaiseLoaded();
            }
            else
            {
                m_state = State::Idle;
                RaiseFailed("No fill");
            }
        }
        return;
    }
    if (m_pending == Pending::Open)
    {
        // Updated before the event, so a Close from an opening handler sets its own mark and is
        // not overwritten. If the ad was closed before this Tick, opening, started (for a video)
        // and closed all follow in this one call.
        m_pending = m_closeAfterOpen ? Pending::Close : Pending::None;
        m_closeAfterOpen = false;
        RaiseOpening();
        if (m_destroyed)
        {
            return;
        }
        if (rewarded())
        {
            RaiseStarted();
        }
    }
    if (m_destroyed)
    {
        return;
    }
    if (m_state == State::Showing)
    {
        m_shownSeconds += realSeconds;
        if (rewarded() && !m_rewardEarned && m_shownSeconds >= MobileAds::options().videoSeconds)
        {
            // Set before the event, so the reward is raised once per showing. With 5 seconds
            // configured and ticks of 0.5, the tenth tick earns it; closing after nine earns
            // nothing.
            m_rewardEarned = true;
            RaiseRewarded({"coins", 1.0});
        }
        return;
    }
    if (m_pending == Pending::Close)
    {
        m_pending = Pending::None;
        RaiseClosed();
    }
}

// ---- InterstitialAd ----

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId)
{
    auto ad = std::make_shared<InterstitialAd>(std::move(unitId));
    ad->Register();
    return ad;
}

void InterstitialAd::LoadAd(const AdRequest& request)
{
    (void)request;
    // StartLoad takes its argument by value, so m_unitId is copied first and then moved back into
    // itself unharmed.
    StartLoad(m_unitId);
}

void InterstitialAd::Show()
{
    StartShow();
}

void InterstitialAd::Destroy()
{
    if (AdSdkHost* host = AdSdkHost::s_current)
    {
        host->Hide(*this);
    }
    // Clears the pending marks too, so a destroyed ad does not even report its closing.
    ResetToIdle();
    m_destroyed = true;
}

// ---- RewardBasedVideoAd ----

RewardBasedVideoAd* RewardBasedVideoAd::Instance()
{
    // The static pointer keeps the video, and handlers added to it, alive across worlds, so a
    // listener with a shorter life must remove its own.
    static std::shared_ptr<RewardBasedVideoAd> instance = []
    {
        auto video = std::make_shared<RewardBasedVideoAd>();
        video->Register();
        return video;
    }();
    return instance.get();
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& unitId)
{
    (void)request;
    StartLoad(unitId);
}

void RewardBasedVideoAd::Show()
{
    StartShow();
}

// ---- MobileAds ----

void MobileAds::Configure(const AdSdkOptions& options)
{
    // A load in progress keeps its drawn result and remaining time, but videoSeconds and the cap
    // are read live and change at once.
    Options() = options;
    Draws().seed(options.seed);
}

const AdSdkOptions& MobileAds::options()
{
    return Options();
}

void MobileAds::Initialize(pf::World& world)
{
    if (AdSdkHost* host = AdSdkHost::s_current)
    {
        if (&host->world() == &world)
        {
            return;
        }
    }
    // Seeded from the world's generator without drawing from it: a replay sees the same fills.
    pf::Random probe = world.random();
    // Configure seeds with the option alone; here the world's value is mixed in, so calling
    // Configure after this replaces the mixed seed.
    Draws().seed(Options().seed ^ probe.NextU32());
    Clock() = CapClock{};
    pf::GameObject* o = world.scene().Create("AdSdk");
    o->SetLayer(5); // UI
    o->AddComponent<AdSdkHost>();
}

bool MobileAds::IsInitialized()
{
    return AdSdkHost::s_current != nullptr;
}

AdUnit* MobileAds::ShownAd()
{
    return AdSdkHost::s_current != nullptr ? AdSdkHost::s_current->shown() : nullptr;
}

bool MobileAds::BackKeyTaken()
{
    return AdSdkHost::s_current != nullptr && AdSdkHost::s_current->backTakenThisFrame();
}

bool MobileAds::CloseShownAd()
{
    return AdSdkHost::s_current != nullptr && AdSdkHost::s_current->Close();
}

bool MobileAds::InterstitialCapOpen()
{
    const CapClock& clock = Clock();
    if (Options().fill == AdFill::Fill || clock.lastFill < 0.0)
    {
        return true;
    }
    // With a cap of 90 and the last fill at 10, a load ending at 99 is refused and one ending at
    // 100 fills.
    return clock.now - clock.lastFill >= static_cast<double>(Options().interstitialCapSeconds);
}

bool MobileAds::DrawFill()
{
    switch (Options().fill)
    {
    case AdFill::Fill:
        return true;
    case AdFill::Fail:
        return false;
    case AdFill::Random:
        return Draws()() % 3 != 0; // two loads in three fill
    }
    return true;
}

} // namespace ads
