#pragma once
// The names the game's parts share: the keys of the save store and the
// preferences, the scenes, and the music and sounds. Each text is written here
// once; the save file, the log and the scene table hold exactly these texts,
// so a change here is a change of the save format or of what players see.
namespace ember {

namespace keys {
// The save store (SaveManager); the rule for each value is in save/save_keys.cpp.
inline constexpr const char* kSaveDataRefresh = "SaveDataRefresh";
inline constexpr const char* kTutorialProgress = "TutorialProgress";
inline constexpr const char* kGdpr = "GDPR";
inline constexpr const char* kFirstComet = "firstComet";
inline constexpr const char* kMasterVolume = "MasterVolume";
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kSfxVolume = "SFXVolume";
inline constexpr const char* kPlanetNumber = "planetNumber";
inline constexpr const char* kMapSeed = "MapSeed";
inline constexpr const char* kCurNode = "CurNode";
inline constexpr const char* kDefeatedNodes = "defeatedNodes";
inline constexpr const char* kJustWon = "justWon";
inline constexpr const char* kMoonNum = "moonNum";
inline constexpr const char* kMoonCometExists = "moonCometExists";
inline constexpr const char* kRunId = "runID";
inline constexpr const char* kInitialStatsSave = "initialStatsSave";
inline constexpr const char* kCurrentInfoSave = "currentInfoSave";
inline constexpr const char* kCheckpointSaves = "checkpointSaves";
inline constexpr const char* kSkillsSave = "skillsSave";
// The preferences store, which a wipe of the save store leaves alone.
inline constexpr const char* kPlayerSeed = "PlayerSeed";
}  // namespace keys

namespace scenes {
inline constexpr const char* kTitle = "TitleScene";
inline constexpr const char* kMap = "MapScene";
inline constexpr const char* kCombat = "CombatScene";
inline constexpr const char* kTutorial = "TutNew";  // the tutorial battle
}  // namespace scenes

namespace music {
inline constexpr const char* kTitleTheme = "Title Theme";
inline constexpr const char* kMapTheme = "Map Theme";
inline constexpr const char* kBattleTutorial = "Battle Tutorial";
inline constexpr const char* kBattleBoss = "Battle Boss";
inline constexpr const char* kBattleNormal = "Battle Normal";
inline constexpr const char* kVictoryTheme = "Victory Theme";  // generated, not in the audio manager's table
}  // namespace music

namespace sounds {
inline constexpr const char* kMenuSelect = "Menu Select";
inline constexpr const char* kZoom = "Zoom";
inline constexpr const char* kLongShuffle = "Long Shuffle";
inline constexpr const char* kDeath = "Death";
inline constexpr const char* kTakeDamage = "Take Damage";
inline constexpr const char* kCollide = "Collide";
inline constexpr const char* kCardPlace = "Card Place";
inline constexpr const char* kVoidOut = "Void Out";
inline constexpr const char* kMatch = "Match";
inline constexpr const char* kUseSkill = "Use Skill";
inline constexpr const char* kNotEnoughMana = "Not Enough Mana";
inline constexpr const char* kCardSelect = "Card Select";
inline constexpr const char* kCardDeselect = "Card Deselect";
// A refused tap in battle: a lay, a table pick or a skill's target.
inline constexpr const char* kRefuse = "Refuse";
// Generated, not in the audio manager's table.
inline constexpr const char* kCardFlip = "Card Flip";
inline constexpr const char* kLevelUp = "Level Up";
inline constexpr const char* kManaGain = "Mana Gain";
}  // namespace sounds

namespace env {
// A folder of designer data files that stand in for data/'s (GameData::OverlayDir).
inline constexpr const char* kDataOverlay = "EMBERLODE_DATA_OVERLAY";
}  // namespace env

}  // namespace ember
