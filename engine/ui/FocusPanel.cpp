#include "engine/ui/FocusPanel.h"

#include <cmath>
#include <limits>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace fl {

namespace {

// A button is the keys' while a pointer could press it too: active,
// interactable and drawn at some size. A panel still popping up from nothing
// has its buttons in place before the player can see them.
bool pressable(const SceneObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  const auto* b = o->getComponent<Button>();
  if (!b || !b->interactable) return false;
  const UiSystem* ui = o->world().service<UiSystem>();
  if (!ui) return true;
  const UiRect r = ui->rectOf(*o);
  return r.w >= 1 && r.h >= 1;
}

void collect(SceneObject& o, std::vector<Button*>& out) {
  if (!o.activeInHierarchy()) return;
  if (pressable(&o)) out.push_back(o.getComponent<Button>());
  for (std::size_t i = 0; i < o.children().size(); ++i)
    if (SceneObject* c = o.child(i)) collect(*c, out);
}

Vec2 centreOf(const UiRect& r) {
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// The nearest button the way the player pushed: along the direction counts
// once, across it twice, so a button straight below beats a nearer one off
// to the side. Candidates lie that way, no further across than twice along:
// down from a wide button reaches a row of two under it, but left from the
// middle of a panel never jumps to a corner far below.
Button* nearestToward(FocusStep step, Button* from, const std::vector<Button*>& all,
                      const UiSystem& ui) {
  const Vec2 a = centreOf(ui.rectOf(from->object()));
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : all) {
    if (b == from) continue;
    const Vec2 d = centreOf(ui.rectOf(b->object())) - a;
    float along = 0, across = 0;
    switch (step) {
      case FocusStep::Up:
        along = d.y, across = d.x;
        break;
      case FocusStep::Down:
        along = -d.y, across = d.x;
        break;
      case FocusStep::Right:
        along = d.x, across = d.y;
        break;
      case FocusStep::Left:
        along = -d.x, across = d.y;
        break;
      default:
        return nullptr;
    }
    if (along <= 0.5f || std::fabs(across) > 2 * along) continue;
    const float score = along + 2 * std::fabs(across);
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  return best;
}

}  // namespace

void FocusPanel::reflect(TypeBuilder<FocusPanel>& t) {
  t.field("main", &FocusPanel::main);
}

void FocusPanel::onEnable() {
  current_ = main;
}

std::vector<Button*> FocusPanel::buttons() const {
  std::vector<Button*> out;
  collect(const_cast<SceneObject&>(object()), out);
  return out;
}

Button* FocusPanel::focused() const {
  for (const ObjectRef& r : {current_, main})
    if (SceneObject* o = r.get(); pressable(o)) return o->getComponent<Button>();
  return nullptr;
}

Button* FocusPanel::move(FocusStep step, const UiSystem& ui) {
  const std::vector<Button*> all = buttons();
  Button* from = focused();
  if (!from) {
    // Nothing focused (no main button, or it is not showing yet): any
    // move starts on the first button.
    if (all.empty()) return nullptr;
    current_ = &all.front()->object();
    return all.front();
  }
  Button* to = nullptr;
  if (step == FocusStep::Next || step == FocusStep::Previous) {
    std::size_t i = 0;
    while (i < all.size() && all[i] != from) ++i;
    const std::size_t n = all.size();
    to = all[(step == FocusStep::Next ? i + 1 : i + n - 1) % n];
  } else {
    to = nearestToward(step, from, all, ui);
  }
  if (!to) return from;
  current_ = &to->object();
  return to;
}

}  // namespace fl
