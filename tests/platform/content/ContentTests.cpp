/*
 * Writes small asset folders to disk, loads them with Content, and checks either the objects that
 * result or the error lines. Register teaches a Registry the names the JSON may use, and a Fixture
 * holds that registry, the sprite lookup and the folder. A test writes its files first, then calls
 * Load, which makes a fresh Content. After a good load it spawns templates from the world's pool
 * or calls BuildScene; after a failed one it reads errors() and ErrorLines(). The error tables
 * compare the start of a line, so parser details may follow.
 */
#include "platform/content/Content.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace pf;
namespace fs = std::filesystem;

namespace
{

// Content gives these by name. Register ties each name to its value, and a name outside the list
// is an error.
enum class Mood
{
    Calm,
    Angry,
};

// A behaviour with a field of every kind content can set.
class Gun : public Behaviour
{
public:
    // The start values matter to the tests: the template below sets ammo, rate, armed and mood to
    // something else, so a field that was skipped would show.
    int ammo = 5;
    float rate = 1.0f;
    bool armed = false;
    std::string label;
    Vec2 aim;
    Color tint = Color::White();
    Mood mood = Mood::Calm;
    // Written in content as a template's name and resolved to the Template that Content itself
    // holds.
    const Template* shot = nullptr;
    // Written as a path such as "$Barrel/Tip". The dollar sign stands for the object at the root
    // of the template, and a path without it is refused.
    ObjectHandle target;
    Transform* muzzle = nullptr;
    const Sprite* icon = nullptr;
    // For a pointer to a component the path names an object, and the loader looks up the component
    // of the field's type on it. An object without one is an error.
    SpriteRenderer* body = nullptr;
    Gun* partner = nullptr;
    std::vector<int> pattern;
    std::vector<GameObject*> points;
    // An array has a fixed size, so the list in content must hold exactly two entries. A null
    // entry leaves its slot empty.
    std::array<const Sprite*, 2> pictures = {};
    // Written as a path, a colon and an operation name, such as "$Barrel:Fire".
    OperationRef onEmpty;
    // Not registered, so content cannot set it. It counts calls and so tells which instance an
    // operation reached.
    int fired = 0;

