/*
 * Keeps the name of each clip the mixer reports through its onPlay hook in one list shared by the
 * whole program; Listen empties it, and StopListening leaves it readable until the next Listen.
 */
#include "support/played_audio.h"

#include <algorithm>

#include "engine/audio/audio.h"

namespace eng::test {
namespace {

std::vector<std::string>& Heard() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void PlayedAudio::Listen() {
  Heard().clear();
  AudioMixer::Get().onPlay = [](const AudioClip& clip) { Heard().push_back(clip.name); };
}

void PlayedAudio::StopListening() { AudioMixer::Get().onPlay = nullptr; }

const std::vector<std::string>& PlayedAudio::Names() { return Heard(); }

int PlayedAudio::Count(const std::string& clipName) {
  return int(std::count(Heard().begin(), Heard().end(), clipName));
}

}  // namespace eng::test
