/*
 * Holds what the skills share: loading a private copy of an asset, the polled activation and the
 * search for a good target. LoadSkill clones the asset, Initialize ties the copy to its card and
 * zones, and TryActivate then turns the selection into indices, has the subclass judge them,
 * refuses the cards named and builds the effect. Refuse and Live work together through refused_,
 * so that polling in every frame does not refuse the same card twice. Bots use the same Judge
 * through SuggestTargets, which scores the Candidates and turns to FallbackSuggestion when no
 * score is known.
 */
#include "battle/skills/skill.h"

#include <algorithm>

#include "battle/cards/deck.h"
#include "battle/cards/refusal.h"
#include "battle/cards/tweens.h"
#include "battle/skills/skill_card.h"
#include "battle/zones/number_card_zone.h"
#include "core/art_paths.h"
#include "engine/engine.h"
#include "engine/resources.h"

namespace ember {

namespace {

using art::kSkillsFolder;

// The card's index in `cards`, or -1.
int IndexOf(const std::vector<NumberCard*>& cards, const NumberCard* card) {
  auto it = std::find(cards.begin(), cards.end(), card);
  return it == cards.end() ? -1 : int(it - cards.begin());
}

// An index of -1 means no target and gives null, which BuildEffect then receives for that zone.
NumberCard* At(const std::vector<NumberCard*>& cards, int i) {
  return i >= 0 && size_t(i) < cards.size() ? cards[size_t(i)] : nullptr;
}

}  // namespace

// ---- assets

void RegisterSkillAsset(eng::Resources& res, const std::string& id, std::shared_ptr<Skill> skill) {
  // Stored as the base class, so a lookup as Skill reads the right object.
  res.AddAsset(kSkillsFolder + id, std::static_pointer_cast<void>(std::move(skill)));
}

std::shared_ptr<Skill> FindSkillAsset(const std::string& id) {
  return eng::Resources::Get().LoadAsset<Skill>(kSkillsFolder + id);
}

std::shared_ptr<Skill> LoadSkill(const std::string& id, std::string* error) {
  std::shared_ptr<Skill> asset = FindSkillAsset(id);
  if (!asset) {
    if (error) *error = "no skill asset at \"" + kSkillsFolder + id + "\"";
    return nullptr;
  }
  return asset->Clone();
}

// ---- life

SkillCard* Skill::Card() const { return skillCard.get(); }
TableZone* Skill::Table() const { return tableZone.get(); }
PlayerZone* Skill::Hand() const { return playerZone.get(); }

void Skill::Initialize(SkillCard& card) {
  skillCard = &card;
  // LookUpZones fills only empty references, so the old ones must go first or the skill would keep
  // the zones it had before.
  tableZone.reset();
  playerZone.reset();
  LookUpZones();
}

void Skill::LookUpZones() {
  if (!eng::Engine::Exists()) return;
  if (!tableZone) tableZone = eng::FindObjectOfType<TableZone>();
  if (!playerZone) playerZone = eng::FindObjectOfType<PlayerZone>();
}

// ---- the shared frame

BattleView Skill::CurrentView() const { return ReadBattleView(playerZone.get(), tableZone.get(), nullptr, nullptr); }

std::vector<NumberCard*> Skill::Live(NumberCardZone* zone) {
  if (!zone) return {};
  const int now = eng::Time::frameCount();
  // A refused card stays listed until its zone's next per-frame step, which
  // comes at the latest in the frame after the refusal.
  std::erase_if(refused_, [&](const Refused& r) {
    NumberCard* c = r.card.get();
    // A card refused in frame 10 is left out in frames 10 and 11 at most and counts again from 12.
    if (!c || now - r.frame > 1) return true;
    // refused_ mixes table and hand cards, so the card's own zone is asked, not the argument. Once
    // the deselection has landed the entry goes, and the card can be selected again.
    NumberCardZone* z = c->Zone.get();
    return !z || !z->IsInSelected(c);
  });
  std::vector<NumberCard*> out;
  for (NumberCard* c : zone->SelectedList()) {
    bool pending = false;
    for (const Refused& r : refused_)
      if (r.card.get() == c) pending = true;
    if (!pending) out.push_back(c);
  }
  return out;
}

void Skill::Refuse(NumberCardZone& zone, NumberCard* card) {
  if (!card) return;
  FlashRefused(*card);
  zone.DeselectCard(card);
  // Without this entry the next poll could still find the card selected and refuse it a second
  // time.
  refused_.push_back({eng::Ref<NumberCard>(card), eng::Time::frameCount()});
}

eng::tween::Sequence Skill::TryActivate() {
  LookUpZones();
  TableZone* table = tableZone.get();
  PlayerZone* hand = playerZone.get();
  // The indices in the selection, the judgement and the targets all point into these two lists, so
  // CurrentView must list the cards in the same order.
  const std::vector<NumberCard*> tableCards = table ? table->CardList() : std::vector<NumberCard*>{};
  const std::vector<NumberCard*> handCards = hand ? hand->CardList() : std::vector<NumberCard*>{};

  const BattleView view = CurrentView();
  SkillTargets selection;
  for (NumberCard* c : Live(table))
    if (int i = IndexOf(tableCards, c); i >= 0) selection.table.push_back(i);
  for (NumberCard* c : Live(hand))
    if (int i = IndexOf(handCards, c); i >= 0) selection.hand.push_back(i);

  SkillJudgement j = Judge(view, selection);
  // A complete selection becomes a refusal: the targets move to the deselect lists and no effect
  // is built.
  if (j.effect && !Ready()) {
    j.effect = false;
    if (j.tableTarget >= 0) j.deselectTable.push_back(j.tableTarget);
    if (j.handTarget >= 0) j.deselectHand.push_back(j.handTarget);
  }
  if (table)
    for (int i : j.deselectTable) Refuse(*table, At(tableCards, i));
  if (hand)
    for (int i : j.deselectHand) Refuse(*hand, At(handCards, i));
  if (j.Refused()) ShowInvalid();
  // Refusal and effect can come together: a transfer with a table card also selected refuses that
  // card and still goes on.
  if (!j.effect) return {};
  return BuildEffect(At(tableCards, j.tableTarget), At(handCards, j.handTarget));
}

void Skill::ShowInvalid() {
  // Two refusals in one frame (both zones at once) show as one.
  const int now = eng::Engine::Exists() ? eng::Time::frameCount() : 0;
  if (now == lastInvalidFrame_) return;
  lastInvalidFrame_ = now;
  ++refusalsShown_;
  SkillCard* card = skillCard.get();
  if (!card) return;
  eng::Transform& t = card->transform();
  auto seq = eng::tween::NewSequence();
  if (eng::UIImage* img = card->Image()) {
    seq.Append(anim::ColorTo(*img, eng::Color::Red(), 0.15f));
    seq.Append(anim::ColorTo(*img, eng::Color::White(), 0.15f));
  }
  // Straightens the card first, so a swing that cuts into an earlier one does not start from a
  // tilt.
  seq.Insert(0, anim::LocalRotate(t, {0, 0, 0}, 0));
  seq.Insert(0, anim::PunchLocalRotation(t, {0, 0, 45}, 0.3f, 20, 1));
  seq.SetTarget(static_cast<const void*>(card), card->weak_from_this());
  SignalRefusal(card, refusal_notes::SkillRefused(Name));
}

// ---- effect helpers

eng::tween::Tween Skill::Glow(NumberCard& card, float alpha, float duration) {
  if (eng::UIImage* glow = card.CardGlow.get()) return anim::FadeTo(*glow, alpha, duration);
  return {};
}

void Skill::InsertGlow(eng::tween::Sequence& seq, float time, NumberCard& card, float alpha) {
  // A card without a glow image yields an empty tween, which is left out.
  if (eng::tween::Tween t = Glow(card, alpha, kHalfEffect)) seq.Insert(time, t);
}

eng::tween::Sequence Skill::UsualForm(const std::vector<NumberCard*>& targets, std::function<void()> change) {
  auto seq = eng::tween::NewSequence();
  for (NumberCard* c : targets) InsertGlow(seq, 0, *c, 1);
  // The change runs 0.4 s into the sequence, not now, so whatever it captures must still be valid
  // then.
  seq.InsertCallback(kHalfEffect, std::move(change));
  for (NumberCard* c : targets) InsertGlow(seq, kHalfEffect, *c, 0);
  eng::Ref<TableZone> table(tableZone);
  eng::Ref<PlayerZone> hand(playerZone);
  seq.InsertCallback(EFFECT_DURATION, [table, hand] {
    if (TableZone* t = table.get()) t->DeselectAll();
    if (PlayerZone* h = hand.get()) h->DeselectAll();
  });
  return seq;
}

eng::SpritePtr Skill::FaceFor(int value) {
  const std::vector<eng::SpritePtr>& faces =
      Deck::CardFaces().empty() ? eng::Resources::Get().LoadAllSprites(art::kNumberCardSprites) : Deck::CardFaces();
  // Value 1 is faces[0] and 10 is faces[9]; 0 or a value past the last face gives null.
  return value >= 1 && size_t(value) <= faces.size() ? faces[size_t(value - 1)] : nullptr;
}

void Skill::SetValueAndFace(NumberCard& card, int value) {
  card.SetCardValue(value);
  // Without a face for the value the old picture stays, though the number has changed.
  if (eng::SpritePtr face = FaceFor(value)) card.CardFace = face;
  // A card showing its back keeps it: its face shows when it turns.
  eng::UIImage* img = card.Image();
  if (!img || img->sprite != card.CardBack) card.SpriteFlip(card.CardFace);
}

// ---- bots

std::vector<SkillTargets> Skill::Candidates(const BattleView& view) const {
  std::vector<SkillTargets> out;
  auto keep = [&](SkillTargets t) {
    const SkillJudgement j = Judge(view, t);
    if (j.effect && !j.Refused()) out.push_back(std::move(t));
  };
  for (int i = 0; i < int(view.table.size()); ++i) keep({{i}, {}});
  for (int i = 0; i < int(view.hand.size()); ++i) keep({{}, {i}});
  return out;
}

std::optional<double> Skill::ExpectedScore(const BattleView&, const SkillTargets&) const { return std::nullopt; }

std::optional<SkillTargets> Skill::FallbackSuggestion(const BattleView&, const std::vector<SkillTargets>&) const {
  return std::nullopt;
}

std::optional<SkillTargets> Skill::SuggestTargets(const BattleView& view) const {
  const std::vector<SkillTargets> accepted = Candidates(view);
  if (accepted.empty()) return std::nullopt;
  // Starting from the present score means that only a gain is suggested. With 2 now and candidates
  // worth 2, 3 and 3, the first 3 wins, as the second does not beat it by more than 1e-9.
  double bestScore = CaptureScore(view);
  std::optional<SkillTargets> best;
  bool foreseen = false;
  for (const SkillTargets& t : accepted) {
    const std::optional<double> s = ExpectedScore(view, t);
    if (!s) continue;
    foreseen = true;
    if (*s > bestScore + 1e-9) {
      bestScore = *s;
      best = t;
    }
  }
  // Known scores without a gain suggest nothing; the fallback is for the case where no candidate
  // could be scored.
  if (foreseen) return best;
  return FallbackSuggestion(view, accepted);
}

}  // namespace ember
