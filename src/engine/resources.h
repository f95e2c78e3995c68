#pragma once
// Packaged resources looked up by path, the way the game asks for them
// ("Skills/Modifiers/Plus1_Modifier", "NumberCardSprites", "Portraits/..").
// Content registers everything at start-up; lookups of a missing path
// return empty and the caller logs what it needed.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/image.h"

namespace eng {

class GameObject;
class Transform;
// A template builds an object tree under `parent` and returns its root.
using Template = std::function<GameObject*(Transform* parent)>;

class Resources {
 public:
  static Resources& Get();

  void AddSprite(const std::string& path, SpritePtr sprite);
  void AddSprites(const std::string& path, std::vector<SpritePtr> sprites);  // loaded as a set
  void AddText(const std::string& path, std::string text);
  void AddTemplate(const std::string& path, Template t);
  void AddClip(const std::string& name, AudioClipPtr clip);
  // Data assets (skills and the like) are stored type-erased; the game knows their type.
  void AddAsset(const std::string& path, std::shared_ptr<void> asset);

  SpritePtr LoadSprite(const std::string& path) const;
  // The set registered under `path`; a single sprite there yields a set of one.
  std::vector<SpritePtr> LoadAllSprites(const std::string& path) const;
  const std::string* LoadText(const std::string& path) const;
  const Template* LoadTemplate(const std::string& path) const;
  AudioClipPtr LoadClip(const std::string& name) const;
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& path) const {
    auto it = assets_.find(path);
    return it == assets_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }
  // Every path below `folder/` that holds a template (roster pickers use this).
  std::vector<std::string> TemplatesUnder(const std::string& folder) const;

  bool HasSprite(const std::string& path) const { return sprites_.count(path) || sheets_.count(path); }
  size_t SpriteCount() const { return sprites_.size() + sheets_.size(); }
  void Clear();

 private:
  std::map<std::string, SpritePtr> sprites_;
  std::map<std::string, std::vector<SpritePtr>> sheets_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, Template> templates_;
  std::map<std::string, AudioClipPtr> clips_;
  std::map<std::string, std::shared_ptr<void>> assets_;
};

}  // namespace eng
