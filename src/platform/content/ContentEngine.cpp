// The engine's component kinds as content names them, with their fields.
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/TweenPlayer.h"
#include "platform/audio/Audio.h"
#include "platform/content/ContentStaging.h"
#include "platform/content/Registry.h"
#include "platform/core/InputText.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileLayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

#include <nlohmann/json.hpp>

namespace pf
{

namespace
{

// A map layer's tiles, as the map reader writes them: {"width": W, "height": H, "tileWidth": 27,
// "tileHeight": 27, "pixelsPerUnit": 27, "palette": ["tiles/set/3", ...], "cells": [0, 1, -2, ...]}, a cell
// being 0 when empty, else the palette entry from 1 up, negative when the tile is mirrored. The map reader
// packs the cells (a binary value of 32-bit numbers); JSON text writes them as a list.
std::shared_ptr<const TileGrid> ReadTileGrid(const nlohmann::json& j, ContentLookup& lookup,
                                             std::string& error)
{
    // The order of these tests matters: operator[] on a const JSON value has no defined result for
    // a missing key, so contains() has to come before each look at "palette" and "cells".
    if (!j.is_object() || !j.contains("palette") || !j.contains("cells") || !j["palette"].is_array() ||
        !(j["cells"].is_array() || j["cells"].is_binary()))
    {
        error = "a tile grid needs a palette and cells";
        return nullptr;
    }
    auto grid = std::make_shared<TileGrid>();
    grid->width = IntOr(j, "width", 0);
    grid->height = IntOr(j, "height", 0);
    grid->tileWidth = j.value("tileWidth", 27.0f);
    grid->tileHeight = j.value("tileHeight", 27.0f);
    grid->mapPixelsPerUnit = j.value("pixelsPerUnit", 27.0f);
    // A height of 0 passes and gives a grid without cells, while the width must be at least 1. The
    // scale must be above zero as well.
    if (grid->width <= 0 || grid->height < 0 || grid->mapPixelsPerUnit <= 0.0f)
    {
        error = "a tile grid needs a width, a height and pixels per unit";
        return nullptr;
    }
    std::vector<const Sprite*> palette;
    for (const nlohmann::json& ref : j["palette"])
    {
        // A palette entry that isn't a string skips the look-up, so error is still as the caller
        // passed it. The test below then supplies a general message, but keeps the one FindSprite
        // wrote when the look-up itself failed.
        const Sprite* sprite = ref.is_string() ? lookup.FindSprite(ref.get<std::string>(), error) : nullptr;
        if (sprite == nullptr)
        {
            if (error.empty())
            {
                error = "a tile grid's palette holds sprite names";
            }
            return nullptr;
        }
        palette.push_back(sprite);
    }
    const nlohmann::json& cells = j["cells"];
    // The sides are widened before they are multiplied, so the product isn't computed in int.
    // Cells that the content doesn't list keep the value resize gives them.
    grid->cells.resize(static_cast<std::size_t>(grid->width) * static_cast<std::size_t>(grid->height));
    const std::size_t count = CellCount(cells);
    // Too many cells are refused, too few are accepted. With width 4 and height 3 there are 12
    // places: 13 cells are an error, while 10 cells leave the last two as resize made them.
    if (count > grid->cells.size())
    {
        error = "a tile grid has more cells than its width and height hold";
        return nullptr;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        // A list item that isn't a whole number, such as 1.5 or a string, leaves v at 0 and so
        // counts as an empty cell.
        int v = 0;
        if (cells.is_binary())
        {
            // The cast gives a packed cell its sign back: 4294967294 has the bits of -2 and
            // becomes a mirrored tile of entry 2.
            v = static_cast<std::int32_t>(PackedCell(cells.get_binary(), i));
        }
        else if (cells[i].is_number_integer())
        {
            v = cells[i].get<int>();
        }
        // The sign only says whether the tile is mirrored, the size picks the palette entry. A
        // cell of -3 gives entry 3, which is palette[2] with the mirror flag true, because entries
        // count from 1 and the vector from 0.
        std::size_t entry = static_cast<std::size_t>(v < 0 ? -v : v);
        if (entry == 0)
        {
            continue;
        }
        // This keeps palette[entry - 1] within the vector. An empty palette therefore allows only
        // cells of 0.
        if (entry > palette.size())
        {
            error = "a tile grid's cell names no palette entry";
            return nullptr;
        }
        grid->cells[i] = {palette[entry - 1], v < 0};
    }
    // This has to come after the loop, when the cells have their final content, and before the
    // return, which hands the grid on as const.
    grid->MeasureReach();
    return grid;
}

void RegisterRendering(Registry& r)
{
    // The grid is JSON of its own shape, so Custom pairs a reader, which builds the object or
    // fails with a message, with a setter that gives the result to the component.
    r.Class<TileLayer>("TileLayer")
        .Field("sortingOrder", &TileLayer::sortingOrder)
        .Custom<TileGrid>("grid", "a tile grid", ReadTileGrid,
                          [](TileLayer& layer, const TileGrid* grid) { layer.SetGrid(grid); });
    // Field takes a pointer to a member of the class itself. The colour and texture offset of the
    // material lie one level deeper, in s.material, so they need a Property with a small setter.
    r.Class<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Property<Color>("materialColor", [](SpriteRenderer& s, const Color& c) { s.material.color = c; })
        .Property<Vec2>("textureOffset",
                        [](SpriteRenderer& s, const Vec2& v) { s.material.textureOffset = v; });
    r.Class<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("aspect", &Camera::aspect);
}

void RegisterUi(Registry& r)
{
    r.Enum<UiImageType>("UiImageType", {{"Simple", UiImageType::Simple}, {"Sliced", UiImageType::Sliced}});
    r.Enum<TextAlign>(
        "TextAlign", {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
    r.Enum<TextVerticalAlign>("TextVerticalAlign", {{"Top", TextVerticalAlign::Top},
                                                    {"Middle", TextVerticalAlign::Middle},
                                                    {"Bottom", TextVerticalAlign::Bottom}});
    r.Class<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    r.Class<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
    r.Class<UiImage>("UiImage")
        .Field("sprite", &UiImage::sprite)
        .Field("color", &UiImage::color)
        .Field("type", &UiImage::type)
        .Field("raycastTarget", &UiImage::raycastTarget)
        .Field("sideBarTarget", &UiImage::sideBarTarget)
        .Property<std::vector<int>>("border",
                                    [](UiImage& image, const std::vector<int>& b)
                                    {
                                        // Only a list of exactly four numbers is used, in the
                                        // order given. With any other count the image keeps the
                                        // border it had.
                                        if (b.size() == 4)
                                        {
                                            image.border = {b[0], b[1], b[2], b[3]};
                                        }
                                    });
    // The text goes through SetText, while the other values are plain members written directly.
    r.Class<UiText>("UiText")
        .Property<std::string>("text", [](UiText& t, const std::string& s) { t.SetText(s); })
        .Field("color", &UiText::color)
        .Field("align", &UiText::align)
        .Field("verticalAlign", &UiText::verticalAlign)
        .Field("scale", &UiText::scale)
        .Field("raycastTarget", &UiText::raycastTarget);
    r.Class<UiPanel>("UiPanel").Field("navigable", &UiPanel::navigable);

    // Makes the setter for one event's list, so that the five event fields below share one body.
    // The inner lambda captures event by value because it is kept and called after this outer call
    // has returned.
    auto listeners = [](UiButtonEvent event)
    {
        return [event](UiButton& b, const std::vector<OperationRef>& refs)
        {
            for (const OperationRef& ref : refs)
            {
                // The target is fetched when the field is applied. ContentBuilder makes all
                // objects and components before it sets fields, so a button can name a target that
                // stands later in the same file. Listeners are added, not replaced: two entries
                // under "onClick" give two calls, and applying the same list again would add them
                // again.
                b.AddListener(event, ref.target.Get(), ref.operation);
            }
        };
    };
    r.Class<UiButton>("UiButton")
        .Field("interactable", &UiButton::interactable)
        .Field("mainButton", &UiButton::mainButton)
        .Field("pressedSprite", &UiButton::pressedSprite)
        .Field("normalColor", &UiButton::normalColor)
        .Field("pressedColor", &UiButton::pressedColor)
        .Field("disabledColor", &UiButton::disabledColor)
        .Field("focusColor", &UiButton::focusColor)
        .Field("targetImage", &UiButton::targetImage)
        .Property<std::vector<OperationRef>>("onClick", listeners(UiButtonEvent::Click))
        .Property<std::vector<OperationRef>>("onPointerDown", listeners(UiButtonEvent::PointerDown))
        .Property<std::vector<OperationRef>>("onPointerUp", listeners(UiButtonEvent::PointerUp))
        .Property<std::vector<OperationRef>>("onPointerEnter", listeners(UiButtonEvent::PointerEnter))
        .Property<std::vector<OperationRef>>("onPointerExit", listeners(UiButtonEvent::PointerExit));
    r.Class<UiSlider>("UiSlider")
        .Field("interactable", &UiSlider::interactable)
        .Field("mainButton", &UiSlider::mainButton)
        .Field("normalColor", &UiSlider::normalColor)
        .Field("pressedColor", &UiSlider::pressedColor)
        .Field("focusColor", &UiSlider::focusColor)
        .Field("targetImage", &UiSlider::targetImage)
        .Field("value", &UiSlider::value)
        .Field("step", &UiSlider::step)
        .Field("fill", &UiSlider::fill);
}

// The fields both collider kinds share, added to the builder of either. C must have SetOffset,
// SetTrigger and SetOneWay. The word template before Property is required because the type of b
// depends on C; without it the compiler would read the < as a comparison.
template <class C> void ColliderFields(ClassBuilder<C>& b)
{
    b.template Property<Vec2>("offset", [](C& c, const Vec2& v) { c.SetOffset(v); })
        .template Property<bool>("isTrigger", [](C& c, const bool& v) { c.SetTrigger(v); })
        .template Property<bool>("oneWay", [](C& c, const bool& v) { c.SetOneWay(v); });
}

void RegisterPhysics(Registry& r)
{
    // The builder is kept in a variable because ColliderFields takes it by non-const reference,
    // which a temporary can't bind to. The same goes for the circle.
    auto box = r.Class<BoxCollider>("BoxCollider");
    box.Property<Vec2>("size", [](BoxCollider& c, const Vec2& v) { c.SetSize(v); });
    ColliderFields(box);
    auto circle = r.Class<CircleCollider>("CircleCollider");
    circle.Property<float>("radius", [](CircleCollider& c, const float& v) { c.SetRadius(v); });
    ColliderFields(circle);
    // Every value of a body goes through its setter, none is written to a member directly.
    r.Class<Rigidbody>("Rigidbody")
        .Property<bool>("isKinematic", [](Rigidbody& b, const bool& v) { b.SetKinematic(v); })
        .Property<float>("gravityScale", [](Rigidbody& b, const float& v) { b.SetGravityScale(v); })
        .Property<bool>("fixedRotation", [](Rigidbody& b, const bool& v) { b.SetFixedRotation(v); })
        .Property<Vec2>("velocity", [](Rigidbody& b, const Vec2& v) { b.SetVelocity(v); });
}

// {"states": [{"name": "run", "clip": "soldier/run", "speed": 1}, ...],
//  "parameters": [{"name": "state", "kind": "Integer", "default": 0}, ...],
//  "rules": [{"state": "run", "when": [["state", "==", 1], ...]}, ...],
//  "defaultState": "stand"}
std::shared_ptr<const AnimatorController> ReadController(const nlohmann::json& j, ContentLookup& lookup,
                                                         std::string& error)
{
    // The lists are read in a fixed order: states and parameters first, then the rules that name
    // them, then the default state. Any failure returns null with error set, and the half-built
    // controller is freed with its shared_ptr.
    auto controller = std::make_shared<AnimatorController>();
    if (!j.is_object())
    {
        error =
            "expected an animator controller {\"states\": [...], \"parameters\": [...], \"rules\": [...]}";
        return nullptr;
    }
    // Unknown keys are refused before anything is read. Absent lists count as empty further down,
    // so a misspelt "rule" would otherwise just give an animator without rules.
    for (const auto& [key, ignored] : j.items())
    {
        if (key != "states" && key != "parameters" && key != "rules" && key != "defaultState")
        {
            error = "unknown animator controller key " + Quote(key);
            return nullptr;
        }
    }
    // An absent list is read as an empty one. value() returns a copy, which the range-for keeps
    // alive until the loop ends.
    for (const nlohmann::json& s : j.value("states", nlohmann::json::array()))
    {
        // The tests stop at the first that fails, so "name" and "clip" are looked at only once
        // they are known to exist. The speed may be left out, but if given it must be a number.
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("clip") ||
            !s["clip"].is_string() || (s.contains("speed") && !s["speed"].is_number()))
        {
            error = "states: expected {\"name\": ..., \"clip\": \"sheet/clip\", \"speed\": 1}, got " +
                    Excerpt(s.dump());
            return nullptr;
        }
        const AnimationClip* clip = lookup.FindClip(s["clip"].get<std::string>(), error);
        if (clip == nullptr)
        {
            // The right side is built before it is assigned, so the message from FindClip ends up
            // behind the name of the state that asked for the clip.
            error = "states: " + Quote(s["name"].get<std::string>()) + ": " + error;
            return nullptr;
        }
        controller->AddState(s["name"].get<std::string>(), clip, s.value("speed", 1.0f));
    }
    for (const nlohmann::json& p : j.value("parameters", nlohmann::json::array()))
    {
        // value() throws on anything but an object, so the kind of a non-object is set to an empty
        // string here and the test below refuses it. An object without "kind" is an Integer.
        std::string kind = p.is_object() ? p.value("kind", "Integer") : "";
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
            (kind != "Integer" && kind != "Float"))
        {
            error = "parameters: expected {\"name\": ..., \"kind\": \"Integer\" or \"Float\", \"default\": "
                    "0}, got " +
                    Excerpt(p.dump());
            return nullptr;
        }
        // By now the kind is one of the two names, so whatever isn't Float is Integer. The default
        // is passed as a float for both kinds, and is 0 when left out.
        controller->AddParameter(p["name"].get<std::string>(),
                                 kind == "Float" ? AnimatorParameterKind::Float
                                                 : AnimatorParameterKind::Integer,
                                 p.value("default", 0.0f));
    }
    // The table is static, so the pointers to its values taken in the loop below stay valid. A new
    // comparison needs a row here.
    static const std::pair<const char*, AnimatorCompare> kCompares[] = {
        {"==", AnimatorCompare::Equals},
        {"!=", AnimatorCompare::NotEquals},
        {">", AnimatorCompare::Greater},
        {"<", AnimatorCompare::Less},
    };
    for (const nlohmann::json& rule : j.value("rules", nlohmann::json::array()))
    {
        std::vector<std::string> names; // the descs below point into these
        std::vector<AnimatorConditionDesc> conditions;
        // A rule that isn't an object gives a null value here, which then fails the is_array()
        // test. A rule without "when" gets an empty list and reaches AddRule with no conditions.
        const nlohmann::json when =
            rule.is_object() ? rule.value("when", nlohmann::json::array()) : nlohmann::json();
        // The reserve is needed for correctness, not just speed. Each condition adds at most one
        // name, so room for all of them means push_back never moves the strings; a move could
        // leave the earlier conditions pointing at freed or moved text.
        names.reserve(when.is_array() ? when.size() : 0);
        bool ok = rule.is_object() && rule.contains("state") && rule["state"].is_string() && when.is_array();
        // A rule already known to be bad walks an empty list, so it is reported once, below.
        for (const nlohmann::json& c : ok ? when : nlohmann::json::array())
        {
            // Stays null both for a condition of the wrong shape and for an unknown comparison, so
            // one test after the search covers both. ["state", ">=", 1] has the right shape but
            // matches no row.
            const AnimatorCompare* compare = nullptr;
            if (c.is_array() && c.size() == 3 && c[0].is_string() && c[1].is_string() && c[2].is_number())
            {
                for (const auto& [text, value] : kCompares)
                {
                    // value is a reference into kCompares, not a copy, so its address still holds
                    // after this loop. The rows differ, so at most one matches.
                    compare = c[1] == text ? &value : compare;
                }
            }
            if (compare == nullptr)
            {
                ok = false;
                break;
            }
            names.push_back(c[0].get<std::string>());
            conditions.push_back({names.back(), *compare, c[2].get<float>()});
        }
        // AddRule is called only for a well-formed rule, and its own refusal shares the message
        // below, which therefore speaks of form and of known names.
        if (!ok || !controller->AddRule(rule["state"].get<std::string>(), conditions))
        {
            error =
                "rules: expected {\"state\": name, \"when\": [[\"parameter\", \"==\", 1], ...]} naming known "
                "states and parameters, got " +
                Excerpt(rule.dump());
            return nullptr;
        }
    }
    // This comes last because SetDefaultState can only find states that were added above. Without
    // the key the controller's own default stands. The string test comes first, since
    // get<std::string>() throws on another type.
    if (j.contains("defaultState") && (!j["defaultState"].is_string() ||
                                       !controller->SetDefaultState(j["defaultState"].get<std::string>())))
    {
        error = "defaultState: no state named " + Excerpt(j["defaultState"].dump());
        return nullptr;
    }
    return controller;
}

void RegisterAnimation(Registry& r)
{
    r.Class<Animator>("Animator")
        .Custom<AnimatorController>("controller", "an animator controller", ReadController,
                                    [](Animator& a, const AnimatorController* c) { a.SetController(c); })
        .Property<float>("speed", [](Animator& a, const float& v) { a.SetSpeed(v); });
    // The clips are added one by one to those the component already has, in the order of the list;
    // an empty list adds none.
    r.Class<SkeletonAnimation>("SkeletonAnimation")
        .Field("startingAnimation", &SkeletonAnimation::startingAnimation)
        .Field("startingLoop", &SkeletonAnimation::startingLoop)
        .Property<std::vector<const AnimationClip*>>(
            "animations",
            [](SkeletonAnimation& s, const std::vector<const AnimationClip*>& v)
            {
                for (const AnimationClip* clip : v)
                {
                    s.AddAnimation(clip);
                }
            })
        .Property<float>("speed", [](SkeletonAnimation& a, const float& v) { a.SetSpeed(v); });
    r.Enum<Ease>("Ease", {{"OutQuad", Ease::OutQuad},
                          {"Linear", Ease::Linear},
                          {"InQuad", Ease::InQuad},
                          {"InOutQuad", Ease::InOutQuad},
                          {"InBack", Ease::InBack},
                          {"OutBack", Ease::OutBack}});
    // Content calls this enum "TweenKind", although the C++ type is the nested TweenPlayer::Kind.
    // The strings are what content files hold, so renaming one breaks files that use it, while the
    // C++ names can change freely.
    r.Enum<TweenPlayer::Kind>("TweenKind", {{"MoveX", TweenPlayer::Kind::MoveX},
                                            {"MoveY", TweenPlayer::Kind::MoveY},
                                            {"Move", TweenPlayer::Kind::Move},
                                            {"LocalMoveX", TweenPlayer::Kind::LocalMoveX},
                                            {"LocalMoveY", TweenPlayer::Kind::LocalMoveY},
                                            {"LocalMove", TweenPlayer::Kind::LocalMove},
                                            {"Scale", TweenPlayer::Kind::Scale},
                                            {"ScaleY", TweenPlayer::Kind::ScaleY},
                                            {"Color", TweenPlayer::Kind::Color}});
    r.Class<TweenPlayer>("TweenPlayer")
        .Field("kind", &TweenPlayer::kind)
        .Field("to", &TweenPlayer::to)
        .Field("toColor", &TweenPlayer::toColor)
        .Field("duration", &TweenPlayer::duration)
        .Field("ease", &TweenPlayer::ease)
        .Field("startOperation", &TweenPlayer::startOperation)
        .Field("completeOperation", &TweenPlayer::completeOperation);
}

// The clip is a property of pointer type: the setter receives the clip already looked up, not its
// name.
void RegisterAudio(Registry& r)
{
    r.Class<AudioSource>("AudioSource")
        .Property<const AudioClip*>("clip", [](AudioSource& s, const AudioClip* c) { s.SetClip(c); })
        .Property<float>("volume", [](AudioSource& s, const float& v) { s.SetVolume(v); })
        .Property<bool>("loop", [](AudioSource& s, const bool& v) { s.SetLoop(v); });
}

} // namespace

// The way into this file: the functions above have internal linkage, so a group that isn't called
// here is never registered. ParseComponent would then report its classes as unknown.
void RegisterEngineComponents(Registry& registry)
{
    RegisterRendering(registry);
    RegisterPhysics(registry);
    RegisterAnimation(registry);
    RegisterUi(registry);
    RegisterAudio(registry);
}

} // namespace pf
