#pragma once
// The in-app purchase service stand-in. A purchase shows a panel that names
// the product and asks the player to confirm; confirming reports the purchase
// complete, cancelling reports it failed with the reason "UserCancelled".
// Nothing is ever charged: no store is reached from here.
#include <functional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace eng {
class Text;
}

namespace eng::services {

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
// "UserCancelled", "ProductUnavailable", ...
std::string PurchaseFailureReasonName(PurchaseFailureReason r);

struct Product {
  std::string id;
  std::string title;        // shown on the confirmation panel
  std::string description;
  std::string price;        // as the store shows it; empty: the stand-in's "nothing"
};

using PurchaseComplete = std::function<void(const std::string& productId)>;
using PurchaseFailed = std::function<void(const std::string& productId, PurchaseFailureReason)>;

// How the confirmation panel looks; the game sets its own pictures.
struct PurchasePanelStyle {
  SpritePtr panel;          // nine-sliced
  SpritePtr confirmButton;  // nine-sliced
  SpritePtr cancelButton;   // nine-sliced
  std::function<void()> onButton;  // the game's click, before either button acts
};

class PurchaseService {
 public:
  static void AddProduct(const Product& p);
  static const Product* FindProduct(const std::string& id);
  static void SetPanelStyle(PurchasePanelStyle style);
  // Opens the confirmation panel over the scene. An unknown product, or a
  // purchase while another is waiting, fails at once without a panel.
  static void Purchase(const std::string& productId, PurchaseComplete onComplete, PurchaseFailed onFailed);
  // The panel's two buttons; nothing happens without a purchase waiting.
  static void Confirm();
  static void Cancel();
  static bool Pending();
  // The panel of the waiting purchase, or null.
  static GameObject* Panel();
};

// The store's purchase button: a click buys `productId` and reports the
// outcome to the two callbacks. Put it beside a Button.
class PurchaseButton : public Component {
 public:
  std::string productId;
  PurchaseComplete onPurchaseComplete;
  PurchaseFailed onPurchaseFailed;
  void Awake() override;
  void Buy();
  std::string TypeName() const override { return "PurchaseButton"; }
};

}  // namespace eng::services
