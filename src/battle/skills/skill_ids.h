#pragma once
// The ids of the skills the game hands out itself: the victories' rewards,
// the shield and the starting skills of the built-in start. Each id is the
// skill's path below "Skills/", the key of its entry in data/skills.json and
// the text saved in "skillsSave", so a change here is a change of the save
// format.
#include <array>

namespace ember::skill_ids {

inline constexpr const char* kPlus1Modifier = "Modifiers/Plus1_Modifier";
inline constexpr const char* kPlus2Modifier = "Modifiers/Plus2_Modifier";
inline constexpr const char* kPlus3Modifier = "Modifiers/Plus3_Modifier";
inline constexpr const char* kMinus1Modifier = "Modifiers/Minus1_Modifier";
inline constexpr const char* kMinus2Modifier = "Modifiers/Minus2_Modifier";
inline constexpr const char* kMinus3Modifier = "Modifiers/Minus3_Modifier";
inline constexpr const char* kPlus1Or2Modifier = "Modifiers/Plus1Or2_Modifier";
inline constexpr const char* kMinus1Or2Modifier = "Modifiers/Minus1Or2_Modifier";
inline constexpr const char* kChaos = "ClassCards/ChaosSkill";
inline constexpr const char* kHandTableSwap = "ClassCards/HandTableSwap_SwapSkill";
inline constexpr const char* kHealthSap = "ClassCards/HealthSapSkill";
inline constexpr const char* kHealthDrain = "ClassCards/HealthDrainSkill";
inline constexpr const char* kTransfer = "ClassCards/TransferSkill";
inline constexpr const char* kSplit = "ClassCards/SplitSkill";
inline constexpr const char* kDelete = "ClassCards/DeleteSkill";
inline constexpr const char* kShield = "ClassCards/ShieldSkill";

// Every id above, the ones the content draws a card picture for. The order
// picks each picture's pattern. A skill that only data/skills.json names has
// no picture, and registering it says so.
inline constexpr std::array<const char*, 16> kAll = {
    kPlus1Modifier,    kPlus2Modifier,     kPlus3Modifier, kMinus1Modifier, kMinus2Modifier, kMinus3Modifier,
    kPlus1Or2Modifier, kMinus1Or2Modifier, kChaos,         kHandTableSwap,  kHealthSap,      kHealthDrain,
    kTransfer,         kSplit,             kDelete,        kShield};

}  // namespace ember::skill_ids
