#include "battle/victory/win_stats_increase.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "battle/cards/tweens.h"
#include "battle/record/player_info.h"
#include "battle/setup/enemy_info.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_deck.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/save_slot.h"
#include "core/saved_values.h"
#include "core/scene_loader.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace ember {

namespace {

// Like Write and Paint below, does nothing when the reference is empty, so a scene may leave parts
// unwired.
void Show(const eng::Ref<eng::GameObject>& go, bool shown) {
  if (eng::GameObject* g = go.get()) g->SetActive(shown);
}

void Write(const eng::Ref<eng::Text>& t, const std::string& text) {
  if (eng::Text* x = t.get()) x->text = text;
}

void Paint(const eng::Ref<eng::Text>& t, eng::Color c) {
  if (eng::Text* x = t.get()) x->color = c;
}

// "before <sprite=0> after": the arrow of the level-up screen.
std::string Change(int before, int after) {
  return std::to_string(before) + " <sprite=0> " + std::to_string(after);
}

// The text field of an object's first child.
eng::Text* FirstChildText(eng::GameObject* go) {
  if (!go || go->transform().childCount() == 0) return nullptr;
  return go->transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
}

// The skill ids this victory grants: the planet's unlockable group after a
// boss, the tutorial group of the node on the first planet, else none.
const std::vector<std::string>* GrantedGroup(const EnemyInfo* carrier, int planet) {
  // A boss's group comes first: on planet 0 it wins over the tutorial group. A boss whose planet
  // has no entry falls through to the test below.
  if (carrier && carrier->isBoss && planet >= 0 && planet < int(SkillDeck::UnlockableSkills.size()))
    return &SkillDeck::UnlockableSkills[size_t(planet)];
  if (planet == 0) {
    const int node = SavedCurNode(0);
    // Only the tutorial planet's first fights have a group; later nodes grant nothing.
    if (node >= 0 && node < int(SkillDeck::TutorialSkills.size())) return &SkillDeck::TutorialSkills[size_t(node)];
  }
  return nullptr;
}

void AppendSavedSkill(const std::string& id) {
  SaveDataGeneric<StringListPtr> slot(keys::kSkillsSave, std::make_shared<StringList>());
  StringListPtr list;
  try {
    list = slot.Value();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[WinStatsIncrease] ") + e.what());
  }
  // A read that threw leaves the list null as well, so a new list is put in the slot to take the
  // id.
  if (!list) {
    list = std::make_shared<StringList>();
    slot.SetValue(list);
  }
  list->push_back(id);
}

}  // namespace

WinStatsIncrease::WinTally& WinStatsIncrease::Tally() { return eng::AppContext::Current().Get<WinTally>(); }

WinStatsIncrease* WinStatsIncrease::instance() { return Tally().screen.get(); }

int WinStatsIncrease::CalcExpReq(int) { return PlayerInfo::CalcExpReq(Tally().level); }

void WinStatsIncrease::ReadRecord() {
  WinTally& t = Tally();
  PlayerInfo* record = PlayerInfo::Instance();
  if (record) record->EnsureLoaded();
  if (t.playerLevel)
    t.level = t.playerLevel->Value();
  else if (record)
    t.level = record->Level();
  if (record) {
    t.totExp = record->currentExp;
    t.expNeeded = record->totalExpToNextLevel;
    t.expThisLevel = record->expThisLevel;
  }
  const EnemyInfo* carrier = EnemyInfo::Instance();
  t.expGained = carrier ? carrier->enemyExp : 0;
}

void WinStatsIncrease::Awake() {
  Tally().screen = this;
  Tally().playerLevel = playerLevel;
  ReadRecord();
  Write(LevelText, std::to_string(Tally().level));
  Write(ExpText, std::to_string(Tally().totExp));
  Write(ExpNeededText, std::to_string(Tally().expNeeded));
  Write(ExpGainedText, "0");
  Show(ProceedButton, false);
  mapManager = FindInterface<IMapVictory>();
}

void WinStatsIncrease::OnDestroy() {
  if (Tally().screen.get() == this || !Tally().screen.get()) Tally().screen.reset();
}

