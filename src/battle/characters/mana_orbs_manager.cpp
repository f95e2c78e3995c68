/*
 * Builds a mana row from a template and keeps its fills and overflow number in step with the
 * current mana. Initialize has to run first: it creates the orbs full, then passes the shortfall
 * through ChangeMana, the same path that later spending and gaining take. ChangeMana clamps the
 * new total, touches the drawn orbs between the old and the new total, then stores the total and
 * refreshes the number. The index in manaOrbs carries meaning: orb i stands for mana point i + 1.
 */
#include "battle/characters/mana_orbs_manager.h"

#include <algorithm>
#include <charconv>

#include "battle/cards/tweens.h"
#include "core/art_paths.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace ember {

namespace {

// Floats as the log prints them: "3", "2.5".
std::string FloatText(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the string ends at r.ptr.
  return std::string(buf, r.ptr);
}

// The orb's fill image: the first filled image of the orb, else its picture.
eng::UIImage* FillImageOf(eng::GameObject* orb) {
  // A filled image wins over a plain one found earlier, because the fill amount is what shows the
  // orb's state.
  for (auto* img : orb->GetComponentsInChildren<eng::UIImage>(true))
    if (img->type == eng::ImageType::Filled) return img;
  return orb->GetComponentInChildren<eng::UIImage>(true);
}

eng::GameObject* PlainOrb(eng::Transform* parent) {
  eng::GameObject* go = eng::GameObject::CreateUI("ManaOrb", parent);
  go->transform().SetSizeDelta({90, 90});
  auto* img = go->AddComponent<eng::UIImage>();
  img->sprite = eng::Resources::Get().LoadSprite(art::kManaOrb);
  img->type = eng::ImageType::Filled;
  img->fillMethod = eng::FillMethod::Vertical;
  img->raycastTarget = false;
  return go;
}

}  // namespace

void ManaOrbsManager::Initialize(int maxMana, float currentMana) {
  if (initialized) return;
  initialized = true;
  eng::Log::Info("mana initialize - maxMana: " + std::to_string(maxMana) + ", currentMana: " + FloatText(currentMana));
  MaxMana = maxMana;
  CurrentMana = float(maxMana);
  const eng::Template tmpl = ManaOrbTemplate ? ManaOrbTemplate : eng::Template(PlainOrb);
  // Past the row's room the last orbs' place goes to the number.
  constexpr int kOrbsTheNumberTakes = 3;
  const int room = std::max(maxDrawnOrbs, 0);
  // With room for 12, a maximum of 12 draws 12 orbs, while 13 draws 12 - 3 = 9 and leaves 4 to the
  // number.
  const int drawn = maxMana > room ? std::max(room - kOrbsTheNumberTakes, 0) : std::max(maxMana, 0);
  for (int i = 0; i < drawn; ++i) {
    eng::GameObject* orb = eng::Engine::Get().Instantiate(tmpl, &transform());
    eng::UIImage* img = orb ? FillImageOf(orb) : nullptr;
    if (!img) {
      eng::Log::Error("ManaOrbsManager: the orb template has no image");
      continue;
    }
    img->fillAmount = 1;
    manaOrbs.emplace_back(img);
  }
  eng::Log::Info(std::to_string(manaOrbs.size()));
  if (maxMana > drawn) {
    eng::GameObject* label = eng::GameObject::CreateUI("ManaRest", &transform());
    label->transform().SetAnchors({1, 0.5f}, {1, 0.5f});
    label->transform().SetPivot({1, 0.5f});
    label->transform().SetSizeDelta({150, 60});
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = 24;
    text->alignment = eng::TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    restLabel_ = eng::Ref<eng::Text>(text);
  }
  // The row starts full, so only the missing mana is taken off: 5 of 20 gives a delta of -15,
  // which empties drawn orbs 8 down to 5.
  ChangeMana(int(currentMana) - MaxMana, false);
  // ChangeMana returns early on a zero delta, so a row that starts full gets its number here.
  ShowRest();
}

std::string ManaOrbsManager::RestText() const {
  const int drawn = int(manaOrbs.size());
  if (MaxMana <= drawn) return {};
  // The drawn orbs count as filled first: with 9 drawn of 20, mana 12 reads "+3/11" and mana 5
  // reads "+0/11".
  const int current = std::max(int(CurrentMana) - drawn, 0);
  return std::string("+").append(std::to_string(current)).append("/").append(std::to_string(MaxMana - drawn));
}

void ManaOrbsManager::ShowRest() {
  if (eng::Text* text = restLabel_.get()) text->text = RestText();
}

void ManaOrbsManager::ChangeMana(int deltaMana, bool showTween) {
  eng::Log::Info("deltaMana: " + std::to_string(deltaMana));
  if (deltaMana == 0) return;
  // Only the drawn orbs animate; the loops below never pass the row's end.
  const float end = std::clamp(CurrentMana + float(deltaMana), 0.0f, float(MaxMana));
  manaSequence = eng::tween::NewSequence();
  const float d = showTween ? 0.4f : 0.0f;
  const float h = d * 0.5f;
  // Neighbouring orbs overlap: at 0.4 s each, three of them start at 0, 0.24 and 0.48 s, and the
  // last ends at 0.88 s.
  const float stagger = d * 0.6f;
  float t = 0;
  const float fill = deltaMana < 0 ? 0.0f : 1.0f;
  auto animate = [&](int i) {
    if (i < 0 || size_t(i) >= manaOrbs.size()) return;
    eng::UIImage* img = manaOrbs[size_t(i)].get();
    if (!img) return;
    if (d <= 0) {
      // No animation asked: the orb changes at once.
      img->fillAmount = fill;
      return;
    }
    eng::Transform& tr = img->transform();
    manaSequence.Insert(t, anim::FillTo(*img, fill, d).SetEase(eng::tween::Ease::InOutSine));
    manaSequence.Insert(t, anim::Scale(tr, {1.2f, 1.2f, 1.2f}, h).SetEase(eng::tween::Ease::OutQuad));
    manaSequence.Insert(t + h, anim::Scale(tr, {1, 1, 1}, h).SetEase(eng::tween::Ease::InQuad));
    t += stagger;
  };
  if (deltaMana < 0) {
    // Spending runs backwards from the last full drawn orb: going from 5 to 3 empties indexes 4
    // and 3.
    for (int i = std::min(int(CurrentMana), int(manaOrbs.size())) - 1; float(i) >= end; --i) animate(i);
  } else {
    for (int i = int(CurrentMana); float(i) < end && size_t(i) < manaOrbs.size(); ++i) animate(i);
  }
  // The total is stored while the tweens may still be running, so the next change counts from the
  // final value.
  CurrentMana = end;
  ShowRest();
}

}  // namespace ember
