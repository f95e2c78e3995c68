/*
 * Turns the saved skill ids into a draw pile and moves each skill from deck to inPlay to discard
 * and back. Awake must run before the first Draw, since it loads the pile; Draw takes from the
 * back of deck and refills it from discard through the virtual Shuffle. Discard expects a skill
 * that Draw has put in play. The skills are shared pointers, so the same object travels through
 * the piles and sits on its card.
 */
#include "battle/skills/skill_deck.h"

#include <algorithm>

#include "battle/cards/packaged_template.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_card.h"
#include "battle/skills/skill_card_template.h"
#include "battle/skills/skill_ids.h"
#include "battle/skills/skill_zone.h"
#include "core/game_data.h"
#include "core/game_names.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace ember {

// Raise +1 and Lower -1 are starting skills (the tutorial battle teaches
// with them), so no victory grants them again.
const SkillDeck::IdGroups SkillDeck::TutorialSkills = {
    {skill_ids::kPlus1Or2Modifier},
    {skill_ids::kMinus2Modifier},
};

const SkillDeck::IdGroups SkillDeck::UnlockableSkills = {
    {skill_ids::kPlus2Modifier, skill_ids::kMinus1Or2Modifier, skill_ids::kChaos},
    {skill_ids::kHandTableSwap},
    {skill_ids::kHealthSap},
    {skill_ids::kPlus3Modifier},
    {skill_ids::kTransfer},
    {skill_ids::kSplit},
    {skill_ids::kHealthDrain},
    {skill_ids::kMinus3Modifier},
    {skill_ids::kDelete},
};

namespace {

const PackagedTemplate cardPrefab{"SkillCard", SkillCardTemplate};

}  // namespace

const eng::Template& SkillDeck::SkillCardPrefab() { return cardPrefab.Get(); }

StringListPtr SkillDeck::ReadSavedIds() {
  skillsSave.emplace(keys::kSkillsSave, std::make_shared<StringList>());
  StringListPtr list;
  try {
    list = skillsSave->ValueOrThrow();
  } catch (const SaveConversionError& e) {
    // Keep whatever is stored for a later version to read; play this battle
    // with the starting skills.
    eng::Log::Error(std::string("[SkillDeck] the saved skills cannot be read: ") + e.what() +
                    "; this battle uses the starting skills and the save is left as it is");
    // With no save slot, Awake skips its SetValue, and the unreadable data stays as stored. The
    // empty list returned here makes Awake fall back on Skills.
    skillsSave.reset();
    return std::make_shared<StringList>();
  }
  if (!list) {
    list = std::make_shared<StringList>();
    skillsSave->SetValue(list);
  }
  return list;
}

void SkillDeck::Awake() {
  savedIds_ = ReadSavedIds();
  if (savedIds_->empty()) {
    for (const std::string& id : Skills) savedIds_->push_back(id);
    if (skillsSave) skillsSave->SetValue(savedIds_);
  }
  SkillCardPrefab();
  // An id that fails to load is left out of this battle's deck but stays in savedIds_, so the save
  // does not lose it.
  for (const std::string& id : *savedIds_) {
    std::string error;
    if (std::shared_ptr<Skill> skill = LoadSkill(id, &error))
      deck.push_back(std::move(skill));
    else
      // The id comes from the save: never raw to the terminal.
      eng::Log::Error("FAILED TO INSTANTIATE SKILL: \"" + data::Printable(id) + "\"\nERROR: \"" +
                      data::Printable(error) + "\"");
  }
  if (eng::GameObject* box = SkillTextBox.get()) box->SetActive(false);
  eng::Random::InitState(eng::SeededTicks());
  Shuffle();
  if (SkillCardZone* zone = SkillZone.get()) zone->SetOwnerDeck(this);
}

void SkillDeck::Shuffle() {
  deck.insert(deck.end(), discard.begin(), discard.end());
  discard.clear();
  // Each pass settles the last open place: with 4 skills, index 3 swaps with one of 0 to 3, then
  // index 2 with one of 0 to 2, then index 1 with 0 or 1. This relies on Range staying below n, as
  // j is used as an index.
  for (int n = int(deck.size()); n >= 2; --n) {
    const int j = eng::Random::Range(0, n);
    std::swap(deck[size_t(n - 1)], deck[size_t(j)]);
  }
}

void SkillDeck::Draw() {
  if (deck.empty()) Shuffle();
  // Still empty after the refill means that no skill is waiting in the discard either; those in
  // play are not taken back.
  if (deck.empty()) return;
  SkillCardZone* zone = SkillZone.get();
  if (!zone) {
    eng::Log::Error("[SkillDeck] no skill zone to deal into on " + gameObject().name());
    return;
  }
  std::shared_ptr<Skill> top = deck.back();
  eng::GameObject* go =
      eng::Engine::Get().Instantiate(SkillCardPrefab(), zone->transform().position(), eng::Quat(), nullptr);
  SkillCard* card = go ? go->GetComponent<SkillCard>() : nullptr;
  if (!card) {
    // The skill stays on the deck: a broken template must not eat it.
    eng::Log::Error("[SkillDeck] the skill card template made no skill card");
    if (go) eng::Destroy(go);
    return;
  }
  card->skillTextBox = SkillTextBox;
  card->skillText = SkillText;
  go->transform().SetSizeDelta({0, 0});
  card->SetSkill(top);
  zone->SetOwnerDeck(this);
  zone->AddCard(card);
  inPlay.push_back(top);
  deck.pop_back();
}

void SkillDeck::Discard(const std::shared_ptr<Skill>& skill) {
  if (!skill) return;
  // The exact object is looked for first, so that with two copies of one id in play the right one
  // leaves. Only then does a matching id count, and the object moved is the one in play, not the
  // argument.
  auto it = std::find(inPlay.begin(), inPlay.end(), skill);
  if (it == inPlay.end())
    it = std::find_if(inPlay.begin(), inPlay.end(),
                      [&](const std::shared_ptr<Skill>& s) { return s && s->id == skill->id; });
  // A skill that is not in play is ignored, so discarding it twice cannot put it in the pile
  // twice.
  if (it == inPlay.end()) return;
  discard.push_back(*it);
  inPlay.erase(it);
}

// A refill keeps the order of use, and the last skill used is dealt first: used as C, B, A, they
// come back as A, B, C.
void TutorialSkillDeck::Shuffle() {
  deck.insert(deck.end(), discard.begin(), discard.end());
  discard.clear();
}

}  // namespace ember
