/*
 * Makes the UI components known to the type registry, so their fields can be read from JSON, and
 * to the animation system, so clips can drive some of them. registerUiTypes() is the entry point
 * and does its work once per process. Types whose fields have shared codecs describe themselves in
 * reflect(); for RectTransform and Text, newType() registers an empty entry and the field helpers
 * then append a JSON reader per member. Each animation property is a setter and getter pair that
 * looks up the component on the object at call time: without it the setter does nothing and the
 * getter returns false.
 */
#include "engine/ui/UiTypes.h"

#include <memory>
#include <string>

#include "engine/core/AnimProperty.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/PauseKey.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fl {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("sortOrder", &Canvas::sortOrder);
}

// With raycastTarget on, an image swallows presses: UiSystem's hit test lets it replace a button
// drawn earlier under the same point, so hitTest() returns null there unless a later button covers
// it.
void Image::reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("preserveAspect", &Image::preserveAspect)
      .field("raycastTarget", &Image::raycastTarget);
}

// There is nothing to read, because the component is a marker: UiSystem::pauseButton() looks for
// its presence on an object that also has an interactable Button.
void PauseKey::reflect(TypeBuilder<PauseKey>&) {}

void Picture::reflect(TypeBuilder<Picture>& t) {
  t.field("color", &Picture::color);
}

namespace {

// Glyphs are rendered at the font size; past these a label's pixels run to
// gigabytes.
constexpr double kMaxFontSize = 1024;
constexpr double kMaxOutlineWidth = 64;

// RectTransform and Text have fields no shared codec reads (2D vectors, the
// alignment name); they are registered by hand rather than through reflect().
template <class T>
TypeInfo& newType(const char* name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  // Taken before the move below empties info. Moving the unique_ptr hands over ownership without
  // moving the TypeInfo, so callers can go on adding fields through this reference after the
  // registry owns it.
  TypeInfo& ref = *info;
  TypeOf<T>::info = &ref;
  TypeRegistry::global().add(std::move(info));
  return ref;
}

template <class T>
void vec2Field(TypeInfo& info, const char* name, Vec2 T::*member) {
  info.fields.push_back(FieldInfo{
      name, "vec2", [member](Component& c, const nlohmann::json& j, FieldReader& r) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
          r.fail("expected [x, y]");
        // The cast is unchecked, so a reader must only be given a component of the type it was
        // registered for. Both numbers are read before the pair is assigned as a whole.
        static_cast<T&>(c).*member = {readBoundedFloat(j[0], r), readBoundedFloat(j[1], r)};
      }});
}

template <class T, class M>
void codecField(TypeInfo& info, const char* name, M T::*member) {
  // The codec follows from the member's C++ type, so changing that type also changes the JSON
  // accepted and the type name recorded here.
  info.fields.push_back(FieldInfo{name, std::string(FieldCodec<M>::typeName()),
                                  [member](Component& c, const nlohmann::json& j, FieldReader& r) {
                                    FieldCodec<M>::read(j, static_cast<T&>(c).*member, r);
                                  }});
}

// These fields feed RectTransform::place(). Anchors are fractions of the parent and sizeDelta is
// added to the span between them: under a parent 1080 wide at x 0, anchors 0 and 1 with
// sizeDelta.x -40 and pivot.x 0.5 give a width of 1040 starting at x 20.
void registerRectTransform() {
  TypeInfo& t = newType<RectTransform>("RectTransform");
  vec2Field(t, "anchorMin", &RectTransform::anchorMin);
  vec2Field(t, "anchorMax", &RectTransform::anchorMax);
  vec2Field(t, "anchoredPosition", &RectTransform::anchoredPosition);
  vec2Field(t, "sizeDelta", &RectTransform::sizeDelta);
  vec2Field(t, "pivot", &RectTransform::pivot);
}

