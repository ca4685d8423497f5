/*
 * Registers the probe types by name; a function-local static lets every fixture call this
 * repeatedly.
 */
#include "Probes.h"

namespace fl::test {

void registerProbes() {
  static const bool once = [] {
    registerType<Linker>("Linker");
    registerType<Pressable>("Pressable");
    registerType<Clicker>("Clicker");
    registerType<Assetful>("Assetful");
    registerType<Rider>("Rider");
    return true;
  }();
  (void)once;
}

}  // namespace fl::test
