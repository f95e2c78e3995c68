// The older rules panel and the tip jar.
#include <gtest/gtest.h>

#include "engine/services/purchase_service.h"
#include "core/game_names.h"
#include "shell/iap_shop.h"
#include "shell/temp_rules_ui.h"
#include "shell/shell_fixture.h"

namespace ember {
namespace {

using eng::services::PurchaseFailureReason;
using eng::services::PurchaseService;

// Tests two small panels of the shell by calling their components directly instead of tapping. The
// rules fixture registers a scene with three pages and presses through them until the map opens.
// The tip jar fixture builds a shop and its opening button, and sends purchases through
// PurchaseService, whose answers come back to the shop and show in the log and the thanks text.
// Both step once before checking, so that the components have set their starting state.
class RulesTest : public ::testing::Test {
 protected:
  RulesTest() {
    test::RegisterStandIn(scenes::kMap);
    // The builder fills in rules, so a test must load ShellRules before it uses that pointer.
    test::RegisterStandIn("ShellRules", [this] {
      auto* pages = eng::GameObject::CreateUI("Pages");
      for (int i = 0; i < 3; ++i) eng::GameObject::CreateUI("Page" + std::to_string(i), &pages->transform());
      rules = eng::GameObject::Create("Rules")->AddComponent<TempRulesUI>();
      rules->StepPanel = pages;
      rules->ConfirmationPanel = eng::GameObject::CreateUI("RulesConfirmation");
    });
  }
  // Joins the numbers of the visible pages: "1" means the second page alone, "02" would mean the
  // first and third together. One comparison thus also proves that the other pages are hidden.
  std::string ActivePages() {
    std::string out;
    for (int i = 0; i < 3; ++i)
      if (h.engine().Find("Page" + std::to_string(i))) out += std::to_string(i);
    return out;
  }
  // Members are built before the constructor's body runs, so the engine is there when the scenes
  // are registered.
  eng::test::Harness h;
  TempRulesUI* rules = nullptr;
};

TEST_F(RulesTest, PagesFollowOneAnotherAndTheThirdPressOpensTheMap) {
  h.Load("ShellRules");
  h.Step();
  EXPECT_EQ(ActivePages(), "0");
  EXPECT_EQ(h.engine().Find("RulesConfirmation"), nullptr);
  rules->ButtonStepMove();
  EXPECT_EQ(ActivePages(), "1");
  rules->ButtonStepMove();
  EXPECT_EQ(ActivePages(), "2");
  EXPECT_EQ(h.LogCount("1"), 1);
  EXPECT_EQ(h.LogCount("2"), 1);
  // Time for a load to show itself: the second press must not have asked for the map already.
  h.RunFor(1);
  EXPECT_EQ(test::ActiveScene(), "ShellRules");
  rules->ButtonStepMove();
  EXPECT_EQ(h.LogCount("3"), 1);
  h.RunFor(1);
  EXPECT_EQ(test::ActiveScene(), scenes::kMap);
}

class TipJarTest : public ::testing::Test {
 protected:
  TipJarTest() {
    h.Build([this] {
      shop = eng::GameObject::Create("IAPShop")->AddComponent<IAPShop>();
      shop->restorePurchaseButton = eng::GameObject::CreateUI("Restore");
      shop->thanksText = eng::GameObject::CreateUI("TipJarText")->AddComponent<eng::Text>();
      auto* open = eng::GameObject::CreateUI("TipJarButton");
      control = open->AddComponent<IAPControlButton>();
      control->iapMenuPanel = eng::GameObject::CreateUI("TipJarPanel");
      control->tapBlocker = eng::GameObject::CreateUI("TipJarBlocker");
    });
    // The build leaves the panel, its blocker and the restore button switched on; the components
    // hide them by the end of this step.
    h.Step();
  }
  // Hands the shop both outcomes. A refusal or a cancellation reaches it before the service call
  // returns, so tests read the log straight afterwards. The callbacks hold this fixture, which
  // must outlive a waiting purchase.
  void Buy(const std::string& product) {
    PurchaseService::Purchase(
        product, [this](const std::string& id) { shop->OnPurchaseComplete(id); },
        [this](const std::string& id, PurchaseFailureReason r) { shop->OnPurchaseFailed(id, r); });
  }
  eng::test::Harness h;
  IAPShop* shop = nullptr;
  IAPControlButton* control = nullptr;
};

TEST_F(TipJarTest, ThePanelStartsClosedAndTheButtonTogglesItWithItsBlocker) {
  EXPECT_EQ(h.engine().Find("Restore"), nullptr) << "restoring is for iOS only";
  EXPECT_EQ(h.engine().Find("TipJarPanel"), nullptr);
  EXPECT_EQ(h.engine().Find("TipJarBlocker"), nullptr);
  control->OnClick();
  EXPECT_NE(h.engine().Find("TipJarPanel"), nullptr);
  EXPECT_NE(h.engine().Find("TipJarBlocker"), nullptr);
  control->OnClick();
  EXPECT_EQ(h.engine().Find("TipJarPanel"), nullptr);
  EXPECT_EQ(h.engine().Find("TipJarBlocker"), nullptr);
}

TEST_F(TipJarTest, ConfirmingOrCancellingThePurchaseReportsToTheShop) {
  Buy(IAPShop::tipJar);
  ASSERT_TRUE(PurchaseService::Pending());
  // The player reads the jar's name and that it costs nothing, never the store's id.
  eng::GameObject* price = h.engine().Find("PurchasePrice");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->GetComponent<eng::Text>()->text, "Price: free (this build charges nothing)");
  EXPECT_EQ(h.engine().Find("PurchaseProductTitle")->GetComponent<eng::Text>()->text, "Tip jar");
  PurchaseService::Confirm();
  h.Step();
  EXPECT_FALSE(PurchaseService::Pending());
  EXPECT_EQ(h.engine().Find("PurchasePanel"), nullptr);
  EXPECT_EQ(h.LogCount("Put a tip in the jar."), 1);
  // Finding the words at position 0 makes this a test of how the text begins, leaving the rest of
  // the wording free.
  EXPECT_EQ(shop->thanksText->text.rfind("Thank you", 0), 0u);

