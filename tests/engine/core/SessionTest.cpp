// What a world keeps for the whole session (World::session): one value per
// type, made on first use, kept across scene loads and gone with the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace fl {
namespace {

struct Counted {
  int n = 0;
};
struct Named {
  std::string name = "first";
};

TEST(WorldSession, OneValuePerTypeMadeOnFirstUseAndKeptAfterwards) {
  World w;
  Counted& c = w.session<Counted>();
  EXPECT_EQ(c.n, 0) << "value-initialised";
  c.n = 3;
  w.session<Named>().name = "second";
  EXPECT_EQ(&w.session<Counted>(), &c) << "the same value on every call";
  EXPECT_EQ(w.session<Counted>().n, 3) << "another type's value is its own";
  EXPECT_EQ(w.session<Named>().name, "second");
}

TEST(WorldSession, ANewWorldStartsAfresh) {
  {
    World w;
    w.session<Counted>().n = 5;
  }
  World w;
  EXPECT_EQ(w.session<Counted>().n, 0);
}

// Records what the session held when its object went, and when the value
// itself went.
std::vector<std::string>& goneLog() {
  static std::vector<std::string> log;
  return log;
}
struct Watched {
  int n = 0;
  ~Watched() { goneLog().push_back("value"); }
};
class Reader : public Behaviour {
 public:
  void onDestroy() override {
    goneLog().push_back("object saw " + std::to_string(world().session<Watched>().n));
  }
};

TEST(WorldSession, OutlivesEveryObjectAndGoesWithTheWorld) {
  goneLog().clear();
  {
    World w;
    w.createObject("reader").addComponent<Reader>();
    w.session<Watched>().n = 4;
  }
  EXPECT_EQ(goneLog(), (std::vector<std::string>{"object saw 4", "value"}));
}

}  // namespace
}  // namespace fl
