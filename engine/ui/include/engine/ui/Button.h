#pragma once
// A control the player presses. Its onClick actions come from content, each
// one of
//   {"target": "<object path>", "op": "<operation>", "arg": <value>?}
//       calls Engine::callOperation on the target; without "target" the
//       button's own object is the target;
//   {"activate": "<object path>"} / {"deactivate": "<object path>"}.
// Paths are those of the scene or template the button is in. Operations and
// their argument kinds are checked when content loads, so a typo never waits
// for a player to find it.
//
// click() runs the actions in order. Each resolves its target at that moment,
// and a target that is gone by then (its scene unloaded) is skipped; an action
// may deactivate the button itself and the rest still run.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace fl {

template <class T>
class TypeBuilder;

struct ButtonAction {
  enum class Kind { Call, Activate, Deactivate };
  Kind kind = Kind::Call;
  ObjectRef target;
  bool self = false;  ///< Call on the button's own object
  std::string op;
  OpArg arg;
};

class Button final : public Component {
 public:
  bool interactable = true;
  std::vector<ButtonAction> onClick;

  /// Runs every action now, in order (see above). Does nothing while the
  /// button is not interactable; it does not check activity, which is the
  /// caller's business (hit tests and presses only reach active buttons).
  void click();
  /// Times click() ran its actions; tests and the trace read it.
  int clicks() const { return clicks_; }

  static void reflect(TypeBuilder<Button>& t);

 private:
  int clicks_ = 0;
};

template <>
struct FieldCodec<ButtonAction> {
  static std::string_view typeName() { return "button action"; }
  static void read(const nlohmann::json& j, ButtonAction& a, FieldReader& r);
};

}  // namespace fl
