// Tile layers: a map layer drawn from its grid looks exactly like one sprite per tile, and only the tiles
// near the view are looked at.
#include "QuadLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileLayer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pf;

namespace
{

using test::QuadLog;

// The same layer twice, under a moving parent (as the parallax moves its layers): once as a tile layer, once
// as one sprite renderer per tile at the tile's pivot.
struct TwoLayers
{
    Texture texture{nullptr, 256, 256};
    Sprite tiles[3];
    TileGrid grid;
    World gridWorld;
    World spriteWorld;
    GameObject* gridParent = nullptr;
    GameObject* spriteParent = nullptr;

    TwoLayers()
    {
        for (int k = 0; k < 3; ++k)
        {
            tiles[k].texture = &texture;
            tiles[k].x = 27 * k;
            tiles[k].w = 27;
            tiles[k].h = k == 2 ? 54 : 27; // a tall tile reaches into the cell above
            tiles[k].pivotX = 13.5f;
            tiles[k].pivotY = static_cast<float>(tiles[k].h);
        }
        grid.width = 300;
        grid.height = 12;
        grid.cells.resize(300 * 12);
        for (int i = 0; i < 300 * 12; ++i)
        {
            if (i % 7 != 3)
            {
                grid.cells[static_cast<std::size_t>(i)] = {&tiles[i % 3], i % 5 == 0};
            }
        }
        grid.MeasureReach();

        gridParent = Build(gridWorld);
        gridParent->scene().Create("layer", gridParent)->AddComponent<TileLayer>()->SetGrid(&grid);
        spriteParent = Build(spriteWorld);
        GameObject* layer = spriteWorld.scene().Create("layer", spriteParent);
        for (int row = 0; row < grid.height; ++row)
        {
            for (int col = 0; col < grid.width; ++col)
            {
                const TileCell& c = grid.At(col, row);
                if (c.sprite == nullptr)
                {
                    continue;
                }
                GameObject* tile = spriteWorld.scene().Create("tile", layer);
                tile->transform().SetLocalPosition(grid.PivotOf(col, row));
                auto* r = tile->AddComponent<SpriteRenderer>();
                r->sprite = c.sprite;
                r->flipX = c.flipX;
                r->sortingOrder = -100;
            }
        }
    }
    static GameObject* Build(World& world)
    {
        world.SetMainCamera(world.scene().Create("Camera")->AddComponent<Camera>());
        GameObject* parent = world.scene().Create("Backdrop");
        parent->transform().SetPosition({-8.9f, 5.0f});
        return parent;
    }
};

void ExpectSameQuads(const std::vector<SpriteQuad>& a, const std::vector<SpriteQuad>& b, const char* where)
{
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].srcX, b[i].srcX) << where << " quad " << i;
        EXPECT_EQ(a[i].srcH, b[i].srcH) << where << " quad " << i;
        EXPECT_EQ(a[i].x, b[i].x) << where << " quad " << i;
        EXPECT_EQ(a[i].y, b[i].y) << where << " quad " << i;
        EXPECT_EQ(a[i].w, b[i].w) << where << " quad " << i;
        EXPECT_EQ(a[i].flipX, b[i].flipX) << where << " quad " << i;
        EXPECT_EQ(a[i].angle, b[i].angle) << where << " quad " << i;
    }
}

} // namespace

TEST(TileLayers, DrawExactlyAsOneSpritePerTileWhereverTheViewAndTheLayerAre)
{
    TwoLayers s;
    Renderer gridRenderer(s.gridWorld);
    Renderer spriteRenderer(s.spriteWorld);
    struct Case
    {
        Vec2 camera;
        Vec2 parent;
        Vec2 scale;
        float rotation;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {-8.9f, 5.0f}, {1, 1}, 0},      // the stage's start
        {{130.3f, -1.7f}, {-3.1f, 5.0f}, {1, 1}, 0},   // far along, the layer moved by the parallax
        {{299.0f, 0.0f}, {-8.9f, 5.0f}, {1, 1}, 0},    // at the right edge of the grid
        {{-40.0f, 0.0f}, {-8.9f, 5.0f}, {1, 1}, 0},    // left of the whole grid: nothing
        {{20.0f, -4.0f}, {-8.9f, 5.0f}, {2, 0.5f}, 0}, // a stretched layer
        {{10.0f, 0.0f}, {-8.9f, 5.0f}, {1, 1}, 30.0f}, // a turned layer is drawn whole, still culled per tile
    };
    for (const Case& c : cases)
    {
        for (World* w : {&s.gridWorld, &s.spriteWorld})
        {
            w->mainCamera()->transform().SetPosition(c.camera);
        }
        for (GameObject* p : {s.gridParent, s.spriteParent})
        {
            p->transform().SetPosition(c.parent);
            p->transform().SetLocalScale(c.scale);
            p->transform().SetLocalEulerZ(c.rotation);
        }
        QuadLog a, b;
        gridRenderer.DrawSprites(a);
        spriteRenderer.DrawSprites(b);
        ExpectSameQuads(a.quads, b.quads, "tile layer against sprites");
        EXPECT_EQ(gridRenderer.lastDrawn(), spriteRenderer.lastDrawn());
        if (c.rotation == 0.0f)
        {
            // Only the columns near the view are looked at, not the layer's 3,000 tiles.
            EXPECT_LT(gridRenderer.lastSeen(), 400) << c.camera.x;
        }
    }
}

namespace
{

// Counts the transform events its object gets.
class PoseWatcher : public Component
{
public:
    PoseWatcher() { m_wantsTransformEvents = true; }
    int events = 0;
    void OnTransformChanged() override { events += 1; }
};

} // namespace

TEST(TransformWrites, AWriteThatChangesNothingNotifiesNoOne)
{
    World world;
    GameObject* parent = world.scene().Create("parent");
    parent->transform().SetPosition({2.0f, 1.0f});
    GameObject* child = world.scene().Create("child", parent);
    auto* watcher = child->AddComponent<PoseWatcher>();
    child->transform().SetLocalPosition({1.0f, 0.0f});
    ASSERT_EQ(watcher->events, 1);

    parent->transform().SetPosition({2.0f, 1.0f});
    parent->transform().SetLocalScale({1.0f, 1.0f});
    parent->transform().SetLocalEulerZ(0.0f);
    child->transform().SetPosition({3.0f, 1.0f});
    child->transform().SetEulerZ(0.0f);
    EXPECT_EQ(watcher->events, 1);

    parent->transform().SetPosition({2.5f, 1.0f}); // a real move reaches the children
    child->transform().SetLocalScale({-1.0f, 1.0f});
    EXPECT_EQ(watcher->events, 3);
}
