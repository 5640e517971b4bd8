/*
 * Derives the covered height first, from orthographic size or vertical view angle, then scales it
 * into the width.
 */
#include "engine/media/projector.h"

#include <cmath>

namespace engine {

Vector2 Projector::CoveredSize(float distance) const {
  const float height = orthographic_ ? orthographicSize_ * 2
                                     : 2 * std::fabs(distance) * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  return {height * aspectRatio_, height};
}

}  // namespace engine
