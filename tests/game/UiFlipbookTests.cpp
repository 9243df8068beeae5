// The moving parts of a menu picture: frames in a loop at their rate, a drift that starts over.
#include "game/UiFlipbook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(UiFlipbook, PlaysItsFramesInALoopAndDriftsBackToItsStartPastTheWrap)
{
    pf::World world;
    pf::Sprite frames[3];
    // The canvas starts inactive so that the flipbook's fields are all set before the activation
    // at the end of the setup.
    pf::GameObject* canvas = world.scene().Create("Canvas", nullptr, false);
    canvas->AddComponent<pf::Canvas>();
    pf::GameObject* o = world.scene().Create("Flag", canvas);
    auto* rect = o->AddComponent<pf::RectTransform>();
    rect->SetAnchored({0.0f, 0.0f}, {10.0f, 20.0f}, {24.0f, 14.0f});
    auto* image = o->AddComponent<pf::UiImage>();
    auto* flip = o->AddComponent<game::UiFlipbook>();
    flip->Frames = {&frames[0], &frames[1], &frames[2]};
    flip->Fps = 6.0f;
    flip->Drift = 30.0f;
    flip->Wrap = 50.0f;
    flip->Offset = 40.0f;
    canvas->SetActive(true);

    double t = 0.0;
    for (int n = 1; n <= 150; ++n)
    {
        world.Step();
        t += static_cast<double>(pf::Time::kFixedStep);
        // The frame is the whole part of t * 6, modulo 3, and the drift wraps at 50: at n = 30, t
        // is 0.5, so x is 10 + (40 + 15) mod 50 = 15. Summing the fixed step instead of using n /
        // 60 keeps the rounding close where a frame changes, as at n = 10.
        const auto want = static_cast<std::size_t>(t * 6.0) % 3;
        ASSERT_EQ(image->sprite, &frames[want]) << n;
        const double x = 10.0 + std::fmod(40.0 + 30.0 * t, 50.0);
        ASSERT_NEAR(rect->anchoredPosition.x, x, 1e-3) << n;
        ASSERT_EQ(rect->anchoredPosition.y, 20.0f);
    }
}
