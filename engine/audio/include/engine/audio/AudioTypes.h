#pragma once
namespace fl {
/// Registers the audio module's component types (the audio source) with the type
/// registry. registerEngineTypes() (engine/content/EngineTypes.h) calls it
/// with every other module's.
void registerAudioTypes();
}  // namespace fl
