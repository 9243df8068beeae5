#pragma once

namespace game
{

// The advertising facade the game calls at fixed points of its flow. No advertising SDK is wired yet:
// every request is accepted and nothing is shown.
class API
{
public:
    static void ShowBanner();
    static void HideBanner();
    static void ShowFull();
    static void ShowVideo();

    // How many requests of each kind were made: the flow's tests read them.
    struct Counts
    {
        int showBanner = 0;
        int hideBanner = 0;
        int showFull = 0;
        int showVideo = 0;
    };
    static Counts& counts();
};

} // namespace game
