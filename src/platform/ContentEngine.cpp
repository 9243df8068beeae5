// The engine's component kinds as content names them, with their fields.
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Registry.h"
#include "platform/RectTransform.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"
#include "platform/UiButton.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"

namespace pf
{

namespace
{

// The strings are the names content uses, so renaming a member is harmless to content while
// renaming its string is not. The two Property entries exist because their values sit inside the
// nested material, which a pointer to a SpriteRenderer member can't reach.
void RegisterRendering(Registry& r)
{
    r.Class<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Property<Color>("materialColor", [](SpriteRenderer& s, const Color& c) { s.material.color = c; })
        .Property<Vec2>("textureOffset", [](SpriteRenderer& s, const Vec2& v) { s.material.textureOffset = v; });
    r.Class<Camera>("Camera").Field("orthographicSize", &Camera::orthographicSize).Field("aspect", &Camera::aspect);
}

// Registers the enum names content may use first, then the UI classes. Plain members are bound
// with Field; values that need a conversion, a length check or a method call go through a Property
// setter.
void RegisterUi(Registry& r)
{
    r.Enum<UiImageType>("UiImageType", {{"Simple", UiImageType::Simple}, {"Sliced", UiImageType::Sliced}});
    r.Enum<TextAlign>("TextAlign", {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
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
        .Property<std::vector<int>>("border", [](UiImage& image, const std::vector<int>& b) {
            // A border is taken only as exactly four numbers, stored in the order given. A list of
            // three, such as 4, 4, 4, leaves the border as it was and reports nothing.
            if (b.size() == 4)
            {
                image.border = {b[0], b[1], b[2], b[3]};
            }
        });
    // The text goes through SetText, unlike the other members here, which are bound directly.
    r.Class<UiText>("UiText")
        .Property<std::string>("text", [](UiText& t, const std::string& s) { t.SetText(s); })
        .Field("color", &UiText::color)
        .Field("align", &UiText::align)
        .Field("verticalAlign", &UiText::verticalAlign)
        .Field("scale", &UiText::scale)
        .Field("raycastTarget", &UiText::raycastTarget);
    r.Class<UiPanel>("UiPanel").Field("navigable", &UiPanel::navigable);

    // Makes the setter for one kind of button event, so the five event properties below share one
    // body. The event is captured by value because the returned setter is used after this call has
    // ended.
    auto listeners = [](UiButtonEvent event) {
        return [event](UiButton& b, const std::vector<OperationRef>& refs) {
            for (const OperationRef& ref : refs)
            {
                // The target is resolved when the property is applied, not when the button fires,
                // so it has to be resolvable by then. Listeners are added in list order, and an
                // empty list adds none.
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
}

// All three values go through the source's own setters instead of being written as fields.
void RegisterAudio(Registry& r)
{
    r.Class<AudioSource>("AudioSource")
        .Property<const AudioClip*>("clip", [](AudioSource& s, const AudioClip* c) { s.SetClip(c); })
        .Property<float>("volume", [](AudioSource& s, const float& v) { s.SetVolume(v); })
        .Property<bool>("loop", [](AudioSource& s, const bool& v) { s.SetLoop(v); });
}

} // namespace

// The only function here visible to other files; the three helpers it calls have internal linkage.
// A new engine component has to be registered in one of them, or in another helper called from
// here, to be included.
void RegisterEngineComponents(Registry& registry)
{
    RegisterRendering(registry);
    RegisterUi(registry);
    RegisterAudio(registry);
}

} // namespace pf
