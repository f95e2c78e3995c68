/*
 * Keeps packaged resources in maps by path and fills them lazily from registered generators.
 * Sprite and clip lookups that miss call Generate, which runs one waiting generator with a
 * matching prefix, then look again until the entry appears or no generator matches. Text and
 * template lookups only read their maps, so they do not find what a waiting generator would add.
 * Adding under a path already used for the same kind replaces the entry.
 */
#include "engine/resources.h"

namespace eng {

Resources& Resources::Get() {
  static Resources r;
  return r;
}

void Resources::AddSprite(const std::string& path, SpritePtr sprite) { sprites_[path] = std::move(sprite); }
void Resources::AddSprites(const std::string& path, std::vector<SpritePtr> s) { sheets_[path] = std::move(s); }
void Resources::AddText(const std::string& path, std::string text) { texts_[path] = std::move(text); }
void Resources::AddTemplate(const std::string& path, Template t) { templates_[path] = std::move(t); }
void Resources::AddClip(const std::string& name, AudioClipPtr clip) { clips_[name] = std::move(clip); }
void Resources::AddAsset(const std::string& path, std::shared_ptr<void> asset) { assets_[path] = std::move(asset); }

void Resources::AddGenerator(std::vector<std::string> prefixes, Generator make) {
  pending_.push_back(std::make_shared<Pending>(Pending{std::move(prefixes), std::move(make)}));
}

bool Resources::Generate(const std::string& path) const {
  for (size_t i = 0; i < pending_.size(); ++i) {
    for (const std::string& prefix : pending_[i]->prefixes) {
      // A match at position 0 is a prefix test; the first match in registration order wins, not
      // the longest prefix.
      if (path.rfind(prefix, 0) != 0) continue;
      // Out of the list first: the generator may look up its own paths.
      std::shared_ptr<Pending> p = pending_[i];
      pending_.erase(pending_.begin() + long(i));
      p->make(const_cast<Resources&>(*this));
      return true;
    }
  }
  return false;
}

void Resources::GenerateAll() {
  // Starts from the front each time, because a running generator may add others or use them up
  // through its lookups.
  while (!pending_.empty()) {
    std::shared_ptr<Pending> p = pending_.front();
    pending_.erase(pending_.begin());
    p->make(*this);
  }
}

bool Resources::HasSprite(const std::string& path) const {
  while (!FindSprite(path))
    if (!Generate(path)) return false;
  return true;
}

SpritePtr Resources::LoadSprite(const std::string& path) const {
  if (!HasSprite(path)) return nullptr;
  // A path in both maps yields the single sprite here, while LoadAllSprites prefers the set.
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  if (auto it = sheets_.find(path); it != sheets_.end() && !it->second.empty()) return it->second.front();
  return nullptr;
}

std::vector<SpritePtr> Resources::LoadAllSprites(const std::string& path) const {
  if (!HasSprite(path)) return {};
  if (auto it = sheets_.find(path); it != sheets_.end()) return it->second;
  if (auto it = sprites_.find(path); it != sprites_.end()) return {it->second};
  return {};
}

const std::string* Resources::LoadText(const std::string& path) const {
  auto it = texts_.find(path);
  // The pointer reaches into the map, so it must not be used after Clear.
  return it == texts_.end() ? nullptr : &it->second;
}

const Template* Resources::LoadTemplate(const std::string& path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : &it->second;
}

AudioClipPtr Resources::LoadClip(const std::string& name) const {
  auto it = clips_.find(name);
  while (it == clips_.end()) {
    if (!Generate(name)) return nullptr;
    it = clips_.find(name);
  }
  return it->second;
}

void Resources::Clear() {
  sprites_.clear();
  sheets_.clear();
  texts_.clear();
  templates_.clear();
  clips_.clear();
  assets_.clear();
  // Generators that have not run yet are dropped too.
  pending_.clear();
}

}  // namespace eng