eng::tween::Sequence WinStatsIncrease::GainExp() {
  WinStatsIncrease* screen = instance();
  if (screen) screen->newSkills.clear();
  const int planet = SavedPlanet();
  // The record may have been restored from the save after the screen was
  // made (a battle that is the app's first scene); count from what it holds now.
  ReadRecord();
  PlayerInfo* record = PlayerInfo::Instance();
  if (!record) eng::Log::Error("[WinStatsIncrease] No player record; the experience goes nowhere");

  if (const auto* group = GrantedGroup(EnemyInfo::Instance(), planet))
    for (const std::string& id : *group) {
      std::string error;
      if (auto skill = LoadSkill(id, &error)) {
        if (screen) screen->newSkills.push_back(std::move(skill));
      } else {
        eng::Log::Error("[WinStatsIncrease] The won skill \"" + id + "\" has no asset: " + error);
      }
      AppendSavedSkill(id);
    }

  if (record) {
    Tally().startAtk = record->attackStat;
    Tally().startDef = record->defenseStat;
    Tally().startHealth = record->totalHealth;
  }
  Tally().startLevel = Tally().level;
  Tally().expCounted = 0;
  // The reward is part of the victory: the record holds all of it now, so a
  // game closed anywhere on the end screens keeps it. The count only shows it.
  if (record) ApplyExperience(*record, Tally().expGained);
  if (screen)
    if (eng::UIImage* fill = screen->EXPBarFill.get()) fill->fillAmount = BarFraction();

  auto seq = eng::tween::NewSequence();
  seq.AppendInterval(kCountPause);
  seq.AppendCallback([] { SetEXPBar(); });
  if (record && Tally().expGained >= 1) {
    const float step = STAT_TWEEN_TIME / float(Tally().expGained);
    for (int i = 0; i < Tally().expGained; ++i) {
      seq.AppendCallback([] { SetStats(); });
      seq.AppendInterval(step);
    }
  }
  seq.AppendInterval(kCountPause);
  seq.AppendCallback([] { FinishExpGain(); });
  return seq;
}

void WinStatsIncrease::ApplyExperience(PlayerInfo& record, int points) {
  WinStatsIncrease* screen = instance();
  int lvl = Tally().level, needed = Tally().expNeeded, thisLevel = Tally().expThisLevel, total = Tally().totExp;
  for (int i = 0; i < points; ++i) {
    --needed;
    ++thisLevel;
    ++total;
    // A requirement already spent (a damaged save) levels up at once rather than never.
    if (needed > 0) continue;
    ++lvl;
    thisLevel = 0;
    record.LevelUp();
    needed = PlayerInfo::CalcExpReq(lvl);
    if (!screen) continue;
    screen->levelUp = true;
    ParamMap& p = screen->parameters;
    p.Clear();
    p.Add("Player level", int32_t(lvl));
    const EnemyInfo* carrier = EnemyInfo::Instance();
    p.Add("Enemy level", int32_t(carrier ? carrier->enemyLevel : 0));
    if (IMapVictory* map = screen->mapManager.get()) p.Add("Did the player just win?", map->PlayerVictory());
    p.Add("Planet number", int32_t(carrier ? carrier->zoneNum : 0));
    if (AnalyticsEvent* e = screen->levelUpEvent) {
      try {
        e->Invoke(p);
      } catch (const std::exception& ex) {
        eng::Log::Error("[WinStatsIncrease] The level-up report was not sent: " + std::string(ex.what()));
      }
    }
  }
  record.currentExp = total;
  record.expThisLevel = thisLevel;
  record.totalExpToNextLevel = needed;
}

float WinStatsIncrease::BarFraction() {
  const float span = float(Tally().expThisLevel + Tally().expNeeded);
  return span > 0 ? std::clamp(float(Tally().expThisLevel) / span, 0.0f, 1.0f) : 1.0f;
}

void WinStatsIncrease::SetEXPBar() {
  WinStatsIncrease* screen = instance();
  eng::UIImage* fill = screen ? screen->EXPBarFill.get() : nullptr;
  if (!fill) return;
  // The bar follows the count point by point, so it never says more than the
  // numbers beside it: a level-up empties it for the next level.
  const int points = std::max(1, Tally().expCounted + Tally().expGained);
  screen->barSequence_.Kill();
  screen->barSequence_ = eng::tween::NewSequence();
  screen->barSequence_.Append(anim::FillTo(*fill, BarFraction(), STAT_TWEEN_TIME / float(points)));
  screen->barSequence_.Play();
}

