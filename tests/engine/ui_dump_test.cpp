// The UI dump lists what a player sees and can tap, in screenshot pixels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"
#include "engine/ui/ui_dump.h"
#include "support/harness.h"

using namespace eng;

namespace {

// The canvas is the reference size, so layout units are screen pixels; the
// canvas centre is (0, 0) of its children.
GameObject* Box(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  auto* go = GameObject::CreateUI(name, parent);
  go->transform().SetAnchoredPosition(pos);
  go->transform().SetSizeDelta(size);
  return go;
}

// Sets a fixed font size of 40 so that the size reported in the dump can be checked against a
// known number.
Text* Label(const std::string& name, Transform* parent, const std::string& s, Vec2 pos = {}, Vec2 size = {400, 100}) {
  auto* t = Box(name, parent, pos, size)->AddComponent<Text>();
  t->text = s;
  t->fontSize = 40;
  return t;
}

// Returns the first element of that name, or null when the dump leaves it out. The pointer leads
// into the frame's own vector, so the frame must outlive it.
const UiElement* Find(const UiFrame& f, const std::string& name) {
  for (const UiElement& e : f.elements)
    if (e.name == name) return &e;
  return nullptr;
}

class UiDumpTest : public ::testing::Test {
 protected:
  // The tagger is set for the whole process, and a test's tagger may hold references to its own
  // locals. Clearing it keeps later tests from calling it.
  void TearDown() override { SetUiTagger({}); }
  test::Harness h;
};

TEST_F(UiDumpTest, TextsAndButtonsInScreenshotPixels) {
  h.Build([&] {
    auto* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Transform* c = &canvas->transform();
    Label("Title", c, "HELLO", {0, 1000})->color = Color(1, 0, 0, 1);
    GameObject* ok = Box("OkButton", c, {0, -1000}, {300, 150});
    ok->AddComponent<UIImage>();
    ok->AddComponent<Button>();
    Label("OkLabel", &ok->transform(), "OK");
    Label("Blank", c, "   ");  // nothing to read
  });
  h.Step();
  const UiFrame f = CollectUiElements({1125, 2436});
  // Title, OkButton and OkLabel. Blank holds only spaces and is left out.
  ASSERT_EQ(f.elements.size(), 3u);
  const UiElement* title = Find(f, "Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->kind, "text");
  // Centred at y = 1218 + 1000 from the bottom: 218 from the top.
  EXPECT_EQ(title->rect, Rect(362.5f, 168, 400, 100));
  EXPECT_EQ(title->fontPx, 40);
  const UiElement* ok = Find(f, "OkButton");
  // Checks the pointer and the optional rectangle together, since both are dereferenced below.
  ASSERT_TRUE(ok && ok->hit);
  EXPECT_EQ(ok->kind, "button");
  // The centre is 1218 - 1000 = 218 from the bottom, so 2218 from the top. Half the height of 150
  // less gives 2143, and 562.5 - 150 gives 412.5 on the left.
  EXPECT_EQ(*ok->hit, Rect(412.5f, 2143, 300, 150));
  // The button has no text of its own and reports that of the label below it.
  EXPECT_EQ(ok->text, "OK");
  EXPECT_EQ(Find(f, "OkLabel")->path, "Canvas/OkButton/OkLabel");
  EXPECT_FALSE(Find(f, "Blank"));

  const nlohmann::json j = nlohmann::json::parse(UiDumpJson(f));
  EXPECT_EQ(j["canvas"], nlohmann::json::array({1125, 2436}));
  ASSERT_EQ(j["elements"].size(), 3u);
  // Element 0 is the title and element 1 the button; the JSON keeps the order of the frame.
  EXPECT_EQ(j["elements"][0]["color"], "#ff0000");
  EXPECT_EQ(j["elements"][1]["hit"], nlohmann::json::array({412.5, 2143.0, 300.0, 150.0}));
}

TEST_F(UiDumpTest, WhatAPanelCoversIsNotListedAndWhatItCutsSaysSo) {
  h.Build([&] {
    auto* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Transform* c = &canvas->transform();
    GameObject* under = Box("UnderButton", c, {0, 0}, {300, 150});
    under->AddComponent<UIImage>();
    under->AddComponent<Button>();
    Label("Hidden", c, "HIDDEN", {0, 0}, {200, 60});
    // Covers x from -450 to -150, while the panel starts at -300. Its right half is covered and
    // its left half stays readable, so it is listed with a note.
    Label("HalfCut", c, "HALF CUT", {-300, 0}, {300, 60});
    Box("Panel", c, {0, 0}, {600, 400})->AddComponent<UIImage>();  // opaque, drawn last
    // The screen ends 562.5 to the right of the centre, so a button at 5000 can be neither seen
    // nor tapped.
    GameObject* outside = Box("OffScreen", c, {5000, 0}, {100, 100});
    outside->AddComponent<UIImage>();
    outside->AddComponent<Button>();
  });
  h.Step();
  const UiFrame f = CollectUiElements({1125, 2436});
  EXPECT_FALSE(Find(f, "UnderButton"));
  EXPECT_FALSE(Find(f, "Hidden"));
  EXPECT_FALSE(Find(f, "OffScreen"));
  const UiElement* cut = Find(f, "HalfCut");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->coveredBy, "Canvas/Panel");
}

TEST_F(UiDumpTest, TheGamesTaggerNamesKindsAndHintTargets) {
  GameObject* hintLabel = nullptr;
  h.Build([&] {
    auto* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Transform* c = &canvas->transform();
    // Has no graphic of its own; the text below it is what gets listed.
    hintLabel = Box("HintLabel", c, {0, 500}, {600, 200});
    Label("HintText", &hintLabel->transform(), "Tap the card");
    GameObject* card = Box("Card", c, {0, -500}, {200, 300});
    card->AddComponent<UIImage>();
    card->AddComponent<Button>();
  });
  // HintText gets nothing from this tagger itself, so its kind and target must come from the tag
  // on its parent.
  SetUiTagger([&](const GameObject& go) -> std::optional<UiTag> {
    if (&go == hintLabel) return UiTag{"hint", Rect(462.5f, 568, 200, 300)};  // screen, y up
    if (go.name() == "Card") return UiTag{"card", {}};
    return std::nullopt;
  });
  h.Step();
  const UiFrame f = CollectUiElements({1125, 2436});
  const UiElement* hint = Find(f, "HintText");
  ASSERT_TRUE(hint && hint->target);
  EXPECT_EQ(hint->kind, "hint");
  // Flips y from bottom-up to top-down: 2436 - 568 - 300 = 1568. The rectangle is the one the card
  // covers.
  EXPECT_EQ(*hint->target, Rect(462.5f, 1568, 200, 300));
  EXPECT_EQ(Find(f, "Card")->kind, "card");
}

}  // namespace
