/*
 * Builds the settings button and everything it opens on one canvas. BuildSettingsControl creates
 * the SettingsPanel component first, because the buttons of every layer call back into it through
 * a Ref, and then stores the finished layers in the panel's fields. The manual, credits and
 * confirmation layers are children of the panel, while the comet pop-up sits beside it on the
 * canvas. The sliders go to the scene's MixerController, so the persistent services should be
 * built before this control.
 */
#include "scenes/settings_ui.h"

#include "scenes/menu_widgets.h"
#include "procgen/paths.h"
#include "core/audio_manager.h"
#include "core/save_manager.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"
#include "core/art_paths.h"
#include "engine/resources.h"
#include "shell/credits_text.h"
#include "shell/manual_pages.h"
#include "shell/screen_width_text.h"
#include "shell/settings_panel.h"

namespace ember {

namespace {

using eng::build::Rect;
using menu::Call;
using menu::TextButton;
using menu::Words;

constexpr float kButtonSize = 130;
// Panel text is laid out for this width on a phone-shaped screen; a wider
// screen widens it (ScreenWidthText).
constexpr float kTextWidth = 880;
// The width times a phone's height-to-width ratio: 880 * 2436 / 1125 is about 1905.5. Multiplied
// by the width-to-height ratio of a 1125 by 2436 screen, it gives 880 again.
const float kBaseWidth = kTextWidth * 2436.0f / 1125.0f;

// The layer builders return objects, but the panel's fields take the UIGroup that sits on them.
eng::UIGroup* Group(eng::GameObject* go) { return go->GetComponent<eng::UIGroup>(); }

// A capture as the player makes it: a hand card of 7 taking a 3 and a 4.
eng::GameObject* CapturePicture(eng::Transform* parent) {
  eng::Transform* t = Rect("ManualCapturePicture", parent, {0, -330}, {880, 470});
  // Relies on the sprites loading in the order of their values, with the card of value 1 at index
  // 0.
  const std::vector<eng::SpritePtr> faces = eng::Resources::Get().LoadAllSprites(art::kNumberCardSprites);
  auto card = [&](const std::string& name, int value, float x) {
    eng::Transform* c = Rect(name, t, {x, 40}, {190, 276});
    eng::UIImage* img = eng::build::Picture(*c, "");
    // Values start at 1, so a 7 takes faces[6]. With too few sprites loaded the picture keeps no
    // face instead of reading past the end.
    if (size_t(value) <= faces.size()) img->sprite = faces[size_t(value - 1)];
    img->preserveAspect = true;
  };
  // The centres leave room for each width: the 7 covers -415 to -225, "takes" -220 to -80, the 3
  // -75 to 115, the plus 115 to 185 and the 4 205 to 395, all inside the 880 wide picture.
  card("ManualCaptureHand", 7, -320);
  Words(t, "ManualCaptureTakes", "takes", {-150, 40}, {140, 70}, 40, menu::kGold);
  card("ManualCaptureTable3", 3, 20);
  Words(t, "ManualCapturePlus", "+", {150, 40}, {70, 90}, 64, menu::kGold)->bold = true;
  card("ManualCaptureTable4", 4, 300);
  Words(t, "ManualCaptureCaption", "Your 7 takes 3 + 4 from the table", {0, -180}, {860, 70}, 40, menu::kPale);
  return &t->gameObject();
}

eng::GameObject* BuildManual(eng::Transform* parent, const eng::Ref<SettingsPanel>& panel) {
  eng::GameObject* layer = menu::Layer(parent, "ManualPanel", 0.85f);
  eng::Transform* box = menu::Panel(&layer->transform(), "ManualBox", {0, 0}, {1010, 2180}, "HOW TO PLAY");
  auto* pages = box->gameObject().AddComponent<ManualPages>();
  // Heading, body and page number start empty; ManualPages receives references to them below, so
  // one set of labels serves all its pages.
  eng::Text* heading = Words(box, "ManualHeading", "", {0, 820}, {880, 100}, 60, eng::Color::White());
  heading->bold = true;
  eng::Text* body = Words(box, "ManualText", "", {0, 330}, {880, 760}, 46, menu::kPale, eng::TextAnchor::UpperLeft);
  // The box size is fixed, so a long page shrinks its type, from 46 down to kSmallestType at the
  // smallest.
  body->autoSize = true;
  body->fontSizeMin = menu::kSmallestType;
  body->fontSizeMax = 46;
  pages->heading = eng::Ref<eng::Text>(heading);
  pages->body = eng::Ref<eng::Text>(body);
  // The picture is filed under the key "capture". Its area, -95 to -565, lies below the body text,
  // which ends at -50, and above the page buttons, which begin at -755, so text and picture can
  // show together.
  pages->pictures["capture"] = eng::Ref<eng::GameObject>(CapturePicture(box));
  eng::Ref<ManualPages> ref(pages);
  eng::Button* previous = TextButton(box, "ManualPreviousButton", "PREVIOUS", {-280, -820}, {340, 130},
                                     Call(ref, &ManualPages::Previous), menu::Look::Secondary);
  eng::Button* next =
      TextButton(box, "ManualNextButton", "NEXT", {280, -820}, {340, 130}, Call(ref, &ManualPages::Next), menu::Look::Secondary);
  pages->pageNumber = eng::Ref<eng::Text>(Words(box, "ManualPageNumber", "", {0, -820}, {200, 80}, 44, menu::kPale));
  pages->previousButton = eng::Ref<eng::GameObject>(&previous->gameObject());
  pages->nextButton = eng::Ref<eng::GameObject>(&next->gameObject());
  // Turning pages goes to ManualPages, but closing goes to the SettingsPanel, which holds this
  // layer as its ManualPanel.
  TextButton(box, "CloseManualButton", "CLOSE", {0, -985}, {420, 130}, Call(panel, &SettingsPanel::CloseManual));
  return layer;
}

eng::GameObject* BuildCredits(eng::Transform* parent, const eng::Ref<SettingsPanel>& panel) {
  eng::GameObject* layer = menu::Layer(parent, "CreditsPanel", 1);
  // The credits open with the game's name just under the heading band and
  // their first lines below it, then rise; once gone they start there again.
  constexpr float kBand = 220, kLogoTop = 150 + 225 / 2.f, kTextHeight = 2600;
  // 220 + 262.5 + 60 = 542.5 units below the top edge. The logo's centre is 150 above the text and
  // half its height is 112.5, so its top starts 60 units under the band.
  const float start = kBand + kLogoTop + 60;
  eng::Transform* scroll = Rect("CreditsScroll", &layer->transform(), {0, -start}, {1000, 0});
  // Anchored to the top edge, so the start distance holds on screens of other heights. The same
  // goes for the band below.
  scroll->SetAnchors({0.5f, 1}, {0.5f, 1});
  eng::Text* text = Words(scroll, "CreditsText", "", {0, 0}, {1000, kTextHeight}, 50, eng::Color::White(),
                          eng::TextAnchor::UpperCenter);
  // With the pivot on its top edge the text hangs down from the scroll point, and the start
  // distance measures to its first line, not its middle.
  text->transform().SetPivot({0.5f, 1});
  // The game's name rises above them.
  eng::Transform* logo = Rect("CreditsLogo", &text->transform(), {0, 150}, {900, 225});
  // A child of the text, anchored to its top, so it moves along with the credits without any code
  // of its own.
  logo->SetAnchors({0.5f, 1}, {0.5f, 1});
  eng::build::Picture(*logo, procgen::kLogo)->preserveAspect = true;
  auto* credits = text->gameObject().AddComponent<CreditsText>();
  // 542.5 + 2600 = 3142.5: after rising this far, the bottom of the text box has reached the top
  // of the layer, and the run can begin again without a visible jump.
  credits->loopDistance = start + kTextHeight;
  // Built after the scroll so that it draws over it: rising lines disappear behind the opaque
  // band. Its height must stay equal to kBand.
  eng::Transform* top = Rect("CreditsTop", &layer->transform(), {0, -110}, {1125, 220});
  top->SetAnchors({0.5f, 1}, {0.5f, 1});
  eng::build::Picture(*top, procgen::kWhite, eng::Color(0.01f, 0.01f, 0.05f, 1), false);
  Words(top, "CreditsHeading", "CREDITS", {0, 0}, {600, 120}, 72, menu::kGold)->bold = true;
  menu::IconButton(top, "CloseCreditsButton", procgen::kIconClose, {450, 0}, kButtonSize,
                   Call(panel, &SettingsPanel::CloseCredits));
  return layer;
}

// The second step of deleting: the settings box's button calls ButtonTryDelete, and
// ButtonConfirmDelete is wired to this box's DELETE alone.
eng::GameObject* BuildConfirmation(eng::Transform* parent, const eng::Ref<SettingsPanel>& panel) {
  eng::GameObject* layer = menu::Layer(parent, "ConfirmationPanel", 0.8f);
  eng::Transform* box = menu::Panel(&layer->transform(), "ConfirmationBox", {0, 0}, {940, 860}, "DELETE PROGRESS?");
  Words(box, "ConfirmationText",
        "Your level, skills, planet and map, the tutorial and your settings will all be erased. "
        "This cannot be undone.",
        {0, 40}, {800, 360}, 44, menu::kPale);
  TextButton(box, "CancelDeleteButton", "CANCEL", {-210, -300}, {380, 130}, Call(panel, &SettingsPanel::ButtonCancelDelete),
             menu::Look::Secondary);
  TextButton(box, "ConfirmDeleteButton", "DELETE", {210, -300}, {380, 130}, Call(panel, &SettingsPanel::ButtonConfirmDelete),
             menu::Look::Warning);
  return layer;
}

// Takes the canvas as parent, not the settings panel, so it can appear while that panel is closed.
eng::GameObject* BuildCometPopup(eng::Transform* parent, const eng::Ref<SettingsPanel>& panel) {
  eng::GameObject* layer = menu::Layer(parent, "CometPopup", 0.6f);
  eng::Transform* box = menu::Panel(&layer->transform(), "CometBox", {0, 0}, {980, 1100}, "A COMET!");
  eng::Transform* comet = Rect("CometPicture", box, {0, 290}, {280, 220});
  eng::build::Picture(*comet, procgen::kMapComet)->preserveAspect = true;
  eng::Text* text = Words(box, "CometText", "", {0, -110}, {kTextWidth, 520}, 42, menu::kPale, eng::TextAnchor::UpperLeft);
  text->autoSize = true;
  text->fontSizeMin = menu::kSmallestType;
  text->fontSizeMax = 42;
  // The text itself is left empty above for CometText, which also gets the base width for wider
  // screens.
  text->gameObject().AddComponent<CometText>()->baseWidth = kBaseWidth;
  TextButton(box, "CloseCometPopupButton", "GOT IT", {0, -450}, {420, 130}, Call(panel, &SettingsPanel::CloseCometPopup));
  return layer;
}

// The panel's sliders drive the scene's mixer controller (one comes with the
// persistent services; a scene without them gets its own).
void WireSliders(eng::GameObject& panelObject, eng::Slider* master, eng::Slider* music, eng::Slider* sfx) {
  MixerController* mixer = eng::FindObjectOfType<MixerController>(true);
  // The fallback lives on the panel object. If this ran before the persistent services were built,
  // the scene would end up with two controllers.
  if (!mixer) mixer = panelObject.AddComponent<MixerController>();
  mixer->MasterSlider = master;
  mixer->MusicSlider = music;
  mixer->SFXSlider = sfx;
  // The callbacks hold a Ref and test it, so a slider moved after the controller is gone does
  // nothing.
  eng::Ref<MixerController> ref(mixer);
  master->onValueChanged.push_back([ref](float v) {
    if (ref) ref->SetMasterVolume(v);
  });
  music->onValueChanged.push_back([ref](float v) {
    if (ref) ref->SetMusicVolume(v);
  });
  sfx->onValueChanged.push_back([ref](float v) {
    if (ref) ref->SetSFXVolume(v);
  });
  // Kept in the save file as soon as the finger lets go, not at the next
  // scene change: a game closed now still has the new volume.
  for (eng::Slider* s : {master, music, sfx}) s->onRelease.push_back([](float) { SaveManager::WriteProgress(); });
}

}  // namespace

SettingsControl BuildSettingsControl(const SettingsControlOptions& options) {
  eng::GameObject* root = eng::GameObject::CreateUI("SettingsCanvas");
  // Over the battle hints at 50, and under the title's tip jar at 600, the consent panel at 700
  // and the loading screen at 1000.
  root->AddComponent<eng::Canvas>()->sortingOrder = 500;
  eng::Transform* canvas = &root->transform();

  eng::GameObject* panelObject = menu::Layer(canvas, "SettingsPanel", 0.75f);
  auto* panel = panelObject->AddComponent<SettingsPanel>();
  eng::Ref<SettingsPanel> ref(panel);

  eng::Button* open = menu::IconButton(canvas, "SettingsButton", procgen::kIconSettings, {-95, -95}, kButtonSize,
                                       Call(ref, &SettingsPanel::OpenSettings));
  // The offset now counts from the top-right corner: 95 less half of 130 leaves 30 units to each
  // edge.
  open->transform().SetAnchors({1, 1}, {1, 1});
  // The button was created after the panel; moving it first in the canvas lets the open panel
  // cover it.
  open->transform().SetAsFirstSibling();

  // The extra 170 is exactly one button step, the room the comet button takes below.
  const float boxHeight = options.cometPopup ? 1730 : 1560;
  eng::Transform* box = menu::Panel(&panelObject->transform(), "SettingsBox", {0, 0}, {960, boxHeight}, "SETTINGS");
  // Positions count from the middle of the box, so top is its upper edge: 780 for the plain box,
  // 865 with the comet button.
  const float top = boxHeight / 2;
  menu::IconButton(box, "CloseSettingsIcon", procgen::kIconClose, {390, top - 100}, kButtonSize,
                   Call(ref, &SettingsPanel::CloseSettings));
  eng::Slider* master = menu::VolumeSlider(box, "MasterVolumeSlider", "Master volume", {0, top - 290});
  eng::Slider* music = menu::VolumeSlider(box, "MusicVolumeSlider", "Music", {0, top - 460});
  eng::Slider* sfx = menu::VolumeSlider(box, "SFXVolumeSlider", "Effects", {0, top - 630});
  WireSliders(*panelObject, master, music, sfx);

  // y walks down the column. In the plain box the buttons land at -50, -220, -390 and -590; with
  // the comet they land at 35, -135, -305, -475 and -675. RESUME ends 115 units above the lower
  // edge in both, so a new button needs its step added to boxHeight too.
  float y = top - 830;
  const eng::Vec2 wide{640, 140};
  TextButton(box, "ManualButton", "HOW TO PLAY", {0, y}, wide, Call(ref, &SettingsPanel::OpenManual),
             menu::Look::Secondary);
  y -= 170;
  TextButton(box, "CreditsButton", "CREDITS", {0, y}, wide, Call(ref, &SettingsPanel::OpenCredits), menu::Look::Secondary);
  y -= 170;
  if (options.cometPopup) {
    TextButton(box, "CometButton", "THE COMET", {0, y}, wide, Call(ref, &SettingsPanel::OpenCometPopup),
               menu::Look::Secondary);
    y -= 170;
  }
  TextButton(box, "DeleteProgressButton", "DELETE PROGRESS", {0, y}, wide, Call(ref, &SettingsPanel::ButtonTryDelete),
             menu::Look::Warning);
  y -= 200;
  TextButton(box, "CloseSettingsButton", "RESUME", {0, y}, {520, 150}, Call(ref, &SettingsPanel::CloseSettings));

  // These layers are added after the settings box, so they draw over it when shown.
  panel->ManualPanel = Group(BuildManual(&panelObject->transform(), ref));
  panel->CreditsPanel = Group(BuildCredits(&panelObject->transform(), ref));
  panel->ConfirmationPanel = Group(BuildConfirmation(&panelObject->transform(), ref));
  // Without the option the field is left as it was, so a scene without the pop-up has no group
  // here.
  if (options.cometPopup) panel->CometPopup = Group(BuildCometPopup(canvas, ref));
  return {&open->gameObject(), panel};
}

}  // namespace ember