    // The operation is registered by each instance under the name that content uses, which is how
    // "$Barrel:Fire" finds its function.
    Gun() { RegisterOperation("Fire", &Gun::Fire); }
    void Fire() { fired += 1; }
};

// Has to run before a load, since an unknown class, field or enum name is reported as an error.
// The strings here are the ones that appear in the JSON and in the error lines.
void Register(Registry& r)
{
    // Supplies the classes that the fixtures use without registering them here, such as
    // SpriteRenderer and CircleCollider.
    RegisterEngineComponents(r);
    r.Layer("Ground", 8);
    // Rectangles in a map's Ground group land on this layer, which is why the map test expects
    // layer 8.
    r.GroundLayer("Ground");
    // Makes "Land" a known kind of ground. In the map test a Land rectangle becomes a solid
    // one-way box, while the unregistered type "inboss1" becomes a trigger.
    r.GroundKind("Land", true);
    r.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    r.Class<Gun>("Gun")
        .Field("ammo", &Gun::ammo)
        .Field("rate", &Gun::rate)
        .Field("armed", &Gun::armed)
        .Field("label", &Gun::label)
        .Field("aim", &Gun::aim)
        .Field("tint", &Gun::tint)
        .Field("mood", &Gun::mood)
        .Field("shot", &Gun::shot)
        .Field("target", &Gun::target)
        .Field("muzzle", &Gun::muzzle)
        .Field("icon", &Gun::icon)
        .Field("body", &Gun::body)
        .Field("partner", &Gun::partner)
        .Field("pattern", &Gun::pattern)
        .Field("points", &Gun::points)
        .Field("pictures", &Gun::pictures)
        .Field("onEmpty", &Gun::onEmpty);
}

// Sprites for the fixtures: "test/dot" and "test/box" exist, nothing else.
class TestAssets : public ContentAssets
{
public:
    // Held as members so that their addresses stay the same and the tests can compare sprite
    // pointers directly.
    Sprite dot{"dot"};
    Sprite box{"box"};
    // Gets the two halves of a name such as "test/dot". On failure it must fill in error as well
    // as return null, because the loader puts that text after the field's name in its error line.
    const Sprite* FindSprite(std::string_view sheet, std::string_view frame, std::string& error) override
    {
        if (sheet == "test" && (frame == "dot" || frame == "box"))
        {
            return frame == "dot" ? &dot : &box;
        }
        error = "no sprite " + std::string(sheet) + "/" + std::string(frame);
        return nullptr;
    }
    // Finds nothing whatever it is asked for. No file written by these tests names a clip or a
    // sound.
    const AnimationClip* FindClip(std::string_view, std::string_view, std::string& error) override
    {
        error = "no clips here";
        return nullptr;
    }
    const AudioClip* FindAudioClip(std::string_view, std::string& error) override
    {
        error = "no sounds here";
        return nullptr;
    }
};

// A throwaway assets folder written by the test.
class Fixture
{
public:
    Fixture()
    {
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for the fixtures within one program.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("ef_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A folder left by an earlier process with the same id would mix its files into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Register(registry);
    }
    ~Fixture() { fs::remove_all(dir); }

    // Creates the folders on the way to rel, and replaces a file that is already there. The table
    // of bad files depends on that to swap a good file for a broken one.
    void Write(const std::string& rel, const std::string& text)
    {
        fs::path p = dir / rel;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is closed and its text is on disk when the statement
        // ends, ready for Load.
        std::ofstream(p) << text;
    }
    // Replaces the previous Content, so templates found through the old one must not be used after
    // a second call.
    bool Load()
    {
        content = std::make_unique<Content>(registry, &assets);
        return content->Load(dir.string());
    }
    // Joins the lines for failure messages. Load must have been called first, since content is
    // null until then.
    std::string Errors() const
    {
        std::string all;
        for (const std::string& l : content->ErrorLines())
        {
            all += l + "\n";
        }
        return all;
    }

    fs::path dir;
    Registry registry;
    TestAssets assets;
    // Declared last and so destroyed first, while the registry and assets it was given still
    // exist.
    std::unique_ptr<Content> content;
};

// Uses each registered field of Gun once. The third number in aim is extra and is dropped when the
// vector is read. The colour ends in hex 80, an alpha of 128/255. Paths reach the root as "$", a
// child as "$Barrel" and a grandchild as "$Barrel/Tip". Barrel starts inactive, so the references
// also have to work into an inactive part of the tree.
const char* kGunTemplate = R"({
  "name": "Turret", "tag": "enemy", "layer": 3, "scale": [2, 2],
  "components": [
    {"class": "SpriteRenderer", "sprite": "test/box", "sortingOrder": 4, "color": "#ff000080"},
    {"class": "Gun", "ammo": 7, "rate": 2, "armed": true, "label": "left", "aim": [1, 0.5, 9],
     "tint": [0, 1, 0, 1], "mood": "Angry", "shot": "Shell", "target": "$Barrel/Tip", "muzzle": "$Barrel/Tip",
     "icon": "test/dot", "body": "$", "partner": "$Barrel", "pattern": [1, 2, 3], "points": ["$Barrel", "$"],
     "pictures": ["test/dot", null], "onEmpty": "$Barrel:Fire"}
  ],
  "children": [
    {"name": "Barrel", "position": [0.5, 0.25], "rotation": 90, "active": false,
     "components": [{"class": "Gun"}, {"class": "CircleCollider", "radius": 0.2, "isTrigger": true}],
     "children": [{"name": "Tip", "position": [1, 0]}]}
  ]
})";

// A scene with nothing in it, for tests whose subject is a template.
const char* kEmptyScene = R"({"objects": []})";

} // namespace

