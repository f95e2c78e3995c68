/*
 * Offers the tip jar as a product, answers the outcome of its purchase and toggles its panel.
 * Awake registers the product; ConnectPurchaseButton then ties a service button to the same id and
 * routes its callbacks back to the shop, which thanks the player or logs the failure.
 */
#include "shell/iap_shop.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace ember {

void IAPShop::Awake() {
  eng::services::PurchaseService::AddProduct(
      {tipJar, "Tip jar", "A tip for the people who made Emberlode. It unlocks nothing; it says thank you.",
       "free (this build charges nothing)"});
  // The restore button is hidden on platforms other than iOS.
  if (eng::GameObject* restore = restorePurchaseButton.get())
    if (eng::Engine::Get().backend().PlatformName() != "iOS") restore->SetActive(false);
}

void IAPShop::OnPurchaseComplete(const std::string& product) {
  if (product == tipJar) {
    eng::Log::Info("Put a tip in the jar.");
    if (eng::Text* thanks = thanksText.get())
      thanks->text = "Thank you for the tip!\n\nIt unlocks nothing, but it keeps us making games.";
    return;
  }
  eng::Log::Error("You done goofed. Product ID doesn't match anything.");
}

void IAPShop::OnPurchaseFailed(const std::string& product, eng::services::PurchaseFailureReason reason) {
  eng::Log::Error("Purchase of " + product + " failed. Reason: " + eng::services::PurchaseFailureReasonName(reason));
}

void IAPShop::ConnectPurchaseButton(eng::services::PurchaseButton& button) {
  // The callbacks hold a Ref and test it at each call instead of keeping a bare pointer, so they
  // do nothing once it no longer yields the shop.
  eng::Ref<IAPShop> self(this);
  button.productId = tipJar;
  button.onPurchaseComplete = [self](const std::string& product) {
    if (IAPShop* s = self.get()) s->OnPurchaseComplete(product);
  };
  button.onPurchaseFailed = [self](const std::string& product, eng::services::PurchaseFailureReason reason) {
    if (IAPShop* s = self.get()) s->OnPurchaseFailed(product, reason);
  };
}

void IAPControlButton::Start() {
  if (eng::GameObject* p = iapMenuPanel.get()) p->SetActive(false);
  if (eng::GameObject* b = tapBlocker.get()) b->SetActive(false);
}

void IAPControlButton::OnClick() {
  // Each object flips its own state; the two stay in step because Start hides both.
  if (eng::GameObject* p = iapMenuPanel.get()) p->SetActive(!p->activeSelf());
  if (eng::GameObject* b = tapBlocker.get()) b->SetActive(!b->activeSelf());
}

}  // namespace ember
