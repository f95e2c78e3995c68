// Lookups by type keep a list per type: it must follow every addition,
// destruction, deactivation and renumbering of the registry, and cast to an
// interface that sits at an offset inside its component.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "support/harness.h"

using namespace eng;

namespace {

struct Numbered {
  virtual ~Numbered() = default;
  virtual int Number() const = 0;
};

// Fields before the component part, so the interface is not at offset 0.
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {1, 2, 3};
};

class Card : public Padding, public Component, public Numbered {
 public:
  int number = 0;
  int Number() const override { return number; }
};

class Plain : public Component {};

std::vector<int> Numbers(const Engine& e, bool includeInactive = false) {
  std::vector<int> out;
  for (Numbered* n : e.FindObjectsOfType<Numbered>(includeInactive)) out.push_back(n->Number());
  return out;
}

TEST(LookupIndex, FollowsAdditionsDestructionsAndRenumbering) {
  test::Harness h;
  std::vector<GameObject*> objects;
  auto add = [&](int number) {
    GameObject* go = GameObject::Create("Card" + std::to_string(number));
    go->AddComponent<Plain>();
    go->AddComponent<Card>()->number = number;
    objects.push_back(go);
  };
  h.Build([&] {
    for (int i = 0; i < 5; ++i) add(i);
  });
  EXPECT_EQ(Numbers(h.engine()), (std::vector<int>{0, 1, 2, 3, 4}));
  // The cast lands where the language's own does.
  Card* first = h.engine().FindObjectOfType<Card>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(h.engine().FindObjectOfType<Numbered>(), dynamic_cast<Numbered*>(static_cast<Component*>(first)));
  EXPECT_EQ(first->GetComponent<Numbered>()->Number(), 0);
  EXPECT_EQ(h.engine().FindObjectsOfType<Plain>().size(), 5u);

  Destroy(objects[1]);
  Destroy(objects[3]);
  EXPECT_EQ(Numbers(h.engine()).size(), 5u) << "gone at the end of the frame";
  h.Step();  // destroyed, and the registry closes its gaps
  EXPECT_EQ(Numbers(h.engine()), (std::vector<int>{0, 2, 4}));

  add(5);
  objects[2]->SetActive(false);
  EXPECT_EQ(Numbers(h.engine()), (std::vector<int>{0, 4, 5}));
  EXPECT_EQ(Numbers(h.engine(), true), (std::vector<int>{0, 2, 4, 5}));
  Destroy(objects[0]);
  h.Step();
  add(6);
  EXPECT_EQ(Numbers(h.engine(), true), (std::vector<int>{2, 4, 5, 6}));
  EXPECT_EQ(h.engine().FindObjectOfType<Card>()->number, 4);
  EXPECT_EQ(h.engine().FindObjectsOfType<Plain>(true).size(), 4u);
}

}  // namespace
