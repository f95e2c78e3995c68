#include "battle/victory/victory_screen.h"

#include "battle/victory/win_stats_increase.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"

namespace ember {

namespace {

constexpr float kFont = 56;
// One text line of kFont, as the renderer spaces them.
constexpr float kLine = kFont * 1.17f;
constexpr float kColumnTop = 3 * kLine;
// Six lines of the longest description fit the description's box.
constexpr float kSkillFont = 48;
const eng::Color kPale = eng::Color::Bytes(205, 210, 235);

using eng::build::Picture;
using eng::build::Rect;

eng::Text* Words(eng::Transform& t, const std::string& text, float size, eng::TextAnchor align,
                 eng::Color c = eng::Color::White()) {
  auto* label = t.gameObject().AddComponent<eng::Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = align;
  label->color = c;
  return label;
}

// A number of the count's column on text line `line` of the labels.
eng::Text* Number(const std::string& name, eng::Transform* column, int line, const eng::SpritePtr& arrow) {
  eng::Transform* t = Rect(name, column, {250, kColumnTop - (float(line) + 0.5f) * kLine}, {420, kLine});
  eng::Text* text = Words(*t, "0", kFont, eng::TextAnchor::MiddleLeft);
  text->bold = true;
  text->wrap = false;
  if (arrow) text->inlineSprites = {arrow};
  return text;
}

}  // namespace

VictoryScreen BuildVictoryScreen(const VictoryScreenOptions& o) {
  VictoryScreen out;
  eng::GameObject* overlay = o.winOverlay;
  if (!overlay) return out;
  eng::Transform* root = &overlay->transform();
  if (o.overlayLabel) o.overlayLabel->SetActive(false);
  // Over whatever the scene added to the battle after its wiring (the skill
  // switch, labels); the defeat overlay too.
  root->SetAsLastSibling();
  if (o.loseOverlay) o.loseOverlay->transform().SetAsLastSibling();
  const auto& res = eng::Resources::Get();
  const eng::SpritePtr arrow = res.LoadSprite(o.arrowSprite);

  eng::Transform* panel = Rect("VictoryPanel", root, {0, 60}, {940, 1500});
  out.panel = panel;
  eng::UIImage* panelImage = Picture(*panel, o.panelSprite, eng::Color(1, 1, 1, 0.92f));
  panelImage->type = eng::ImageType::Sliced;

  eng::Transform* heading = Rect("VictoryBlock", panel, {0, 560}, {860, 200});
  Words(*heading, "VICTORY!", 130, eng::TextAnchor::MiddleCenter, WinStatsIncrease::gold)->bold = true;

  // Labels on lines 0, 1, 2 and 4: the level-up screen's "ATTACK", "DEFENSE"
  // and "MAX HP" (lines 0, 2 and 4) then sit beside the level, needed and
  // gained numbers, with the emptied total on line 1.
  eng::Transform* stats = Rect("StatBlocks", panel, {0, 130}, {800, 6 * kLine});
  eng::Transform* names = Rect("StatNamesText", stats, {-230, 0}, {440, 6 * kLine});
  eng::Text* namesText = Words(*names, "LEVEL\nTOTAL EXP\nTO NEXT LEVEL\n\nGAINED", kFont * 0.8f,
                               eng::TextAnchor::UpperRight, kPale);
  namesText->lineSpacing = 1.25f;
  namesText->wrap = false;

  eng::Transform* bar = Rect("EXPBar", panel, {0, -200}, {780, 64});
  eng::UIImage* frame = Picture(*bar, o.barFrameSprite);
  frame->type = eng::ImageType::Sliced;
  eng::Transform* fillRect = Rect("EXPBarFill", bar, {0, 0}, {-16, -16});
  fillRect->SetAnchors({0, 0}, {1, 1});
  eng::UIImage* fill = Picture(*fillRect, o.barFillSprite);
  fill->type = eng::ImageType::Filled;
  fill->fillMethod = eng::FillMethod::Horizontal;
  fill->fillAmount = 0;

  // The new-skill panel: its description first (the screen writes it), then
  // its heading where the victory's stands, then the artwork with its cost.
  // The description hangs from a fixed top, so a longer one does not move
  // anything from one skill's screen to the next.
  eng::Transform* skillBox = Rect("SkillBox", panel, {0, 80}, {860, 1100});
  eng::Transform* skillText = Rect("SkillBoxText", skillBox, {0, 225}, {820, 340});
  Words(*skillText, "", kSkillFont, eng::TextAnchor::UpperCenter);
  eng::Transform* skillHeading = Rect("SkillBoxHeading", skillBox, {0, 480}, {860, 200});
  Words(*skillHeading, "NEW SKILL!", 130, eng::TextAnchor::MiddleCenter, WinStatsIncrease::gold)->bold = true;
  eng::Transform* art = Rect("SkillArt", skillBox, {0, -210}, {360, 360 / 0.688f});
  eng::UIImage* artImage = Picture(*art, "");
  artImage->preserveAspect = true;
  // The cost sits in the artwork's gem at the top left.
  eng::Transform* cost = Rect("SkillArtMana", art, {-360 * 0.33f, (360 / 0.688f) * 0.385f}, {90, 90});
  Words(*cost, "0", 60, eng::TextAnchor::MiddleCenter)->bold = true;
  skillBox->gameObject().SetActive(false);

  eng::Transform* proceed = Rect("ProceedButton", panel, {0, -620}, {520, 140});
  eng::UIImage* buttonImage = Picture(*proceed, o.buttonSprite);
  buttonImage->type = eng::ImageType::Sliced;
  buttonImage->raycastTarget = true;
  eng::Transform* proceedLabel = Rect("ProceedButtonLabel", proceed, {0, 0}, {0, 0});
  proceedLabel->Stretch();
  Words(*proceedLabel, "CONTINUE", 60, eng::TextAnchor::MiddleCenter)->bold = true;
  auto* button = proceed->gameObject().AddComponent<eng::Button>();

  auto* screen = overlay->AddComponent<WinStatsIncrease>();
  screen->WinOverlay = overlay;
  screen->LoseOverlay = o.loseOverlay;
  screen->ProceedButton = &proceed->gameObject();
  screen->VictoryBlock = &heading->gameObject();
  screen->StatBlocks = &stats->gameObject();
  screen->SkillBox = &skillBox->gameObject();
  screen->EXPBar = &bar->gameObject();
  screen->EXPBarFill = fill;
  screen->StatNamesText = namesText;
  screen->LevelText = Number("LevelText", stats, 0, arrow);
  screen->ExpText = Number("ExpText", stats, 1, arrow);
  screen->ExpNeededText = Number("ExpNeededText", stats, 2, arrow);
  screen->ExpGainedText = Number("ExpGainedText", stats, 4, arrow);
  screen->SkillArt = artImage;
  screen->playerLevel = o.playerLevel;
  screen->levelUpEvent = o.levelUpEvent;
  eng::Ref<WinStatsIncrease> self(screen);
  button->AddListener([self] {
    if (WinStatsIncrease* s = self.get()) s->OnClick();
  });

  // A defeat has gone back to the last checkpoint; the map shows where.
  if (eng::GameObject* lose = o.loseOverlay) {
    eng::Transform* parent = o.defeatButtonParent ? o.defeatButtonParent : &lose->transform();
    eng::Transform* again = Rect("DefeatContinueButton", parent, o.defeatButtonPosition, {520, 140});
    eng::UIImage* againImage = Picture(*again, o.buttonSprite);
    againImage->type = eng::ImageType::Sliced;
    againImage->raycastTarget = true;
    eng::Transform* againLabel = Rect("DefeatContinueButtonLabel", again, {0, 0}, {0, 0});
    againLabel->Stretch();
    Words(*againLabel, o.defeatButtonText, 60, eng::TextAnchor::MiddleCenter)->bold = true;
    again->gameObject().AddComponent<eng::Button>()->AddListener([self] {
      if (WinStatsIncrease* s = self.get()) s->LeaveBattle();
    });
    out.defeatButton = &again->gameObject();
  }
  out.count = screen;
  return out;
}

}  // namespace ember
