#pragma once
// What the mixer was asked to play since the harness last started: the name
// of every clip started, in order. A test's audio manager keeps the game's
// tables of silent clips, so a sound asked for is a sound heard here.
#include <string>
#include <vector>

namespace eng::test {

class PlayedAudio {
 public:
  // Listens to the mixer from now on and forgets what was heard before.
  static void Listen();
  static void StopListening();
  static const std::vector<std::string>& Names();
  static int Count(const std::string& clipName);
};

// How often a sound (or a track) was started.
inline int SoundCount(const std::string& name) { return PlayedAudio::Count(name); }

}  // namespace eng::test
