// The arrows on every panel of the shipped game: the focus moves to a button that lies the way pressed
// (or stays), never round the edge, and reaches every button from the one a panel opens on.
#include "ShippedGame.h"

#include "game/Snapshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Plays the shipped game through its menus: key events go in, the focused button is read back, and
// Walk builds on both to explore a whole panel.
struct Walker : test::ShippedGame
{
    void Key(pf::Key key)
    {
        // Down and up go into separate frames, so each call is one complete press and leaves the
        // key released for the next.
        world.input().Queue({pf::InputEvent::Kind::KeyDown, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
        world.input().Queue({pf::InputEvent::Kind::KeyUp, static_cast<std::uint8_t>(key), 0, {}});
        world.Step();
    }
    pf::UiButton* Focused() { return world.ui().focusedButton(); }
    // A missing focus gets a name too, so failure messages can be built from a null button.
    std::string Name(const pf::UiButton* b) { return b != nullptr ? b->gameObject()->name() : "(none)"; }
    pf::GameObject* Find(const char* path) { return world.scene().Find(path); }
    void Press(const char* path)
    {
        // The button is pressed directly, whatever has the focus. The path must name an existing
        // object with a button, as neither lookup is checked.
        Find(path)->GetComponent<pf::UiButton>()->Press();
        world.Step();
    }

    static void Buttons(pf::GameObject* o, std::vector<pf::UiButton*>& out)
    {
        // An inactive object cuts off its whole branch, whereas a button that is not interactable
        // is only left out itself and its children are still visited.
        if (!o->activeInHierarchy())
        {
            return;
        }
        if (auto* b = o->GetComponent<pf::UiButton>(); b != nullptr && b->interactable)
        {
            out.push_back(b);
        }
        for (pf::GameObject* c : o->children())
        {
            Buttons(c, out);
        }
    }

    // Walks the panel from the button it opened on: every press from every button either keeps the
    // focus or moves it the way pressed, and every button of the panel is reached.
    void Walk(const char* panelPath)
    {
        SCOPED_TRACE(panelPath);
        pf::GameObject* panel = Find(panelPath);
        // A failed ASSERT leaves only this function; the test that called it carries on with its
        // next panel.
        ASSERT_TRUE(panel != nullptr && panel->activeInHierarchy());
        std::vector<pf::UiButton*> buttons;
        Buttons(panel, buttons);
        ASSERT_FALSE(buttons.empty());
        // The opening focus is read before anything moves it. It seeds the search, and a null
        // focus fails the next check because it is not among the buttons.
        pf::UiButton* first = Focused();
        ASSERT_NE(std::find(buttons.begin(), buttons.end(), first), buttons.end()) << Name(first);
        struct Dir
        {
            pf::Key key;
            float dx;
            float dy;
        };
        // The y axis points up here, so Up is +1 and Down is -1.
        const Dir dirs[] = {
            {pf::Key::Up, 0, 1}, {pf::Key::Down, 0, -1}, {pf::Key::Left, -1, 0}, {pf::Key::Right, 1, 0}};
        // This list is both the result and the queue of the search: buttons found on the way are
        // appended and tried in turn. The loop goes by index because push_back may move the
        // storage.
        std::vector<pf::UiButton*> reached = {first};
        for (std::size_t i = 0; i < reached.size(); ++i)
        {
            pf::UiButton* from = reached[i];
            for (const Dir& d : dirs)
            {
                // The focus is put back before each direction, since the previous press may have
                // moved it.
                world.ui().SetFocus(from);
                world.Step();
                ASSERT_EQ(Focused(), from);
                Key(d.key);
                pf::UiButton* to = Focused();
                ASSERT_NE(std::find(buttons.begin(), buttons.end(), to), buttons.end())
                    << Name(from) << " " << pf::KeyName(d.key) << " left the panel for " << Name(to);
                // Staying put is allowed and has to be passed over here, because a distance of
                // zero would fail the check below.
                if (to == from)
                {
                    continue;
                }
                const pf::Vec2 a = from->gameObject()->GetComponent<pf::RectTransform>()->rect().center();
                const pf::Vec2 b = to->gameObject()->GetComponent<pf::RectTransform>()->rect().center();
                // This is the part of the move that lies along the arrow. Going from (0, 0) to
                // (50, -80) on Down gives 80, which passes although the move is slanted; a jump
                // from the bottom back to the top gives a negative number.
                const float along = (b.x - a.x) * d.dx + (b.y - a.y) * d.dy;
                EXPECT_GT(along, 0.0f)
                    << Name(from) << " " << pf::KeyName(d.key) << " went the other way, to " << Name(to);
                if (std::find(reached.begin(), reached.end(), to) == reached.end())
                {
                    reached.push_back(to);
                }
            }
        }
        for (pf::UiButton* b : buttons)
        {
            EXPECT_NE(std::find(reached.begin(), reached.end(), b), reached.end())
                << Name(b) << " is out of reach";
        }
        // The panel is left with the focus it opened on, as the walk found it.
        world.ui().SetFocus(first);
        world.Step();
    }
    // The focus after one press from a named button of the panel on top.
    std::string From(const char* path, pf::Key key)
    {
        world.ui().SetFocus(Find(path)->GetComponent<pf::UiButton>());
        world.Step();
        Key(key);
        return Name(Focused());
    }
};

} // namespace

TEST(MenuFocus, EveryPanelIsWalkedByTheArrowsTheWayTheyPoint)
{
    Walker g;
    // Stages up to 5 count as reached, which leaves Stage6 locked for the check below.
    g.world.settings().SetInt(game::IGameController::kStageReachedKey, 5);
    g.gc->btnHome();
    g.world.Step();
    g.Walk("Canvas/PanelHome");

    g.Press("Canvas/PanelHome/BtnPickStage");
    g.Walk("Canvas/PanelStages");
    // The stage buttons stand four to a row, so Stage5 lies under Stage1 and Stage4 ends the first
    // row.
    EXPECT_EQ(g.From("Canvas/PanelStages/Stage1", pf::Key::Down), "Stage5");
    EXPECT_EQ(g.From("Canvas/PanelStages/Stage5", pf::Key::Right), "Stage6")
        << "a locked stage takes the focus";
    EXPECT_EQ(g.From("Canvas/PanelStages/Stage4", pf::Key::Right), "Stage4") << "no way round the edge";
    // Each Escape returns to the panel underneath, which must be on top again before the next
    // step. One Escape too many on the home screen would open the quit question.
    g.Key(pf::Key::Escape);

    g.Press("Canvas/PanelHome/BtnOptions");
    g.Walk("Canvas/PanelOptions");
    g.Key(pf::Key::Escape);

    g.Key(pf::Key::Escape); // the quit question
    g.Walk("Canvas/PanelQuit");
    g.Key(pf::Key::Escape);

    g.gc->StartRun(1);
    // The wait lets the title card, about three seconds long, run out so that the pause falls in
    // play.
    g.Seconds(4.0f);
    g.gc->btnPause();
    g.world.Step();
    g.Walk("Canvas/PanelPause");
    // Down from PLAY is OPTIONS under it, not SOUND beside it; nothing lies right of SOUND.
    EXPECT_EQ(g.From("Canvas/PanelPause/BtnContinue", pf::Key::Down), "BtnOptions");
    EXPECT_EQ(g.From("Canvas/PanelPause/BtnSound", pf::Key::Right), "BtnSound");
    EXPECT_EQ(g.From("Canvas/PanelPause/BtnOptions", pf::Key::Up), "BtnContinue");

    g.Press("Canvas/PanelPause/BtnHomePause");
    g.Walk("Canvas/PanelLeave");
    g.Key(pf::Key::Escape);

    // Play is resumed first, so that the win is not begun from the pause.
    g.Press("Canvas/PanelPause/BtnContinue");
    g.gc->CheckWin();
    g.Seconds(2.5f);
    g.Walk("Canvas/PanelWin");
}

TEST(MenuFocus, TheLossPanelIsWalkedToo)
{
    Walker g;
    g.gc->StartRun(1);
    g.Seconds(4.0f);
    // With one life left, a single call of Xulymang is enough to lose the run.
    g.gc->Mang = 1;
    g.player()->Xulymang();
    g.Seconds(4.5f);
    // The loss has to be complete before the walk, which needs its panel showing and focused.
    ASSERT_EQ(std::string(game::FlowState(g.world)), "lost");
    g.Walk("Canvas/PanelLose");
}
