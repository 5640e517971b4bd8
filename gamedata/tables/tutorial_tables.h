// Tables of the tutorial engine: the tutorials and their steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Data {

// One tutorial; `Id` is a Palvex::Define::Tutorial value.
struct DF_Tutorial {
  int32_t Id = 0;
  std::string Name;
  PALVEX_JSON_FIELDS(DF_Tutorial, Id, Name)
};
struct DF_TutorialWrap {
  std::vector<DF_Tutorial> Tutorials;
  PALVEX_JSON_FIELDS(DF_TutorialWrap, Tutorials)
};

// One step; the file order of the rows is the order of the steps within each tutorial.
// `Message` is the localisation key of the instruction (empty for none); reaching an `IsKey` step
// counts the tutorial as done for good.
struct DF_TutorialStep {
  int32_t Id = 0;
  std::string Name;
  std::string Message;
  bool IsKey = false;
  int32_t TutorialId = 0;
  PALVEX_JSON_FIELDS(DF_TutorialStep, Id, Name, Message, IsKey, TutorialId)
};
struct DF_TutorialStepWrap {
  std::vector<DF_TutorialStep> TutorialSteps;
  PALVEX_JSON_FIELDS(DF_TutorialStepWrap, TutorialSteps)
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::Tables {

PALVEX_TABLE_DICTIONARY(Tutorial, "Tutorial", DF_Tutorial, DF_TutorialWrap, Tutorials, Id)
PALVEX_TABLE_DICTIONARY(Tutorial, "TutorialStep", DF_TutorialStep, DF_TutorialStepWrap, TutorialSteps, Id)

using TutorialTables = TableList<Data::DF_Tutorial, Data::DF_TutorialStep>;

}  // namespace Palvex::GameData::Tables
