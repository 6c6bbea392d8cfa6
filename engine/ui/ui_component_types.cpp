/*
 * Ties the interface components to the names that scene and template files use for them. Each
 * describeFields pairs a field name with a member, the EnumFieldName specialisations give each
 * enum type its name, and registerUiComponentTypes enters the enum tables and the component types
 * into the registry. The strings are therefore part of the file format: renaming a member is free,
 * but changing its string leaves existing files with a name that no longer matches.
 */
#include "engine/ui/ui_component_types.h"

#include "engine/scene_render/render_field_names.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick_area.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

// Each name here must equal the one passed to addEnum in registerUiComponentTypes, as the string
// is the only link between the type and its table. The specialisations stand above the
// describeFields bodies because C++ requires them to be declared before a use would instantiate
// the general template.
template <> struct EnumFieldName<CanvasRenderMode> { static constexpr std::string_view name = "CanvasRenderMode"; };
template <> struct EnumFieldName<CanvasScaleMode> { static constexpr std::string_view name = "CanvasScaleMode"; };
template <> struct EnumFieldName<ScreenFit> { static constexpr std::string_view name = "ScreenFit"; };
template <> struct EnumFieldName<FillMethod> { static constexpr std::string_view name = "FillMethod"; };
template <> struct EnumFieldName<HorizontalAlign> { static constexpr std::string_view name = "HorizontalAlign"; };
template <> struct EnumFieldName<VerticalAlign> { static constexpr std::string_view name = "VerticalAlign"; };
template <> struct EnumFieldName<ImageMaterial> { static constexpr std::string_view name = "ImageMaterial"; };
template <> struct EnumFieldName<UiAlignment> { static constexpr std::string_view name = "UiAlignment"; };

void Canvas::describeFields(ComponentFields<Canvas>& f) {
    f.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("screenFit", &Canvas::screenFit)
        .field("constantScaleFactor", &Canvas::constantScaleFactor);
}

