// Records of the tutorial cache: the completion state of every tutorial and of its steps.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/json.h"

namespace Palvex::GameData::Data {

struct TutorialData {
  struct Step {
    // A step id (Palvex::Define::TutorialStep).
    int32_t Id = 0;
    bool IsCompleted = false;
    bool operator==(const Step&) const = default;
    PALVEX_JSON_FIELDS(Step, Id, IsCompleted)
  };
  // A tutorial id (Palvex::Define::Tutorial).
  int32_t Id = 0;
  bool IsCompleted = false;
  // In step-table order.
  std::vector<Step> Steps;
  bool operator==(const TutorialData&) const = default;
  PALVEX_JSON_FIELDS(TutorialData, Id, IsCompleted, Steps)
};

// The root record of "Cache/Tutorial.json.bytes".
struct TutorialDataWrap {
  std::vector<TutorialData> Tutorials;
  PALVEX_JSON_FIELDS(TutorialDataWrap, Tutorials)
};

}  // namespace Palvex::GameData::Data
