#pragma once
// The tip jar: a voluntary payment that unlocks nothing. The purchase itself
// goes through the purchase service (engine/services).
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/services/purchase_service.h"
#include "engine/ui/ui.h"

namespace ember {

class IAPShop : public eng::Component {
 public:
  static constexpr const char* tipJar = "com.tarnwick.emberlode.tipjar";
  eng::Ref<eng::GameObject> restorePurchaseButton;  // only iOS restores purchases
  eng::Ref<eng::Text> thanksText;                   // may be absent; says thank you for a tip

  void OnPurchaseComplete(const std::string& product);
  void OnPurchaseFailed(const std::string& product, eng::services::PurchaseFailureReason reason);
  // Wires a purchase button of the service to the tip jar and this shop.
  void ConnectPurchaseButton(eng::services::PurchaseButton& button);

  void Awake() override;
  std::string TypeName() const override { return "IAPShop"; }
};

// Opens and closes the tip-jar panel and the tap blocker behind it.
class IAPControlButton : public eng::Component {
 public:
  eng::Ref<eng::GameObject> iapMenuPanel;
  eng::Ref<eng::GameObject> tapBlocker;
  void OnClick();
  void Start() override;
  std::string TypeName() const override { return "IAPControlButton"; }
};

}  // namespace ember
