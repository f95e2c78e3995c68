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

SpritePtr Resources::LoadSprite(const std::string& path) const {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  if (auto it = sheets_.find(path); it != sheets_.end() && !it->second.empty()) return it->second.front();
  return nullptr;
}

std::vector<SpritePtr> Resources::LoadAllSprites(const std::string& path) const {
  if (auto it = sheets_.find(path); it != sheets_.end()) return it->second;
  if (auto it = sprites_.find(path); it != sprites_.end()) return {it->second};
  return {};
}

const std::string* Resources::LoadText(const std::string& path) const {
  auto it = texts_.find(path);
  return it == texts_.end() ? nullptr : &it->second;
}

const Template* Resources::LoadTemplate(const std::string& path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : &it->second;
}

AudioClipPtr Resources::LoadClip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> Resources::TemplatesUnder(const std::string& folder) const {
  std::vector<std::string> out;
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (auto it = templates_.lower_bound(prefix); it != templates_.end() && it->first.rfind(prefix, 0) == 0; ++it)
    out.push_back(it->first);
  return out;
}

void Resources::Clear() {
  sprites_.clear();
  sheets_.clear();
  texts_.clear();
  templates_.clear();
  clips_.clear();
  assets_.clear();
}

}  // namespace eng