TEST(Content, TemplateSetsEveryKindOfFieldAndTwoBuildsShareNothingMutable)
{
    Fixture f;
    f.Write("templates/Turret.json", kGunTemplate);
    // Has no name of its own, so it is found as "Shell" after its file.
    f.Write("templates/Shell.json", R"({"tag": "enemy"})");
    f.Write("scene.json", kEmptyScene);
    ASSERT_TRUE(f.Load()) << f.Errors();
    const Template* turret = f.content->FindTemplate("Turret");
    ASSERT_NE(turret, nullptr);

    World world;
    // Two instances of one template are alive together, which is what the checks on sharing at the
    // end need.
    GameObject* a = world.pool().Spawn(turret, {3.0f, 1.0f});
    GameObject* b = world.pool().Spawn(turret, {-3.0f, 1.0f});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->name(), "Turret");
    EXPECT_EQ(a->tag(), "enemy");
    EXPECT_EQ(a->layer(), 3);
    EXPECT_EQ(a->transform().localScale(), (Vec2{2.0f, 2.0f}));

    GameObject* barrel = a->transform().Find("Barrel")->gameObject();
    EXPECT_FALSE(barrel->activeSelf());
    EXPECT_EQ(barrel->transform().localPosition(), (Vec2{0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(barrel->transform().localEulerZ(), 90.0f);

    Gun* gun = a->GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->ammo, 7);
    EXPECT_FLOAT_EQ(gun->rate, 2.0f);
    EXPECT_TRUE(gun->armed);
    EXPECT_EQ(gun->label, "left");
    EXPECT_EQ(gun->aim, (Vec2{1.0f, 0.5f}));
    EXPECT_EQ(gun->tint, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(gun->mood, Mood::Angry);
    // Compares pointers: the field must hold the very Template that Content returns, not a copy.
    EXPECT_EQ(gun->shot, f.content->FindTemplate("Shell"));
    EXPECT_EQ(gun->icon, &f.assets.dot);
    EXPECT_EQ(gun->pictures[0], &f.assets.dot);
    // The null in the list counts as an entry, so the list still has the two it needs.
    EXPECT_EQ(gun->pictures[1], nullptr);
    EXPECT_EQ(gun->pattern, (std::vector<int>{1, 2, 3}));

    // References inside a template point into the same instance.
    GameObject* tip = barrel->transform().Find("Tip")->gameObject();
    EXPECT_EQ(gun->target.Get(), tip);
    EXPECT_EQ(gun->muzzle, &tip->transform());
    EXPECT_EQ(gun->body, a->GetComponent<SpriteRenderer>());
    EXPECT_EQ(gun->partner, barrel->GetComponent<Gun>());
    EXPECT_EQ(gun->points, (std::vector<GameObject*>{barrel, a}));
    // Calls Fire on the barrel's Gun through the reference. The two counts that follow show that
    // the call reached the barrel and not the Gun that owns the reference.
    EXPECT_TRUE(gun->onEmpty.Call());
    EXPECT_EQ(barrel->GetComponent<Gun>()->fired, 1);
    EXPECT_EQ(gun->fired, 0);

    SpriteRenderer* sr = a->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sprite, &f.assets.box);
    EXPECT_EQ(sr->sortingOrder, 4);
    EXPECT_NEAR(sr->color.a, 128.0f / 255.0f, 1e-6f);
    auto* circle = barrel->GetComponent<CircleCollider>();
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->radius(), 0.2f);
    EXPECT_TRUE(circle->isTrigger());

    // The second instance has its own objects, components and values.
    Gun* other = b->GetComponent<Gun>();
    EXPECT_NE(other, gun);
    EXPECT_EQ(other->target.Get(), b->transform().Find("Barrel/Tip")->gameObject());
    EXPECT_NE(other->partner, gun->partner);
    // The first instance is changed before the second is read, so a list or value shared between
    // the two would show up as a fourth element or as zero ammo.
    gun->pattern.push_back(4);
    gun->ammo = 0;
    EXPECT_EQ(other->pattern, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(other->ammo, 7);
    EXPECT_EQ(world.pool().InstanceCount(turret), 2);
}

// Each bad file gives exactly one line, naming the file, the object and the field.
TEST(Content, EachKindOfBadFileGivesOneLineNamingFileObjectAndField)
{
    struct Case
    {
        // Names the row in failure messages and plays no part in the check.
        const char* what;
        const char* gun; // the Gun component of templates/T.json (its fields only)
        // The start of the expected line. The rest may differ, for instance the value that was
        // found.
        const char* line;
    };
    // The object is called T in each line because the JSON gives no name and the file is T.json.
    // The last row of the vector, list and operation kinds shows how deep a line points: a bad
    // element of pattern is reported with its index, as in "pattern: [1]".
    const Case cases[] = {
        {"unknown field", R"("nope": 1)", "templates/T.json: T: Gun.nope: unknown field of \"Gun\""},
        {"wrong type", R"("ammo": "lots")",
         "templates/T.json: T: Gun.ammo: expected a whole number, got \"lots\""},
        {"fraction for a whole number", R"("ammo": 1.5)",
         "templates/T.json: T: Gun.ammo: expected a whole number"},
        {"whole number no integer holds", R"("ammo": 1.6e111)",
         "templates/T.json: T: Gun.ammo: expected a whole number"},
        {"bad vector", R"("aim": [1])", "templates/T.json: T: Gun.aim: expected a vector"},
        {"bad colour", R"("tint": "#12")", "templates/T.json: T: Gun.tint: expected a colour"},
        {"unknown enum name", R"("mood": "Sleepy")",
         "templates/T.json: T: Gun.mood: no Mood named \"Sleepy\""},
        {"template that is not there", R"("shot": "Ghost")",
         "templates/T.json: T: Gun.shot: no template named \"Ghost\""},
        {"object that is not there", R"("target": "$Nowhere")",
         "templates/T.json: T: Gun.target: no object at \"$Nowhere\""},
        {"path without $", R"("target": "Child")",
         "templates/T.json: T: Gun.target: expected an object path"},
        {"object without the component", R"("partner": "$Child")",
         "templates/T.json: T: Gun.partner: T/Child has no Gun"},
        {"sprite that is not there", R"("icon": "test/nothing")",
         "templates/T.json: T: Gun.icon: no sprite test/nothing"},
        {"bad list element", R"("pattern": [1, "x"])",
         "templates/T.json: T: Gun.pattern: [1]: expected a whole number"},
        {"list of the wrong size", R"("pictures": ["test/dot"])",
         "templates/T.json: T: Gun.pictures: expected a list of 2, got 1"},
        {"operation that is not there", R"("onEmpty": "$:Reload")",
         "templates/T.json: T: Gun.onEmpty: T has no behaviour with the operation \"Reload\""},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        // Puts the row's fields into a Gun on an object with one child. For the fraction row the
        // component reads {"class": "Gun", "ammo": 1.5}. The child has no Gun, so "$Child" is a
        // path that exists but cannot fill partner, while "$Nowhere" does not exist at all.
        f.Write("templates/T.json", std::string(R"({"components": [{"class": "Gun", )") + c.gun +
                                        R"(}], "children": [{"name": "Child"}]})");
        f.Write("scene.json", kEmptyScene);
        EXPECT_FALSE(f.Load()) << c.what;
        // Stops the test if there is no line, before the next statement reads the first one. More
        // than one line fails too, so an error must not be reported again by a later step.
        ASSERT_EQ(f.content->errors().size(), 1u) << c.what << "\n" << f.Errors();
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this tests that the line begins with the expected text.
        EXPECT_EQ(f.content->ErrorLines()[0].rfind(c.line, 0), 0u) << c.what << "\n" << f.Errors();
    }
}

TEST(Content, BadFilesOfEveryOtherKindGiveOneLineEach)
{
    struct Case
    {
        const char* what;
        // The file that the row's text replaces. It also decides which scene is written: a row
        // about stages/m.tmj needs a scene that lists that map.
        const char* file;
        // A std::string because some rows are joined from the shared map opening and their own
        // ending.
        std::string text;
        const char* line;
    };
    // The opening of a map that stops inside the object list of S/Ground. A row adds its object
    // and then closes three pairs of brackets: the object group, the group S and the map.
    const char* ground = R"({"type": "map", "orientation": "orthogonal", "infinite": false, "tilewidth": 27,
        "tileheight": 27, "width": 10, "height": 10, "tilesets": [], "layers": [{"type": "group", "name": "S",
        "layers": [{"type": "objectgroup", "name": "Ground", "objects": [)";
    const Case cases[] = {
        {"malformed JSON", "templates/T.json", R"({"name": "T",})",
         "templates/T.json: malformed JSON: parse error at line 1"},
        {"unknown class", "templates/T.json", R"({"components": [{"class": "Laser"}]})",
         "templates/T.json: T: Laser: unknown class \"Laser\""},
        {"unknown object key", "templates/T.json", R"({"colour": 1})",
         "templates/T.json: T: colour: unknown object key"},
        {"bad layer name", "templates/T.json", R"({"layer": "Sky"})",
         "templates/T.json: T: layer: expected a layer"},
        {"missing map", "scene.json", R"({"stages": ["none.tmj"]})", "stages/none.tmj: file not found"},
        {"unknown scene key", "scene.json", R"({"roots": []})", "scene.json: roots: unknown scene key"},
        {"pool of a template that is not there", "scene.json",
         R"({"pool": [{"template": "Ghost", "size": 3}]})", "scene.json: pool: no template named \"Ghost\""},
        {"pool entry with spares below zero", "scene.json",
         R"({"pool": [{"template": "T", "size": 3, "spares": -1}]})",
         "scene.json: pool: expected {\"template\": name, \"size\": n} (and \"spares\": n), got "},
        {"main camera without a camera", "scene.json",
         R"({"objects": [{"name": "Cam"}], "mainCamera": "$Cam"})",
         "scene.json: mainCamera: Cam has no Camera"},
        {"rectangle without a type", "stages/m.tmj",
         (std::string(ground) +
          R"({"id": 1, "name": "", "type": "", "x": 0, "y": 0, "width": 27, "height": 27}]}]}]})"),
         "stages/m.tmj: S/Ground/object#1: type: a rectangle needs a type"},
        {"missing tileset image", "stages/m.tmj",
         R"({"type": "map", "orientation": "orthogonal", "tilewidth": 27, "tileheight": 27, "width": 1, "height": 1,
             "tilesets": [{"firstgid": 1, "source": "../tiles/t.tsj"}], "layers": []})",
         "tiles/t.tsj: image: tileset image not found: tiles/t.png"},
        {"placed template's unknown field", "stages/m.tmj",
         (std::string(ground) + R"({"id": 4, "x": 0, "y": 0, "template": "templates/G.tj",
             "properties": [{"name": "Gun.nope", "type": "int", "value": 1}]}]}]}]})"),
         "stages/m.tmj: S/Ground/G: Gun.nope: template T has no component with this field"},
        {"stage map top that is not a group", "stages/m.tmj",
         R"({"type": "map", "orientation": "orthogonal", "tilewidth": 27, "tileheight": 27, "width": 1, "height": 1,
             "tilesets": [], "layers": [{"type": "objectgroup", "name": "Loose", "objects": []}]})",
         "stages/m.tmj: Loose: type: the top of a stage map holds only group layers"},
        {"tile layer without a width", "stages/m.tmj",
         R"({"type": "map", "orientation": "orthogonal", "tilewidth": 27, "tileheight": 27, "width": 1, "height": 1,
             "tilesets": [], "layers": [{"type": "group", "name": "S",
             "layers": [{"type": "tilelayer", "name": "Tiles", "data": [1]}]}]})",
         "stages/m.tmj: S/Tiles: width: a tile layer needs a width"},
        {"tile number that is not whole", "stages/m.tmj",
         R"({"type": "map", "orientation": "orthogonal", "tilewidth": 27, "tileheight": 27, "width": 1, "height": 1,
             "tilesets": [], "layers": [{"type": "group", "name": "S",
             "layers": [{"type": "tilelayer", "name": "Tiles", "width": 1, "data": [1.1e42]}]}]})",
         "stages/m.tmj: S/Tiles: data: tile 0 is not a tile number"},
        {"number written as text", "stages/m.tmj",
         R"({"type": "map", "orientation": "orthogonal", "tilewidth": "27", "tileheight": 27, "layers": []})",
         "stages/m.tmj: a value has the wrong type"},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        // A valid template, so that rows about the pool and about placed objects fail for their
        // own reason and not for a missing T.
        f.Write("templates/T.json", R"({"components": [{"class": "Gun"}]})");
        // A map template object that places the template T. The row with "Gun.nope" puts a
        // property on it that none of T's components has.
        f.Write("stages/templates/G.tj",
                R"({"type": "template", "object": {"name": "G", "type": "", "point": true,
            "properties": [{"name": "template", "type": "string", "value": "T"}]}})");
        // Names an image that is not written, which is what the tileset row needs. The other rows
        // do not refer to this tileset and so give no second error.
        f.Write("tiles/t.tsj",
                R"({"columns": 1, "image": "t.png", "tilecount": 1, "tilewidth": 27, "tileheight": 27})");
        // A map is read when the scene lists it, so rows about other files get the empty scene and
        // no map error gets in their way.
        f.Write("scene.json",
                std::string(c.file) == "stages/m.tmj" ? R"({"stages": ["m.tmj"]})" : kEmptyScene);
        // Written last, so the broken text replaces the good file of the same name, be it the
        // template, the scene or nothing at all.
        f.Write(c.file, c.text);
        EXPECT_FALSE(f.Load()) << c.what;
        ASSERT_EQ(f.content->errors().size(), 1u) << c.what << "\n" << f.Errors();
        EXPECT_EQ(f.content->ErrorLines()[0].rfind(c.line, 0), 0u) << c.what << "\n" << f.Errors();
    }
}