void WinStatsIncrease::SetStats() {
  WinTally& t = Tally();
  WinStatsIncrease* screen = instance();
  --t.expGained;
  ++t.expCounted;
  --t.expNeeded;
  ++t.expThisLevel;
  // The record already holds the outcome; this is the count that shows it.
  if (t.expNeeded <= 0) {
    ++t.level;
    t.expThisLevel = 0;
    t.expNeeded = CalcExpReq(t.level);
    if (screen) {
      Write(screen->LevelText, std::to_string(t.level));
      Paint(screen->LevelText, gold);
      screen->barSequence_.Kill();
      if (eng::UIImage* fill = screen->EXPBarFill.get()) fill->fillAmount = 0;
    }
  }
  ++t.totExp;
  if (screen) {
    Write(screen->ExpNeededText, std::to_string(t.expNeeded));
    Write(screen->ExpText, std::to_string(t.totExp));
    Write(screen->ExpGainedText, std::to_string(t.expCounted));
  }
  SetEXPBar();
}

void WinStatsIncrease::FinishExpGain() {
  if (WinStatsIncrease* screen = instance()) Show(screen->ProceedButton, true);
}

void WinStatsIncrease::ShowLevelUpStats() {
  const PlayerInfo* record = PlayerInfo::Instance();
  const int lvl = record ? record->Level() : Tally().level;
  const int atk = record ? record->attackStat : Tally().startAtk;
  const int def = record ? record->defenseStat : Tally().startDef;
  const int health = record ? record->totalHealth : Tally().startHealth;
  // The rows of the count, so nothing moves: every value before and after,
  // in gold where it changed.
  Write(StatNamesText, kLevelUpNames);
  if (eng::Text* title = VictoryBlock ? VictoryBlock->GetComponent<eng::Text>() : nullptr) title->text = "LEVEL UP!";
  const std::pair<const eng::Ref<eng::Text>*, std::pair<int, int>> rows[] = {
      {&LevelText, {Tally().startLevel, lvl}},
      {&ExpText, {Tally().startAtk, atk}},
      {&ExpNeededText, {Tally().startDef, def}},
      {&ExpGainedText, {Tally().startHealth, health}},
  };
  for (const auto& [text, change] : rows) {
    Write(*text, Change(change.first, change.second));
    Paint(*text, change.first == change.second ? eng::Color::White() : gold);
  }
  levelUp = false;
}

void WinStatsIncrease::ShowSkill(const Skill& skill) {
  Show(VictoryBlock, false);
  Show(StatBlocks, false);
  Show(EXPBar, false);
  Show(SkillBox, true);
  if (eng::UIImage* art = SkillArt.get()) art->sprite = skill.Artwork;
  // The heading is the panel's own; its first child holds the description only.
  if (eng::Text* t = FirstChildText(SkillBox.get())) t->text = skill.Description;
  if (eng::Text* t = FirstChildText(SkillArt.get() ? &SkillArt->gameObject() : nullptr))
    t->text = std::to_string(skill.ManaCost);
}

void WinStatsIncrease::LeaveBattle() {
  for (const auto* overlay : {&WinOverlay, &LoseOverlay})
    if (eng::GameObject* go = overlay->get()) {
      if (auto* group = go->GetComponent<eng::UIGroup>()) group->Show(false);
      go->SetActive(false);
    }
  PlayMusic(music::kMapTheme);
  SceneLoader::LoadScene(scenes::kMap);
}

// One step per click: after a level-up with two new skills, four clicks show the stats, the first
// skill, the second skill and then the map.
void WinStatsIncrease::OnClick() {
  if (levelUp) {
    ShowLevelUpStats();
  } else if (!newSkills.empty()) {
    // Holds its own share of the skill, which would otherwise lose the queue's share in the erase
    // before being shown.
    std::shared_ptr<Skill> skill = newSkills.front();
    newSkills.erase(newSkills.begin());
    if (skill) ShowSkill(*skill);
  } else {
    LeaveBattle();
  }
}

}  // namespace ember
