#pragma once
namespace fl {
/// Registers the render module's component types (camera, sprite renderer,
/// particle system, trail). A renderer's sprite and colour tracks are
/// registered by the ui module (UiTypes.h), which shares them with images.
/// registerEngineTypes() (engine/content/EngineTypes.h) calls it with every
/// other module's.
void registerRenderTypes();
}  // namespace fl