// What code spawns keeps spares: as many as its pool entry says, or half its start-up size.
TEST(Content, APoolEntryNamesItsSparesOrGetsHalfItsSize)
{
    Fixture f;
    f.Write("templates/T.json", R"({"components": [{"class": "Gun"}]})");
    f.Write("templates/U.json", R"({"components": [{"class": "Gun"}]})");
    // T asks for 7 spares although its size is 2, so the two numbers are independent. U gives no
    // spares and gets half of 12, which is 6. The guns on A and B name both templates in shot,
    // which marks them as things code will spawn.
    f.Write("scene.json",
            R"({"pool": [{"template": "T", "size": 2, "spares": 7}, {"template": "U", "size": 12}],
                "objects": [{"name": "A", "components": [{"class": "Gun", "shot": "T"}]},
                            {"name": "B", "components": [{"class": "Gun", "shot": "U"}]}]})");
    ASSERT_TRUE(f.Load()) << f.Errors();
    World world;
    ASSERT_TRUE(f.content->BuildScene(world));
    // Counts the two start-up instances. The 7 spares are counted apart from them.
    EXPECT_EQ(world.pool().InstanceCount(f.content->FindTemplate("T")), 2);
    EXPECT_EQ(world.pool().SpareCount(f.content->FindTemplate("T")), 7);
    EXPECT_EQ(world.pool().SpareCount(f.content->FindTemplate("U")), 6);
}