  Buy(IAPShop::tipJar);
  PurchaseService::Cancel();
  EXPECT_EQ(h.LogCount("Purchase of com.tarnwick.emberlode.tipjar failed. Reason: UserCancelled"), 1);
  // Still the one tip from the confirmed purchase: cancelling must not add another.
  EXPECT_EQ(h.LogCount("Put a tip in the jar."), 1);
}

TEST_F(TipJarTest, AProductThatIsNotTheTipJarIsAnError) {
  // Calls the shop directly, because the service turns unknown products away before they could
  // complete.
  shop->OnPurchaseComplete("com.tarnwick.emberlode.other");
  EXPECT_EQ(h.LogCount("You done goofed. Product ID doesn't match anything."), 1);
  EXPECT_FALSE(h.LogHas("Put a tip in the jar."));
  EXPECT_EQ(shop->thanksText->text, "") << "no thanks for what was not the tip jar";
}

TEST_F(TipJarTest, TheServiceRefusesUnknownProductsAndASecondPurchaseWhileOneWaits) {
  Buy("com.tarnwick.emberlode.unknown");
  EXPECT_FALSE(PurchaseService::Pending());
  EXPECT_EQ(h.LogCount("Purchase of com.tarnwick.emberlode.unknown failed. Reason: ProductUnavailable"), 1);

  Buy(IAPShop::tipJar);
  // The second request fails at once, while the first goes on waiting for an answer.
  Buy(IAPShop::tipJar);
  EXPECT_EQ(h.LogCount("Purchase of com.tarnwick.emberlode.tipjar failed. Reason: ExistingPurchasePending"), 1);
  ASSERT_TRUE(PurchaseService::Pending());
  // The panel goes with its scene; nothing was bought and a new purchase may start.
  h.Build([] {});
  // The empty build has replaced the scene, so shop and control must not be used from here on.
  h.Step();
  EXPECT_FALSE(PurchaseService::Pending());
  // With nothing waiting, a confirmation must do nothing; the purchase dropped with its panel
  // cannot complete late.
  PurchaseService::Confirm();
  EXPECT_FALSE(h.LogHas("Put a tip in the jar."));
}

}  // namespace
}  // namespace ember
