#include "platform/Platform.h"

#include "platform/HeadlessPlatform.h"

namespace fl {

namespace {
std::unique_ptr<Platform>& installed() {
  static std::unique_ptr<Platform> p;
  return p;
}
}  // namespace

Platform& Platform::current() {
  auto& p = installed();
  if (!p) p = std::make_unique<HeadlessPlatform>();
  return *p;
}

void Platform::set(std::unique_ptr<Platform> p) {
  installed() = std::move(p);
}

}  // namespace fl
