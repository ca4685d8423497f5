/*
 * Numbers sprite renderers as they are constructed, to settle draw-order ties.
 */
#include "engine/render/SpriteRenderer.h"

namespace fl {

namespace {
std::uint64_t nextCreation = 0;
}

SpriteRenderer::SpriteRenderer() : creation_(nextCreation++) {}

}  // namespace fl
