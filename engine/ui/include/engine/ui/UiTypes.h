#pragma once
namespace fl {
/// Registers the ui module's component types (canvas, rect transform, button,
/// image, text) and the animation tracks "color" of a label, and "sprite" and
/// "color" of a sprite renderer or, on an object without one, of an image.
/// registerEngineTypes() (engine/content/EngineTypes.h) calls it with every
/// other module's. Idempotent.
void registerUiTypes();
}  // namespace fl
