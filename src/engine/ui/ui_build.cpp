/*
 * Builds UI objects in code: a rectangle comes first, and its transform is then passed on to
 * receive a picture or a text component.
 */
#include "engine/ui/ui_build.h"

#include "engine/resources.h"

namespace eng::build {

Transform* Rect(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  go->transform().SetAnchoredPosition(pos);
  go->transform().SetSizeDelta(size);
  return &go->transform();
}

UIImage* Picture(Transform& t, const std::string& sprite, Color color, bool touchable) {
  auto* img = t.gameObject().AddComponent<UIImage>();
  img->sprite = sprite.empty() ? nullptr : Resources::Get().LoadSprite(sprite);
  img->color = color;
  img->raycastTarget = touchable;
  return img;
}

Text* TextOn(Transform& t, const std::string& text, const TextStyle& style) {
  // Text switches raycastTarget off in its constructor, so the label takes no touches unless a
  // caller turns it on.
  auto* label = t.gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = style.size;
  label->color = style.color;
  label->alignment = style.align;
  label->bold = style.bold;
  label->wrap = style.wrap;
  return label;
}

Text* Label(Transform& parent, const std::string& name, const std::string& text, float size) {
  Transform* t = Rect(name, &parent, {0, 0}, {0, 0});
  // Stretch replaces the zero placeholders above. Colour, alignment and wrapping keep the Text
  // defaults: white, centred, wrapping.
  t->Stretch();
  auto* label = t->gameObject().AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  return label;
}

}  // namespace eng::build