TEST(Content, EveryErrorIsReportedAndNothingIsBuilt)
{
    Fixture f;
    // Three faults in one template: two bad values in the same component and an unknown class
    // after it. Loading has to carry on past each of them to report the next.
    f.Write("templates/T.json",
            R"({"components": [{"class": "Gun", "ammo": "x", "rate": "y"}, {"class": "Nope"}]})");
    f.Write("scene.json", R"({"objects": [{"name": "A", "components": [{"class": "Gun", "shot": "T"}]},
                                          {"name": "B", "components": [{"class": "Gun", "target": "$C"}]}]})");
    EXPECT_FALSE(f.Load());
    // The fourth error is the missing object "$C". The reference from A to T adds none, although T
    // itself is faulty.
    EXPECT_EQ(f.content->errors().size(), 4u) << f.Errors();
    World world;
    // A failed load must not leave half a scene behind: BuildScene refuses, and the world stays
    // empty.
    EXPECT_FALSE(f.content->BuildScene(world));
    EXPECT_EQ(world.scene().ObjectCount(), 0);
}

TEST(Content, MapObjectsBecomeGroundMarkersPointsAndPlacedTemplatesWithOverrides)
{
    Fixture f;
    f.Write("templates/T.json", R"({"tag": "enemy", "components": [{"class": "Gun", "ammo": 5}]})");
    // Sits between the template and the placed object: it names T and sets the fire rate to 3 for
    // everything placed through it, which is where Plain gets its rate.
    f.Write("stages/templates/G.tj",
            R"({"type": "template", "object": {"name": "G", "type": "", "point": true,
        "properties": [{"name": "template", "type": "string", "value": "T"},
                       {"name": "Gun.rate", "type": "float", "value": 3}]}})");
    // The file has two groups, and each becomes an object at the top of the scene. originX and
    // originY say where the map's top-left corner lies in world units. Object 4 in the second
    // group refers to object 3 in the first, so references have to be resolved across groups.
    f.Write("stages/m.tmj", R"({"type": "map", "orientation": "orthogonal", "infinite": false,
      "tilewidth": 27, "tileheight": 27, "width": 20, "height": 10, "tilesets": [],
      "properties": [{"name": "originX", "type": "float", "value": 0}, {"name": "originY", "type": "float", "value": 10}],
      "layers": [
        {"type": "group", "name": "State1", "layers": [
          {"type": "objectgroup", "name": "Ground", "objects": [
            {"id": 1, "name": "", "type": "Land", "x": 27, "y": 216, "width": 108, "height": 27},
            {"id": 2, "name": "", "type": "inboss1", "x": 270, "y": 0, "width": 27, "height": 270},
            {"id": 3, "name": "stop1", "type": "", "point": true, "x": 54, "y": 135}]}]},
        {"type": "group", "name": "DataState1", "layers": [
          {"type": "objectgroup", "name": "Enemies", "objects": [
            {"id": 4, "x": 81, "y": 270, "template": "templates/G.tj", "properties": [
              {"name": "Gun.ammo", "type": "int", "value": 9}, {"name": "aim", "type": "string", "value": "[1, 2]"},
              {"name": "target", "type": "object", "value": 3}]},
            {"id": 5, "name": "Plain", "x": 135, "y": 270, "template": "templates/G.tj"}]}]}]})");
    f.Write("scene.json", R"({"stages": ["m.tmj"]})");
    ASSERT_TRUE(f.Load()) << f.Errors();
    World world;
    ASSERT_TRUE(f.content->BuildScene(world));

    GameObject* state = world.scene().Find("State1");
    GameObject* data = world.scene().Find("DataState1");
    ASSERT_NE(state, nullptr);
    ASSERT_NE(data, nullptr);
    // Stage groups are built inactive. The test switches both on before it looks at what is inside
    // them.
    EXPECT_FALSE(state->activeSelf());
    state->SetActive(true);
    data->SetActive(true);

    // 27 map pixels are one unit; y turns upward from the map's top-left corner at (0, 10).
    GameObject* ledge = state->transform().Find("Ground/Land#1")->gameObject();
    EXPECT_EQ(ledge->tag(), "Land");
    EXPECT_EQ(ledge->layer(), 8);
    // Positions are centres. In x that is (27 + 54) / 27 = 3, and in y it is 10 - (216 + 13.5) /
    // 27 = 1.5. An object without a name is called by its type and id, here Land#1.
    EXPECT_EQ(ledge->transform().position(), (Vec2{3.0f, 1.5f}));
    auto* box = ledge->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // 108 by 27 map pixels are 4 by 1 units.
    EXPECT_EQ(box->size(), (Vec2{4.0f, 1.0f}));
    EXPECT_FALSE(box->isTrigger());
    EXPECT_TRUE(box->oneWay());
    GameObject* marker = state->transform().Find("Ground/inboss1#2")->gameObject();
    EXPECT_TRUE(marker->GetComponent<BoxCollider>()->isTrigger());
    // x is (270 + 13.5) / 27 = 10.5 and y is 10 - 135 / 27 = 5.
    EXPECT_EQ(marker->transform().position(), (Vec2{10.5f, 5.0f}));
    GameObject* stop = state->transform().Find("Ground/stop1")->gameObject();
    // A point has no size, so nothing is added for a centre: 54 / 27 = 2 and 10 - 135 / 27 = 5.
    EXPECT_EQ(stop->transform().position(), (Vec2{2.0f, 5.0f}));

    // The placed template: the template's values, then the template object's, then the placed object's.
    GameObject* placed = data->transform().Find("Enemies/G")->gameObject();
    EXPECT_EQ(placed->tag(), "enemy");
    // y = 270 is the bottom edge of the map, which is 10 - 270 / 27 = 0.
    EXPECT_EQ(placed->transform().position(), (Vec2{3.0f, 0.0f}));
    Gun* gun = placed->GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    // The placed object's "Gun.ammo" wins over the 5 in the template.
    EXPECT_EQ(gun->ammo, 9);
    EXPECT_FLOAT_EQ(gun->rate, 3.0f);
    // The property is plain "aim" without a class in front, and its value is JSON inside a string.
    // Both forms must reach the Gun.
    EXPECT_EQ(gun->aim, (Vec2{1.0f, 2.0f}));
    // The map stores the target as object id 3, which is stop1 in the other group.
    EXPECT_EQ(gun->target.Get(), stop);
    // The same template object placed without properties of its own, so ammo stays at the
    // template's 5. This also shows that the 9 given to its neighbour did not leak into shared
    // values.
    Gun* plain = data->transform().Find("Enemies/Plain")->gameObject()->GetComponent<Gun>();
    EXPECT_EQ(plain->ammo, 5);
    EXPECT_FLOAT_EQ(plain->rate, 3.0f);
}

