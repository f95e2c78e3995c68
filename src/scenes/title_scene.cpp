// The title screen: the game's name over the moving backdrop, "tap anywhere"
// to start, the settings and tip-jar buttons, and the consent panel a new
// player meets first.
#include "scenes/menu_widgets.h"
#include "procgen/paths.h"
#include "scenes/scenes.h"
#include "scenes/game_setup.h"
#include "scenes/settings_ui.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "devtools/autoplay/title_autoplayer.h"
#include "effects/main_menu_bg.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/services/purchase_service.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"
#include "shell/gdpr_controller.h"
#include "shell/iap_shop.h"
#include "shell/title_scene_switch.h"

namespace ember {

namespace {

using eng::build::Picture;
using eng::build::Rect;
using menu::Call;
using menu::TextButton;
using menu::Words;

// Returns the image so that a caller can keep it, as the backdrop does, or go on to set
// preserveAspect.
eng::UIImage* PlacedImage(eng::Transform* parent, const std::string& name, const std::string& sprite, eng::Vec2 pos,
                          eng::Vec2 size, eng::Color color = eng::Color::White()) {
  eng::Transform* t = Rect(name, parent, pos, size);
  return Picture(*t, sprite, color);
}

MainMenuBG* BuildBackdrop() {
  auto* root = eng::GameObject::CreateUI("BackgroundCanvas");
  // Below the title canvas, which keeps the default order. Within this canvas the order of
  // creation stacks the layers, from back to front.
  root->AddComponent<eng::Canvas>()->sortingOrder = -10;
  eng::Transform* t = &root->transform();
  auto* bg = root->AddComponent<MainMenuBG>();
  // Each layer is a little larger than the screen: it circles by a few pixels.
  bg->back = PlacedImage(t, "TitleBack", procgen::kTitleBack, {0, 0}, {1185, 2500});
  bg->const1 = PlacedImage(t, "TitleConst1", procgen::kTitleConst1, {0, 0}, {1185, 2500});
  // Starts fully transparent at the same place and size as TitleConst1, which starts opaque, so
  // one star layer shows at first.
  bg->const2 = PlacedImage(t, "TitleConst2", procgen::kTitleConst2, {0, 0}, {1185, 2500}, eng::Color(1, 1, 1, 0));
  // Spans -2030 to -530. On a 1125 by 2436 screen the lower edge is at -1218, so the upper 688
  // units rise into view.
  bg->mid = PlacedImage(t, "TitleMid", procgen::kTitleMid, {0, -1280}, {1500, 1500});
  bg->front = PlacedImage(t, "TitleFront", procgen::kTitleFront, {0, -60}, {1200, 900});
  bg->fadeTime = 4;
  bg->taFadeTime = 1.2f;
  return bg;
}

// The consent panel over everything of the title.
eng::GameObject* BuildConsent(const eng::Ref<GDPRController>& consent) {
  auto* canvas = eng::GameObject::CreateUI("GDPRCanvas");
  // Above the settings canvas at 500 and the open tip jar at 600, so no title control covers the
  // consent, yet under the loading screen at 1000.
  canvas->AddComponent<eng::Canvas>()->sortingOrder = 700;
  eng::GameObject* layer = menu::Layer(&canvas->transform(), "GDPRPanel", 0.7f);
  eng::Transform* box = menu::Panel(&layer->transform(), "GDPRBox", {0, -80}, {980, 1250}, "BEFORE YOU PLAY");
  Words(box, "GDPRText",
        "Emberlode keeps your progress and settings in a save file on this device.\n\n"
        "It also records how you play (battles, levels, session lengths) in a file that stays on this "
        "machine: nothing is sent anywhere.\n\n"
        "Please read and accept the privacy terms to play.",
        {0, 70}, {860, 720}, 42, menu::kPale);
  // The two buttons differ in effect: this one leaves the choice open and leads to the terms,
  // while ACCEPT reports the consent itself.
  TextButton(box, "GDPRViewTermsButton", "PRIVACY TERMS", {0, -360}, {600, 130},
             Call(consent, &GDPRController::GDPRViewTerms), menu::Look::Secondary);
  TextButton(box, "GDPRAcceptButton", "ACCEPT", {0, -520}, {600, 150}, Call(consent, &GDPRController::GDPRAccept));
  // The layer is returned, not its canvas: the caller stores it as GDPRpanel, and the terms panel
  // is then built inside it.
  return layer;
}

// The terms themselves, over the consent panel, for a player with no browser.
void BuildTermsPanel(GDPRController& consent) {
  // GDPRpanel must already be set, since it is used here without a check. Despite the variable's
  // name this is the consent layer, and as its later child the terms draw over the consent box.
  eng::Transform* canvas = &consent.GDPRpanel->transform();
  eng::GameObject* layer = menu::Layer(canvas, "PrivacyTermsPanel", 0.9f);
  eng::Transform* box = menu::Panel(&layer->transform(), "PrivacyTermsBox", {0, 0}, {1040, 2200}, "PRIVACY TERMS");
  eng::Text* text = Words(box, "PrivacyTermsText", "", {0, 70}, {900, 1640}, 38, menu::kPale, eng::TextAnchor::UpperLeft);
  // The terms fit the fixed 900 by 1640 box by shrinking from 38 towards kSmallestType.
  text->autoSize = true;
  text->fontSizeMin = menu::kSmallestType;
  text->fontSizeMax = 38;
  eng::Text* note = Words(box, "PrivacyTermsNote", "", {0, -830}, {900, 70}, 36, menu::kGold);
  eng::Ref<GDPRController> ref(&consent);
  TextButton(box, "ClosePrivacyTermsButton", "BACK", {0, -960}, {420, 140}, Call(ref, &GDPRController::CloseTerms));
  // Hidden from the start, so the player meets the consent box first.
  layer->GetComponent<eng::UIGroup>()->Show(false);
  consent.termsPanel = eng::Ref<eng::UIGroup>(layer->GetComponent<eng::UIGroup>());
  // Text and note were created empty; the controller gets these references to fill them.
  consent.termsText = eng::Ref<eng::Text>(text);
  consent.termsNote = eng::Ref<eng::Text>(note);
}

// The tip-jar button in the top-left corner, its panel and the tap blocker
// behind the panel.
void BuildTipJar(eng::Transform* titleCanvas) {
  // The store's own panel takes the game's sprites and menu sound through this style, set before a
  // purchase can be started.
  eng::services::PurchaseService::SetPanelStyle({eng::Resources::Get().LoadSprite(procgen::kPanelHeader),
                                                 eng::Resources::Get().LoadSprite(procgen::kButton),
                                                 eng::Resources::Get().LoadSprite(procgen::kButtonBlue),
                                                 [] { PlaySound(sounds::kMenuSelect); }});
  auto* shopObject = eng::GameObject::Create("IAPShop");
  auto* shop = shopObject->AddComponent<IAPShop>();

  // Created without an action: its handler is a component on this same button, which can be added
  // only once the button exists. The listener follows below.
  eng::Button* open = menu::IconButton(titleCanvas, "TipJarButton", procgen::kIconTipJar, {110, -110}, 140, nullptr);
  // Offsets count from the top-left corner: 110 less half of 140 leaves 40 units to each edge.
  open->transform().SetAnchors({0, 1}, {0, 1});
  auto* control = open->gameObject().AddComponent<IAPControlButton>();
  eng::Ref<IAPControlButton> controlRef(control);
  open->AddListener(Call(controlRef, &IAPControlButton::OnClick));

  // The open jar covers the settings button too.
  auto* jarCanvas = eng::GameObject::CreateUI("TipJarCanvas");
  jarCanvas->AddComponent<eng::Canvas>()->sortingOrder = 600;
  eng::Transform* canvas = &jarCanvas->transform();
  // Created before the panel, so it lies behind it and catches the taps that miss the panel.
  eng::GameObject* blocker = menu::Layer(canvas, "TipJarBlocker", 0.6f);
  auto* outside = blocker->AddComponent<eng::Button>();
  menu::AddClickSound(*outside);
  // The corner button, this blocker and CLOSE all call the same OnClick, so that one method has to
  // serve both opening and closing.
  outside->AddListener(Call(controlRef, &IAPControlButton::OnClick));

  eng::Transform* panel = menu::Panel(canvas, "TipJarPanel", {0, 0}, {940, 1040}, "TIP JAR");
  const char* invitation =
      "Enjoying Emberlode? Leave a tip for the people who made it.\n\n"
      "A tip unlocks nothing: the whole game is yours already. This build charges nothing either; "
      "its store is a stand-in.";
  // The shop keeps the label that shows the invitation as its thanksText, so both messages share
  // one place on the panel.
  shop->thanksText = Words(panel, "TipJarText", invitation, {0, 150}, {820, 480}, 42, menu::kPale);
  // No action here either: the PurchaseButton component added to it is what the shop connects to.
  eng::Button* tip = TextButton(panel, "TipButton", "LEAVE A TIP", {0, -150}, {600, 150}, nullptr);
  shop->ConnectPurchaseButton(*tip->gameObject().AddComponent<eng::services::PurchaseButton>());
  // Hidden by the shop off iOS; nothing to restore from a stand-in store anyway.
  eng::Button* restore =
      TextButton(panel, "RestorePurchaseButton", "RESTORE PURCHASES", {0, -300}, {600, 130}, nullptr, menu::Look::Secondary);
  shop->restorePurchaseButton = &restore->gameObject();
  TextButton(panel, "CloseTipJarButton", "CLOSE", {0, -420}, {420, 130}, Call(controlRef, &IAPControlButton::OnClick),
             menu::Look::Secondary);

  // The listeners above already hold the control, but it learns its panel and blocker only here,
  // before the player can press anything.
  control->iapMenuPanel = &panel->gameObject();
  control->tapBlocker = blocker;
}

}  // namespace

// The order of building matters here: the backdrop comes first because it later receives the
// pulsing text, and the start control precedes the corner buttons that must stay on top of it.
void BuildTitleScene() {
  MainMenuBG* backdrop = BuildBackdrop();
  eng::GameObject::Create("TitleMusic")->AddComponent<PlayMusicOnStart>()->MusicName = music::kTitleTheme;

  auto* root = eng::GameObject::CreateUI("TitleCanvas");
  root->AddComponent<eng::Canvas>();
  eng::Transform* canvas = &root->transform();

  PlacedImage(canvas, "Logo", procgen::kLogo, {0, 640}, {1000, 250})->preserveAspect = true;
  Words(canvas, "Subtitle", "A card battle across the solar system", {0, 460}, {1000, 80}, 46, menu::kPale);

  // The start control: the whole screen, under the corner buttons.
  eng::Transform* start = Rect("StartGameText", canvas, {0, 0}, {0, 0});
  // The rectangle was made with no size; stretching it to its parent is what makes the whole
  // screen the start control.
  start->Stretch();
  // The button needs a surface to receive taps, and this fully clear picture gives it one without
  // showing anything.
  Picture(*start, "", eng::Color::Clear(), true);
  // A dark band keeps the pulsing words readable over the bright planet.
  eng::Transform* band = Rect("TapAnywhereBand", start, {0, -600}, {1125, 170});
  // Made before the words so that it lies under them; at 170 high it reaches 30 units beyond their
  // 110 on either side.
  Picture(*band, procgen::kWhite, eng::Color(0.01f, 0.01f, 0.05f, 0.72f));
  eng::Text* tapAnywhere =
      Words(start, "TapAnywhereText", "TAP ANYWHERE TO START", {0, -600}, {1000, 110}, 64, menu::kGold);
  tapAnywhere->bold = true;
  auto* sceneSwitch = start->gameObject().AddComponent<TitleSceneSwitch>();
  auto* startButton = start->gameObject().AddComponent<eng::Button>();
  menu::AddClickSound(*startButton);
  startButton->AddListener(Call(eng::Ref<TitleSceneSwitch>(sceneSwitch), &TitleSceneSwitch::SwitchScene));
  // The text belongs to this canvas, but MainMenuBG animates it, with the taFadeTime set in
  // BuildBackdrop and the lowest alpha set below.
  backdrop->tapAnywhere = tapAnywhere;
  // Its faintest still reads 3:1 on the band: a pulse, never a vanishing.
  backdrop->taLowAlpha = 0.6f;

  // Must follow the start control: the tip-jar button shares its canvas, and built earlier it
  // would be covered by the full-screen tap area.
  BuildTipJar(canvas);
  // Default options: no comet button or pop-up on the title, and the shorter settings box.
  SettingsControl settings = BuildSettingsControl();

  // The controller comes before its panels because their buttons need a reference to it.
  // BuildConsent then supplies GDPRpanel, which BuildTermsPanel reads, so these steps cannot be
  // swapped.
  auto* consent = root->AddComponent<GDPRController>();
  // This is the whole start control, not just its words, so the controller acts on tap area, band
  // and text together.
  consent->startGameText = &start->gameObject();
  consent->settingsButton = settings.button;
  consent->GDPRpanel = BuildConsent(eng::Ref<GDPRController>(consent));
  BuildTermsPanel(*consent);

  // Last, when every control of the title exists; without the setting no such object is made.
  if (CurrentGameConfig().autoplay) eng::GameObject::Create("TitleAutoplayer")->AddComponent<TitleAutoplayer>();
}

}  // namespace ember
