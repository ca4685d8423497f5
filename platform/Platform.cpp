/*
 * Holds the one installed platform and, inside each platform, its replaceable services. Each
 * getter builds a default when its slot is empty, so callers always get a reference, and setting
 * null brings a new default on the next call. A setter destroys the previous object, so references
 * from earlier calls must not be kept across it.
 */
#include "platform/Platform.h"

#include "platform/HeadlessPlatform.h"
#include "platform/ScriptedAds.h"
#include "platform/ScriptedGameServices.h"

namespace fl {

namespace {
std::unique_ptr<Platform>& installed() {
  static std::unique_ptr<Platform> p;
  return p;
}
}  // namespace

Platform::Platform() = default;
Platform::~Platform() = default;

GameServices& Platform::gameServices() {
  if (!services_) services_ = std::make_unique<ScriptedGameServices>(answers_);
  return *services_;
}

void Platform::setGameServices(std::unique_ptr<GameServices> s) {
  services_ = std::move(s);
}

ShareSheet& Platform::shareSheet() {
  if (!share_) share_ = std::make_unique<InGameShareSheet>();
  return *share_;
}

void Platform::setShareSheet(std::unique_ptr<ShareSheet> s) {
  share_ = std::move(s);
}

// The comparison is exact, including case and spaces, and a name outside the list gets false.
bool Platform::hasBackKey(const std::string& name) {
  static const char* const kWithBackKey[] = {"Android", "Linux",   "Windows", "Mac OS X",
                                             "FreeBSD", "OpenBSD", "NetBSD"};
  for (const char* n : kWithBackKey)
    if (name == n) return true;
  return false;
}

AdNetwork& Platform::ads() {
  if (!ads_) ads_ = std::make_unique<ScriptedAds>();
  return *ads_;
}

void Platform::setAds(std::unique_ptr<AdNetwork> network) {
  ads_ = std::move(network);
}

Platform& Platform::current() {
  auto& p = installed();
  if (!p) p = std::make_unique<HeadlessPlatform>();
  return *p;
}

void Platform::set(std::unique_ptr<Platform> p) {
  installed() = std::move(p);
}

}  // namespace fl
