#pragma once
// Packaged resources looked up by path, the way the game asks for them
// ("Skills/Modifiers/Plus1_Modifier", "NumberCardSprites", "Portraits/..").
// Content registers pictures and sounds at start-up or, to keep start-up
// short and memory small, as generators that run on the first lookup of a
// path under one of their prefixes; lookups of a path nothing provides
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
  // `make` registers what it provides through the Add calls above. It runs
  // once, on the first lookup of a missing path that starts with one of
  // `prefixes` ("Title/" for a folder, "UI/Logo" for one path); what it adds
  // then answers every later lookup.
  using Generator = std::function<void(Resources&)>;
  void AddGenerator(std::vector<std::string> prefixes, Generator make);
  // Runs every generator still waiting (tools and tests that want everything).
  void GenerateAll();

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
  bool HasSprite(const std::string& path) const;
  size_t SpriteCount() const { return sprites_.size() + sheets_.size(); }
  void Clear();

 private:
  // Runs the waiting generator for `path`, if any; true if one ran.
  bool Generate(const std::string& path) const;
  bool FindSprite(const std::string& path) const { return sprites_.count(path) || sheets_.count(path); }

  struct Pending {
    std::vector<std::string> prefixes;
    Generator make;
  };
  // Lookups are const to their callers; a lookup that runs a generator fills the maps.
  mutable std::vector<std::shared_ptr<Pending>> pending_;
  std::map<std::string, SpritePtr> sprites_;
  std::map<std::string, std::vector<SpritePtr>> sheets_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, Template> templates_;
  std::map<std::string, AudioClipPtr> clips_;
  std::map<std::string, std::shared_ptr<void>> assets_;
};

}  // namespace eng