void CanvasGroup::describeFields(ComponentFields<CanvasGroup>& f) {
    // groupsAllowInteraction reads interactable and ignoreParentGroups from the widget upwards, so
    // the nearest enabled group has the first say.
    f.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// With showMaskGraphic off, the mask's own graphics are not drawn, but its children are still
// clipped to its rectangle.
void Mask::describeFields(ComponentFields<Mask>& f) { f.field("showMaskGraphic", &Mask::showMaskGraphic); }

void LayoutElement::describeFields(ComponentFields<LayoutElement>& f) {
    f.field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("preferredWidth", &LayoutElement::preferredWidth)
        .field("preferredHeight", &LayoutElement::preferredHeight);
}

void RectTransform::describeFields(ComponentFields<RectTransform>& f) {
    // Anchors authored on a Slider's parts do not last: updateVisuals overwrites the fill's on
    // both axes and the handle's along the slider's direction.
    f.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

void ModelImage::describeFields(ComponentFields<ModelImage>& f) {
    // Without a stage the element draws nothing of its own, whatever its color.
    f.colour("color", &ModelImage::color)
        .field("raycastTarget", &ModelImage::raycastTarget)
        .field("maskable", &ModelImage::maskable)
        .field("stage", &ModelImage::stage);
}

void Image::describeFields(ComponentFields<Image>& f) {
    // Some of these values matter only in combination when drawn. An outlineWidth above 0 takes
    // effect only with no icon and fillMethod None, and InverseMask only while maskable is set;
    // such an image draws nothing when no mask encloses it. fillAmount is clamped to 0..1 at
    // drawing, so an authored 1.5 shows as full.
    f.colour("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("maskable", &Image::maskable)
        .field("sprite", &Image::sprite)
        .field("icon", &Image::icon)
        .field("cornerRadius", &Image::cornerRadius)
        .field("outlineWidth", &Image::outlineWidth)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("material", &Image::material)
        .field("raycastOnlyFilled", &Image::raycastOnlyFilled);
}

void Text::describeFields(ComponentFields<Text>& f) {
    // fontSize is in the element's own units and is scaled to pixels at drawing; a label that
    // comes out below one pixel is skipped.
    f.colour("color", &Text::color)
        .field("raycastTarget", &Text::raycastTarget)
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("align", &Text::align)
        .field("verticalAlign", &Text::verticalAlign)
        .field("wrap", &Text::wrap)
        .field("bold", &Text::bold)
        .colour("shadowColor", &Text::shadowColor);
}

namespace {

// Serves both layout groups, so a field added here appears in both and must exist under the same
// name in each class, or the template does not compile.
template <class G> void describeRowOrColumn(ComponentFields<G>& f) {
    // The second member pointer reaches inside the padding struct: paddingLeft stands for
    // padding.left. Files thus see four flat numbers instead of a nested value.
    f.field("paddingLeft", &G::padding, &UiPadding::left)
        .field("paddingRight", &G::padding, &UiPadding::right)
        .field("paddingTop", &G::padding, &UiPadding::top)
        .field("paddingBottom", &G::padding, &UiPadding::bottom)
        .field("childAlignment", &G::childAlignment)
        .field("fitWidth", &G::fitWidth)
        .field("fitHeight", &G::fitHeight)
        .field("spacing", &G::spacing)
        .field("childControlWidth", &G::childControlWidth)
        .field("childControlHeight", &G::childControlHeight)
        .field("childForceExpandWidth", &G::childForceExpandWidth)
        .field("childForceExpandHeight", &G::childForceExpandHeight)
        .field("reverseArrangement", &G::reverseArrangement);
}

}  // namespace

// The type of f alone selects G, so each group gets member pointers of its own class.
void HorizontalLayoutGroup::describeFields(ComponentFields<HorizontalLayoutGroup>& f) { describeRowOrColumn(f); }
void VerticalLayoutGroup::describeFields(ComponentFields<VerticalLayoutGroup>& f) { describeRowOrColumn(f); }

void registerUiComponentTypes(ComponentRegistry& registry) {
    // The numbers repeat the enumerators' values by hand and nothing here compares them. After
    // inserting or reordering an enumerator, update its table too, or a name in a file will select
    // a different value.
    registry.addEnum("CanvasRenderMode", {{"ScreenSpace", 0}, {"WorldSpace", 1}});
    registry.addEnum("CanvasScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    registry.addEnum("ScreenFit", {{"Expand", 0}, {"MatchWidthOrHeight", 1}, {"Letterbox", 2}});
    registry.addEnum("FillMethod", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial360", 3}});
    registry.addEnum("HorizontalAlign", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    registry.addEnum("VerticalAlign", {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}});
    registry.addEnum("ImageMaterial", {{"Default", 0}, {"InverseMask", 1}});
    // Numbered row by row, three to a row: row * 3 + column. MiddleRight is 1 * 3 + 2 = 5 and
    // LowerCenter is 2 * 3 + 1 = 7.
    registry.addEnum("UiAlignment", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                     {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                     {"LowerRight", 8}});
    // This enum's EnumFieldName sits in selectable.h, because Slider::describeFields is defined
    // inline there and needs it in view.
    registry.addEnum("SliderDirection", {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    registry.add<Canvas>("Canvas");
    registry.add<CanvasGroup>("CanvasGroup");
    registry.add<Mask>("Mask");
    registry.add<LayoutElement>("LayoutElement");
    registry.add<RectTransform>("RectTransform");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<ModelImage>("ModelImage");
    // Selectable itself gets no entry; Button, Toggle and Slider each list its interactable flag
    // in their own describeFields, and a new widget derived from it should do the same to make the
    // flag authorable.
    registry.add<Button>("Button");
    registry.add<Toggle>("Toggle");
    registry.add<Slider>("Slider");
    registry.add<ScrollRect>("ScrollRect");
    registry.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.add<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.add<JoystickArea>("JoystickArea");
}

}  // namespace engine