void registerText() {
  TypeInfo& t = newType<Text>("Text");
  codecField(t, "text", &Text::text_);
  codecField(t, "color", &Text::color_);
  codecField(t, "outlineColor", &Text::outline_);
  codecField(t, "outlineWidth", &Text::outlineWidth_);
  // Applies to the field appended last, so each limit must directly follow the codecField() call
  // it belongs to.
  limitToRange(t.fields.back(), 0, kMaxOutlineWidth);
  codecField(t, "fontSize", &Text::fontSize_);
  limitToRange(t.fields.back(), 1, kMaxFontSize);
  codecField(t, "wrap", &Text::wrap_);
  t.fields.push_back(
      FieldInfo{"align", "alignment", [](Component& c, const nlohmann::json& j, FieldReader& r) {
                  // A value that is not a string ends in the same failure as an unknown name.
                  const std::string s = j.is_string() ? j.get<std::string>() : std::string();
                  TextAlign a = TextAlign::Center;
                  if (s == "left")
                    a = TextAlign::Left;
                  else if (s == "center")
                    a = TextAlign::Center;
                  else if (s == "right")
                    a = TextAlign::Right;
                  else
                    r.fail(R"(expected "left", "center" or "right")");
                  static_cast<Text&>(c).align_ = a;
                }});
}

}  // namespace

void registerUiTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  registerType<Canvas>("Canvas");
  registerRectTransform();
  registerType<Button>("Button");
  registerType<FocusPanel>("FocusPanel");
  registerType<PauseKey>("PauseKey");
  registerType<Image>("Image");
  registerType<Picture>("Picture");
  registerText();

  // Labels fade and flash from clips too (a countdown number, a record
  // banner).
  registerAnimProperty(
      "color", AnimValueKind::Color,
      [](SceneObject& o, const AnimValue& v) {
        // Goes through the setter, whereas the JSON reader writes color_ directly.
        if (auto* t = o.getComponent<Text>()) t->setColor(v.color);
      },
      [](SceneObject& o, AnimValue& out) {
        auto* t = o.getComponent<Text>();
        if (!t) return false;
        out.color = t->color();
        return true;
      });
  // UI elements are placed by their anchored position, not their transform's,
  // so a picture sliding across a panel moves that.
  for (int axis = 0; axis < 2; ++axis)
    registerAnimProperty(
        axis == 0 ? "anchoredPosition.x" : "anchoredPosition.y", AnimValueKind::Float,
        [axis](SceneObject& o, const AnimValue& v) {
          // The axis is captured by value because the callbacks outlive the loop. Only one
          // coordinate is written, so a clip that animates x leaves y as it was.
          if (auto* rt = o.getComponent<RectTransform>())
            (axis == 0 ? rt->anchoredPosition.x : rt->anchoredPosition.y) = v.number;
        },
        [axis](SceneObject& o, AnimValue& out) {
          auto* rt = o.getComponent<RectTransform>();
          if (!rt) return false;
          out.number = axis == 0 ? rt->anchoredPosition.x : rt->anchoredPosition.y;
          return true;
        });

  // Animation clips swap a renderer's sprite (a gift box opening) and fade or
  // tint it; the same tracks drive a UI image on an object without a renderer.
  // That rule needs both components, so this module, which sees the renderer
  // (engine/render), registers the pair for both.
  registerAnimProperty(
      "sprite", AnimValueKind::String,
      [](SceneObject& o, const AnimValue& v) {
        SpriteRef* ref = nullptr;
        if (auto* r = o.getComponent<SpriteRenderer>()) {
          ref = &r->sprite;
        } else if (auto* i = o.getComponent<Image>()) {
          ref = &i->sprite;
        }
        // Writes only on a change, so a track holding one sprite over many frames doesn't rebuild
        // the string each time.
        if (ref && ref->name != v.text) ref->name = std::string(v.text);
      },
      [](SceneObject& o, AnimValue& out) {
        // Same order of preference as the setter, so what is read back is the component a clip
        // would write.
        if (auto* r = o.getComponent<SpriteRenderer>()) {
          out.text = r->sprite.name;
        } else if (auto* i = o.getComponent<Image>()) {
          out.text = i->sprite.name;
        } else {
          return false;
        }
        return true;
      });
  // A second pair under the name "color": the one above serves Text, this one a renderer or,
  // failing that, an Image.
  registerAnimProperty(
      "color", AnimValueKind::Color,
      [](SceneObject& o, const AnimValue& v) {
        if (auto* r = o.getComponent<SpriteRenderer>()) {
          r->color = v.color;
        } else if (auto* i = o.getComponent<Image>()) {
          i->color = v.color;
        }
      },
      [](SceneObject& o, AnimValue& out) {
        if (auto* r = o.getComponent<SpriteRenderer>()) {
          out.color = r->color;
        } else if (auto* i = o.getComponent<Image>()) {
          out.color = i->color;
        } else {
          return false;
        }
        return true;
      });
}

}  // namespace fl
