/*
 * Answers a refused tap with a flash, a sound and a note, and holds the wording of the notes.
 * SignalRefusal treats the three separately: a missing card, sound, note text or note strip drops
 * only its own part. FlashRefused animates the glow, and its two end hooks give the glow back its
 * white.
 */
#include "battle/cards/refusal.h"

#include "battle/cards/card.h"
#include "battle/cards/tweens.h"
#include "battle/seams.h"
#include "core/audio_manager.h"
#include "core/game_names.h"

namespace ember {

namespace {
// Alpha 0 lets the flash start unseen; the fades then move only the alpha.
const eng::Color kRefusalRed = eng::Color::Bytes(255, 60, 45, 0);
}  // namespace

void FlashRefused(Card& card) {
  eng::UIImage* glow = card.CardGlow.get();
  if (!glow) return;
  // The glow serves selections and captures too: it ends as it was, clear.
  eng::tween::Kill(static_cast<const void*>(glow));
  // Set after the kill, since the OnKill hook of an earlier flash paints the glow white.
  glow->color = kRefusalRed;
  auto seq = eng::tween::NewSequence();
  // Each pass rises for 0.14 s and falls for 0.21 s, so the flash takes 0.7 s.
  for (int i = 0; i < 2; ++i) {
    seq.Append(anim::FadeTo(*glow, 1, kRefusalPulse * 0.4f));
    seq.Append(anim::FadeTo(*glow, 0, kRefusalPulse * 0.6f));
  }
  eng::Ref<eng::UIImage> g(glow);
  seq.OnComplete([g] {
    if (eng::UIImage* img = g.get()) img->color = eng::Color(1, 1, 1, 0);
  });
  // A flash cut short loses its red but keeps its current alpha, so whatever takes over the glow
  // can go on from that brightness.
  seq.OnKill([g] {
    if (eng::UIImage* img = g.get()) img->color = eng::Color(1, 1, 1, img->color.a);
  });
  seq.SetTarget(static_cast<const void*>(glow), glow->weak_from_this());
}

void SignalRefusal(Card* card, const std::string& note, const char* sound) {
  if (card) FlashRefused(*card);
  if (sound) PlaySound(sound);
  if (note.empty()) return;
  if (IRefusalNote* strip = FindInterface<IRefusalNote>().get()) strip->Show(note);
}

void SignalRefusal(Card* card, const std::string& note) { SignalRefusal(card, note, sounds::kRefuse); }

namespace refusal_notes {

std::string CanCapture(int handValue) {
  const std::string v = std::to_string(handValue);
  return "Your " + v + " can capture: tap table cards that make " + v;
}

std::string PickAHandCard() { return "Tap a card in your hand first"; }

std::string WaitForTurn() { return "Wait for your turn"; }

std::string TooMuch(const std::vector<int>& picked, int handValue) {
  std::string sum;
  int total = 0;
  for (int v : picked) {
    if (!sum.empty()) sum += " + ";
    sum += std::to_string(v);
    total += v;
  }
  // Picks of 4 and 5 against a 7 read "4 + 5 = 9 is more than your 7"; a single 9 needs no total
  // and reads "9 is more than your 7".
  if (picked.size() > 1) sum += " = " + std::to_string(total);
  return sum + " is more than your " + std::to_string(handValue) + ": tap one to put it back";
}

std::string NotEnoughMana(int cost, int mana) {
  return "Needs " + std::to_string(cost) + " mana, you have " + std::to_string(mana) + ": place a card for +1";
}

std::string SkillRefused(const std::string& skillName) { return skillName + " cannot use that card"; }

}  // namespace refusal_notes

}  // namespace ember
