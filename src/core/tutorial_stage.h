#pragma once
// The player's tutorial stage, kept under "TutorialProgress".
#include <cstdint>
#include <string>

namespace ember {

enum class TutorialStage : int32_t {
  START = -1,
  FIGHT1 = 0,
  MAP1 = 1,
  FIGHT2 = 2,
  MAP2 = 3,
  FIGHT3 = 4,
  FINISHED = -2,
};

std::string TutorialStageName(TutorialStage s);  // "START", "FIGHT1", ...; the number for other values

struct TutorialStageExtensions {
  static TutorialStage Next(TutorialStage s);
};

class TutorialProgress {
 public:
  static TutorialStage Stage();  // writes START first when the key has no value
  static void SetStage(TutorialStage s);
  static void Advance(bool fromMap);
};

}  // namespace ember