// Tile layers are read past the JSON parser's number-by-number path when they hold plain tile numbers;
// however a layer's cells are written, the grid (or the one error line) is what the JSON says.
TEST(Content, TileLayersReadTheSameHoweverTheirCellsAreWritten)
{
    struct Case
    {
        const char* what;
        const char* layers; // the group's tile layers
        const char* cells; // per layer, '.' empty, 'a'/'b' the set's tiles, 'A' tile a mirrored; or the error
    };
    const Case cases[] = {
        {"plain numbers", R"({"type": "tilelayer", "name": "T", "width": 3, "data": [1, 0, 2147483649]})",
         "a.A"},
        {"spaces, lines and a layer named data",
         R"({"type": "tilelayer", "name": "data", "width": 3, "data" :
             [ 2 ,0,
               1 ]})",
         "b.a"},
        {"a key written with an escape",
         R"({"type": "tilelayer", "name": "T", "width": 2, "d\u0061ta": [0, 2]})", ".b"},
        {"an empty layer written with an escape before a plain one",
         R"({"type": "tilelayer", "name": "E", "width": 1, "d\u0061ta": []},
            {"type": "tilelayer", "name": "T", "width": 1, "data": [1]})",
         "|a"},
        {"a layer of numbers after one the parser reads",
         R"({"type": "tilelayer", "name": "F", "width": 1, "data": [1.0]},
            {"type": "tilelayer", "name": "T", "width": 1, "data": [2]})",
         "stages/m.tmj: S/F: data: tile 0 is not a tile number"},
        {"a negative tile", R"({"type": "tilelayer", "name": "T", "width": 1, "data": [-1]})",
         "stages/m.tmj: S/T: data: tile 0 is not a tile number"},
        {"a tile past 32 bits", R"({"type": "tilelayer", "name": "T", "width": 1, "data": [4294967296]})",
         "stages/m.tmj: S/T: data: tile 0 is not a tile number"},
        {"a leading zero", R"({"type": "tilelayer", "name": "T", "width": 1, "data": [01]})",
         "stages/m.tmj: malformed JSON: parse error at line 3"},
        {"a trailing comma", R"({"type": "tilelayer", "name": "T", "width": 1, "data": [1,]})",
         "stages/m.tmj: malformed JSON: parse error at line 3"},
        {"a tile of no tileset", R"({"type": "tilelayer", "name": "T", "width": 2, "data": [0, 3]})",
         "stages/m.tmj: S/T: data: tile 3 is in no tileset of the map"},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        f.Write("tiles/t.tsj",
                R"({"columns": 2, "image": "t.png", "tilecount": 2, "tilewidth": 27, "tileheight": 27})");
        // An empty file is enough: loading needs the image to exist but does not decode it.
        f.Write("tiles/t.png", "");
        f.Write("stages/m.tmj", std::string(R"({"type": "map", "orientation": "orthogonal", "tilewidth": 27,
            "tileheight": 27, "tilesets": [{"firstgid": 1, "source": "../tiles/t.tsj"}],
            "layers": [{"type": "group", "name": "S", "layers": [)") +
                                    c.layers + "]}]}");
        f.Write("scene.json", R"({"stages": ["m.tmj"]})");
        const std::string expected = c.cells;
        // Grids are written with dots, letters and bars, so a colon can occur only in an expected
        // error line. That lets one column serve both kinds of row.
        if (expected.find(':') != std::string::npos)
        {
            EXPECT_FALSE(f.Load()) << c.what;
            ASSERT_EQ(f.content->errors().size(), 1u) << c.what << "\n" << f.Errors();
            EXPECT_EQ(f.content->ErrorLines()[0].rfind(expected, 0), 0u) << c.what << "\n" << f.Errors();
            // A failed load has no scene to build, so the grid checks are skipped for this row.
            continue;
        }
        ASSERT_TRUE(f.Load()) << c.what << "\n" << f.Errors();
        World world;
        ASSERT_TRUE(f.content->BuildScene(world));
        GameObject* root = world.scene().Find("S");
        ASSERT_NE(root, nullptr) << c.what;
        // The layers' cells in the order E, T, data (those there), joined by '|'.
        std::string got;
        int layers = 0;
        // Layers are looked up by name, so a layer given another name would be left out of the
        // result. The names are the ones used by the rows that load.
        for (const char* name : {"E", "T", "data"})
        {
            Transform* layer = root->transform().Find(name);
            if (layer == nullptr)
            {
                continue;
            }
            const TileGrid* grid = layer->gameObject()->GetComponent<TileLayer>()->grid();
            ASSERT_NE(grid, nullptr) << c.what;
            std::string cells;
            for (const TileCell& cell : grid->cells)
            {
                // An empty cell has no sprite, and the empty name then stands for it in the next
                // step.
                const std::string sprite = cell.sprite != nullptr ? cell.sprite->name : "";
                // Tile sprites are named after the set and a number from 0, so "t/0" is tile 1 in
                // the map and is written as 'a', or 'A' when mirrored. Whatever else has a name is
                // written as 'b'.
                cells += sprite.empty() ? '.' : (sprite == "t/0" ? (cell.flipX ? 'A' : 'a') : 'b');
            }
            // The bar is put in front of each layer after the first, even if the first had no
            // cells. That is how an empty layer followed by one tile gives "|a" and not just "a".
            got += (layers++ > 0 ? "|" : "") + cells;
        }
        EXPECT_EQ(got, expected) << c.what;
    }
}
