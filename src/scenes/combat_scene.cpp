// The battle screen in portrait: the enemy at the top, the table in the
// middle, the player's hand and controls at the bottom, over the planet's
// animated backdrop.
#include "battle/characters/mana_orbs_manager.h"
#include "battle/setup/battle_setup.h"
#include "battle/skills/skill_hand_builder.h"
#include "battle/victory/victory_screen.h"
#include "battle/turn/battle_wiring.h"
#include "assets/game_assets.h"
#include "scenes/battle_dressing.h"
#include "scenes/game_setup.h"
#include "scenes/menu_widgets.h"
#include "scenes/settings_ui.h"
#include "procgen/paths.h"
#include "procgen/procgen.h"
#include "scenes/scenes.h"
#include "scenes/tutorial_content.h"
#include "assets/skills_data.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/saved_values.h"
#include "devtools/autoplay/autoplayer.h"
#include "devtools/dev_panel.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"

namespace ember {

namespace {

eng::SpritePtr Sprite(const std::string& path) { return eng::Resources::Get().LoadSprite(path); }

void Restyle(eng::UIImage* img, const std::string& sprite, eng::Color color = eng::Color::White()) {
  if (!img) return;
  if (auto s = Sprite(sprite)) img->sprite = s;
  img->color = color;
}

eng::UIImage* ImageOn(eng::GameObject* go) { return go ? go->GetComponent<eng::UIImage>() : nullptr; }

// One mana orb: a socket with the orb over it, placed after the orbs already
// in its row.
eng::GameObject* ManaOrb(eng::Transform* row) {
  // Fifteen fit the row: the most mana a player reaches.
  constexpr float kSize = 36, kGap = 4;
  int index = row ? row->childCount() : 0;
  auto* socket = eng::GameObject::CreateUI("ManaOrb" + std::to_string(index), row);
  socket->transform().SetAnchors({0, 0.5f}, {0, 0.5f});
  socket->transform().SetPivot({0, 0.5f});
  socket->transform().SetSizeDelta({kSize, kSize});
  socket->transform().SetAnchoredPosition({float(index) * (kSize + kGap), 0});
  auto* back = socket->AddComponent<eng::UIImage>();
  back->sprite = Sprite(procgen::kManaOrbEmpty);
  back->raycastTarget = false;
  auto* orb = eng::GameObject::CreateUI("Fill", &socket->transform());
  orb->transform().Stretch();
  auto* fill = orb->AddComponent<eng::UIImage>();
  fill->sprite = Sprite(procgen::kManaOrb);
  fill->type = eng::ImageType::Filled;
  fill->fillMethod = eng::FillMethod::Vertical;
  fill->raycastTarget = false;
  return socket;
}

// The player's mana as a row of orbs under the health bar.
void AddManaOrbs(const BattleWiring& b) {
  if (!b.player || !b.canvas) return;
  auto* row = eng::GameObject::CreateUI("PlayerManaOrbs", &b.canvas->transform());
  row->transform().SetAnchoredPosition({150, -1060});
  row->transform().SetSizeDelta({600, 60});
  auto* orbs = row->AddComponent<ManaOrbsManager>();
  orbs->ManaOrbTemplate = [](eng::Transform* parent) { return ManaOrb(parent); };
  b.player->ManaOrbBar = orbs;
}

// Panels, frames and pictures over the plain wiring of the battle.
void Dress(const BattleWiring& b, int planet) {
  // The player's ship; the enemy's portrait comes from the roster at set-up.
  procgen::EnsurePortraits(planet);
  Restyle(ImageOn(b.playerPortrait), procgen::kPlayerPortrait);
  for (auto [portrait, name] : {std::pair{b.playerPortrait, "PlayerPortraitFrame"},
                                std::pair{b.enemyPortrait, "EnemyPortraitFrame"}}) {
    if (!portrait) continue;
    auto* frame = eng::GameObject::CreateUI(name, &portrait->transform());
    frame->transform().Stretch();
    frame->transform().SetSizeDelta({40, 40});
    auto* img = frame->AddComponent<eng::UIImage>();
    img->sprite = Sprite(procgen::kPortraitFrame);
    img->raycastTarget = false;
  }
  Restyle(b.playerHealthBarBack, procgen::kBarFrame);
  Restyle(b.enemyHealthBarBack, procgen::kBarFrame);
  // A shade deeper than the art, so the white numbers on it read clearly.
  for (Character* c : {static_cast<Character*>(b.player), static_cast<Character*>(b.enemy)})
    if (c) Restyle(c->HealthBar.get(), procgen::kBarFillHealth, eng::Color(0.86f, 0.86f, 0.86f));
  // Deep enough behind the white label for a phone in daylight.
  Restyle(ImageOn(b.placeButton), procgen::kButton, eng::Color(0.8f, 0.8f, 0.8f));
  Restyle(ImageOn(b.mulliganButton), procgen::kButtonBlue);
  Restyle(b.skillsGlow, procgen::kParticleGlow, eng::Color::Bytes(255, 220, 120, 200));
}

// A battle opened on its own (--scene) gets its music; one entered from the
// map or the title keeps the track they started.
class BattleMusic : public eng::Component {
 public:
  std::string track;
  void Start() override {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    const AudioFile* current = audio->currentMusic();
    if (!current || current->name == music::kTitleTheme) audio->PlayMusic(track);
  }
};

// One battle screen; the tutorial battle differs in its decks and music.
void BuildBattle(bool tutorial) {
  const int planet = SavedPlanet();
  BuildBattleBackdrop(planet);

  GameAssets& a = GameAssets::Get();
  BattleOptions options;
  options.assets.OnDrawCard = &a.OnDrawCard;
  options.assets.OnEnemyTurn = &a.OnEnemyTurn;
  options.assets.OnPlayerTurn = &a.OnPlayerTurn;
  options.assets.OnGameEnd = &a.OnGameEnd;
  options.assets.lossEvent = &a.lossEvent;
  options.assets.roundEndEvent = &a.roundEndEvent;
  options.assets.skillCardEvent = &a.skillCardEvent;
  options.assets.roundNumberVar = &a.roundNumberVar;
  options.assets.battlesFoughtVar = &a.battlesFoughtVar;
  options.assets.levelOfEnemy = &a.levelOfEnemy;
  options.assets.playerLevel = &a.playerLevel;
  if (tutorial) options.addDeck = AddTutorialBattleDeck;
  options.layout = BattleScreenLayout();
  BattleWiring b = BuildBattleWiring(options);

  SkillHandOptions skillOptions;
  skillOptions.startingSkills = StartingSkillIds();
  skillOptions.maxSkillCardsInHand = 3;
  // Low enough that the held skill card (212 high) clears the table's panel.
  skillOptions.switchPosition = {-455, -492};
  skillOptions.switchSize = {130, 130};  // a finger's 44 pt
  skillOptions.tutorialDeck = tutorial;
  SkillHand skills = BuildSkillHand(b, skillOptions);
  AddManaOrbs(b);
  AddBattleSetup(b);
  eng::Transform* defeatPanel = BuildDefeatPanel(b);
  VictoryScreenOptions victoryOptions{b.winOverlay, b.loseOverlay, &a.playerLevel, &a.levelUpEvent};
  victoryOptions.overlayLabel = b.winOverlayLabel;
  victoryOptions.defeatButtonParent = defeatPanel;
  victoryOptions.defeatButtonPosition = {0, -380};
  victoryOptions.defeatButtonText = "BACK TO MAP";
  const VictoryScreen victory = BuildVictoryScreen(victoryOptions);
  Dress(b, planet);
  DressBattleScreen(b, skills, victory, defeatPanel);

  if (CurrentGameConfig().dev) {
    DevPanelOptions dev;
    for (const SkillDefinition& def : SkillDefinitions()) dev.skillIds.push_back(def.id);
    BuildDevPanel(b, dev);
  }

  BuildSettingsControl();
  menu::AddClickSoundsToControls();

  if (tutorial) BuildBattleTutorial();

  eng::GameObject::Create("BattleMusic")->AddComponent<BattleMusic>()->track =
      tutorial ? music::kBattleTutorial : music::kBattleNormal;

  if (CurrentGameConfig().autoplay) {
    auto* bot = eng::GameObject::Create("Autoplayer")->AddComponent<Autoplayer>();
    bot->backToBack = true;
    bot->sceneName = tutorial ? scenes::kTutorial : scenes::kCombat;
  }
}

}  // namespace

void BuildCombatScene() { BuildBattle(false); }
void BuildTutorialScene() { BuildBattle(true); }

}  // namespace ember
