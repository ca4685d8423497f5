#pragma once
// Scenes by name, from the ContentDB set here (Engine::setContent). Each load makes a
// fresh copy of the scene with its own scene index (never reused); every
// object made for it, and every clone instantiated while it is the active
// scene, carries that index (SceneObject::scene()) and is destroyed with it.
// Behaviour statics are untouched by loads and unloads. The active scene moves
// off a scene that goes before its objects are destroyed, so what their
// onDisable() or onDestroy() makes lands in a scene that stays (or, made in
// the going scene itself, goes with it).
//
// Requests (load, loadAdditive, unload) are queued and applied by
// applyPending(), which the engine calls once a frame in its scenes phase
// (see Engine.h): in request order, before the next frame begins. During the
// frame that asks for them, the objects of a scene being unloaded or replaced
// are all still there. Requests made while the queue is being applied (from
// the awake() or onEnable() of a scene being loaded) wait for the next frame.
//
// Because requests apply in order, an unload takes every copy of that name
// loaded by then, including one whose load was queued before it; a load of
// the same name queued after it makes a fresh copy that stays.
//
// A name with no scene in the content is logged and changes nothing; nothing
// is queued for it. When a change is applied the trace gets the event
// "scene" {action: "load" | "additive" | "unload", name}.
#include <string>
#include <vector>

namespace fl {

class World;
class ContentDB;

class SceneManager {
 public:
  explicit SceneManager(World& w);

  /// Where scenes come from; null (the start) knows no scene.
  void setContent(const ContentDB* c) { content_ = c; }
  const ContentDB* content() const { return content_; }

  /// Start-up: destroys every object now, drops queued requests, loads `name`
  /// and makes it the active scene. Never call from a callback of an object
  /// that would be destroyed; use load() there. False when `name` is unknown
  /// or its content fails to instantiate (both logged).
  bool loadNow(const std::string& name);
  /// Queues a replacing load: every open scene, and every object made by code,
  /// goes; `name` becomes the active scene, where instantiate() puts clones.
  /// False (logged) when there is no scene of that name.
  bool load(const std::string& name);
  /// Queues a load next to the open scenes; the active scene stays.
  bool loadAdditive(const std::string& name);
  /// Queues the unload of the copies of `name` loaded or queued so far. False
  /// (logged) when there is none.
  bool unload(const std::string& name);

  /// Applies the queued requests (the engine calls this once a frame).
  void applyPending();

  /// True while a copy of `name` is loaded (queued requests don't count).
  bool isLoaded(const std::string& name) const;
  /// Names of the loaded copies, oldest first; a scene loaded twice
  /// additively appears twice.
  std::vector<std::string> loadedScenes() const;
  /// Scene index of the newest loaded copy of `name`; -1 when none.
  int sceneIndex(const std::string& name) const;
  /// Number of requests waiting for applyPending().
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  enum class Kind { Load, Additive, Unload };
  struct Request {
    Kind kind;
    std::string name;
    int index;  // loads: the index the copy will get
  };
  struct Copy {
    std::string name;
    int index;
  };

  bool known(const std::string& name, const char* what) const;
  void apply(const Request& r);
  bool instantiate(const std::string& name, int index);
  /// Destroys the objects of every scene index that `doomed` accepts.
  template <class Pred>
  void destroyScenes(Pred doomed);

  World& world_;
  const ContentDB* content_ = nullptr;
  std::vector<Copy> loaded_;
  std::vector<Request> pending_;
  std::vector<Request> applying_;
  // Scene 0 is the engine's start-up scene, where code-made objects live.
  int nextIndex_ = 1;
};

}  // namespace fl
