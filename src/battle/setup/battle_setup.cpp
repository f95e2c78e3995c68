#include "battle/setup/battle_setup.h"

#include "battle/record/player_info.h"
#include "battle/setup/battle_init.h"
#include "battle/turn/battle_wiring.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace ember {

ProgressServices BuildProgressServices(intVar* playerLevel, intVar* runID, std::vector<AZone> roster) {
  ProgressServices s;
  // The carrier first: the record finds it when it wakes.
  s.enemyInfo = eng::GameObject::Create("EnemyInfo")->AddComponent<EnemyInfo>();
  s.enemyList = eng::GameObject::Create("EnemyList")->AddComponent<EnemyList>();
  s.enemyList->zoneList = std::move(roster);
  s.playerInfo = eng::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfo>();
  s.playerInfo->playerLevel = playerLevel;
  s.playerInfo->runID = runID;
  return s;
}

BattleSetup AddBattleSetup(const BattleWiring& b) {
  BattleSetup s;
  eng::Transform* canvas = b.canvas ? &b.canvas->transform() : nullptr;
  if (b.enemyPortrait) {
    // Where the layout says; else beside the portrait, over the health bar.
    const eng::Vec2 at = b.enemyPortrait->transform().anchoredPosition();
    const BattleBox box = b.layout.enemyName.value_or(BattleBox{{at.x + 550, at.y + 90}, {640, 80}});
    auto* label = eng::GameObject::CreateUI("EnemyName", canvas);
    label->transform().SetAnchoredPosition(box.position);
    label->transform().SetSizeDelta(box.size);
    s.enemyName = label->AddComponent<eng::Text>();
    s.enemyName->fontSize = 52;
    // One line, smaller for a long name: a second line would fall on the health bar.
    s.enemyName->wrap = false;
    s.enemyName->autoSize = true;
    s.enemyName->fontSizeMin = kEnemyNameMinSize;
    s.enemyName->fontSizeMax = 52;
    s.enemyName->bold = true;
    s.enemyName->alignment = eng::TextAnchor::MiddleLeft;
  }
  auto* setup = eng::GameObject::CreateUI("BattleSetup", canvas);
  s.enemyInit = setup->AddComponent<EnemyInit>();
  s.enemyInit->enemyCharacter = b.enemy;
  s.enemyInit->portraitBorder = b.enemyPortrait;
  s.enemyInit->enemyName = s.enemyName;
  s.playerInit = setup->AddComponent<PlayerInit>();
  s.playerInit->playerCharacter = b.player;
  return s;
}

}  // namespace ember
