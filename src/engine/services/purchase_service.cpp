/*
 * Runs one purchase at a time, with its state kept in ServiceState. Purchase looks the product up,
 * stores the callbacks and builds the panel; the panel's buttons lead to Confirm or Cancel, which
 * take the stored purchase out and then call one of its callbacks. Purchase, Confirm, Cancel,
 * Pending and Panel first go through StillWaiting, which clears a purchase whose panel is gone.
 * Products have to be added before they can be bought, and a new style shows only in panels built
 * after it is set.
 */
#include "engine/services/purchase_service.h"

#include <map>

#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"

namespace eng::services {

namespace {

struct Waiting {
  std::string productId;
  PurchaseComplete onComplete;
  PurchaseFailed onFailed;
  Ref<GameObject> panel;
};

// `purchase` has meaning only while `waiting` is true; the products and the style outlive it.
struct ServiceState {
  std::map<std::string, Product> products;
  PurchasePanelStyle style;
  bool waiting = false;
  Waiting purchase;
};
ServiceState& S() { return AppContext::Current().Get<ServiceState>(); }

// A purchase whose panel went with its scene is dropped: nothing was bought.
bool StillWaiting() {
  ServiceState& s = S();
  // Only the products and the style are carried over, so the dropped purchase's callbacks are
  // released without either being called. The next Purchase is then accepted instead of failing
  // with ExistingPurchasePending.
  if (s.waiting && !s.purchase.panel) s = ServiceState{std::move(s.products), std::move(s.style), false, {}};
  return s.waiting;
}

// Call this only after StillWaiting has returned true. The state is emptied before the caller runs
// a callback, so that callback can start another purchase without being told that one is pending.
Waiting TakeWaiting() {
  ServiceState& s = S();
  Waiting w = std::move(s.purchase);
  s.purchase = {};
  s.waiting = false;
  if (GameObject* panel = w.panel.get()) Destroy(panel);
  return w;
}

Text* Words(Transform& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size, float font,
            Color color) {
  Transform* t = build::Rect(name, &parent, pos, size);
  auto* label = t->gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = font;
  label->color = color;
  return label;
}

void PanelButton(Transform& parent, const std::string& name, const std::string& label, Vec2 pos,
                 const SpritePtr& sprite, Color plain, void (*action)()) {
  Transform* t = build::Rect(name, &parent, pos, {360, 130});
  auto* img = t->gameObject().AddComponent<UIImage>();
  img->sprite = sprite;
  img->type = ImageType::Sliced;
  // White leaves the sprite's own colours untinted; without a sprite the plain colour keeps the
  // button visible.
  img->color = sprite ? Color::White() : plain;
  img->raycastTarget = true;
  // The zero size is a placeholder, since Stretch then fits the label to the button.
  Text* text = Words(*t, name + "Label", label, {0, 0}, {0, 0}, 54, Color::White());
  text->transform().Stretch();
  text->bold = true;
  auto* button = t->gameObject().AddComponent<Button>();
  // Added first so that it runs before the action, which destroys this panel.
  if (S().style.onButton) button->AddListener(S().style.onButton);
  button->AddListener(action);
}

GameObject* BuildPanel(const Product& product) {
  const PurchasePanelStyle& style = S().style;
  GameObject* root = GameObject::CreateUI("PurchasePanel");
  root->AddComponent<Canvas>()->sortingOrder = 900;
  // Dims the scene and keeps its touches off it while the panel is up.
  Transform* blocker = build::Rect("PurchaseBlocker", &root->transform(), {0, 0}, {0, 0});
  blocker->Stretch();
  build::Picture(*blocker, "", Color(0, 0, 0, 0.7f), true);

  Transform* box = build::Rect("PurchaseBox", &root->transform(), {0, 0}, {960, 1100});
  UIImage* boxImage = build::Picture(*box, "", Color::Bytes(24, 28, 52, 250));
  boxImage->sprite = style.panel;
  boxImage->type = ImageType::Sliced;
  if (style.panel) boxImage->color = Color::White();
  boxImage->raycastTarget = true;

  const Color pale = Color::Bytes(205, 210, 235);
  Words(*box, "PurchaseHeading", "Confirm your purchase", {0, 420}, {860, 110}, 64, Color::White())->bold = true;
  Words(*box, "PurchaseProductTitle", product.title.empty() ? product.id : product.title, {0, 290}, {860, 100}, 58,
        Color::Bytes(255, 214, 120))
      ->bold = true;
  if (!product.description.empty())
    Words(*box, "PurchaseProductDescription", product.description, {0, 160}, {840, 150}, 40, pale);
  // A player reads a price, not a store's product id.
  Words(*box, "PurchasePrice", "Price: " + (product.price.empty() ? std::string("nothing") : product.price), {0, 40},
        {860, 70}, 40, Color::White());
  Words(*box, "PurchaseNotice",
        "This is a stand-in for the platform's store: nothing is charged and nothing is unlocked.",
        {0, -110}, {820, 160}, 40, Color::White());
  // The two positions lie 400 apart and each button is 360 wide, which leaves a gap of 40 between
  // them.
  PanelButton(*box, "PurchaseCancelButton", "Cancel", {-200, -400}, style.cancelButton,
              Color::Bytes(70, 80, 120), &PurchaseService::Cancel);
  PanelButton(*box, "PurchaseConfirmButton", "Confirm", {200, -400}, style.confirmButton,
              Color::Bytes(200, 140, 40), &PurchaseService::Confirm);
  return root;
}

}  // namespace

std::string PurchaseFailureReasonName(PurchaseFailureReason r) {
  switch (r) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "Unknown";
}

void PurchaseService::AddProduct(const Product& p) { S().products[p.id] = p; }

// The pointer leads into the map: adding other products leaves it valid, while adding the same id
// again overwrites the product it points to.
const Product* PurchaseService::FindProduct(const std::string& id) {
  auto it = S().products.find(id);
  return it == S().products.end() ? nullptr : &it->second;
}

void PurchaseService::SetPanelStyle(PurchasePanelStyle style) { S().style = std::move(style); }

void PurchaseService::Purchase(const std::string& productId, PurchaseComplete onComplete, PurchaseFailed onFailed) {
  // Holds onFailed by reference, so it must not be called once onFailed has been moved into the
  // state below.
  auto fail = [&](PurchaseFailureReason why) {
    if (onFailed) onFailed(productId, why);
  };
  if (StillWaiting()) return fail(PurchaseFailureReason::ExistingPurchasePending);
  const Product* product = FindProduct(productId);
  if (!product) return fail(PurchaseFailureReason::ProductUnavailable);
  ServiceState& s = S();
  s.waiting = true;
  s.purchase = {productId, std::move(onComplete), std::move(onFailed), {}};
  // Until this assignment `waiting` is true with a null panel, so a StillWaiting call from inside
  // BuildPanel would drop the purchase.
  s.purchase.panel = BuildPanel(*product);
  Log::Info("[Purchase] Asking to confirm " + productId);
}

void PurchaseService::Confirm() {
  if (!StillWaiting()) return;
  // The id and callbacks now live in this local, so they last through the call even if the
  // callback starts a new purchase.
  Waiting w = TakeWaiting();
  if (w.onComplete) w.onComplete(w.productId);
}

void PurchaseService::Cancel() {
  if (!StillWaiting()) return;
  Waiting w = TakeWaiting();
  if (w.onFailed) w.onFailed(w.productId, PurchaseFailureReason::UserCancelled);
}

bool PurchaseService::Pending() { return StillWaiting(); }

GameObject* PurchaseService::Panel() { return StillWaiting() ? S().purchase.panel.get() : nullptr; }

void PurchaseButton::Awake() {
  if (auto* button = GetComponent<Button>()) {
    // The listener can outlive this component; a click after that finds null and does nothing.
    Ref<PurchaseButton> self(this);
    button->AddListener([self] {
      if (PurchaseButton* b = self.get()) b->Buy();
    });
  }
}

// Both callbacks are passed as copies, so the same button can buy again.
void PurchaseButton::Buy() { PurchaseService::Purchase(productId, onPurchaseComplete, onPurchaseFailed); }

}  // namespace eng::services
