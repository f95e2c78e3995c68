#pragma once
// The game's one persistent store: a process-wide map from keys to values,
// kept in "SaveData.dat" in the data folder. The operations are static; the
// store component reads the file at start-up (setting an unreadable one
// aside), switches writing on, runs the first-run refresh and writes the file
// on pause, resume and when it is destroyed, each time only when the file
// would change. Values are judged where they come in (the file, SetData), so
// reads only look up.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/boxed.h"
#include "core/save/save_value.h"
#include "engine/object.h"

namespace ember {

class AnalyticsEvent;

// The save file holds something that is not a save graph. Reading fails with
// it and stays due; the store component keeps the file aside and goes on.
class SaveFileUnreadable : public std::runtime_error {
 public:
  SaveFileUnreadable(const std::string& path, const std::string& reason)
      : std::runtime_error("The save file " + path + " cannot be read: " + reason), reason_(reason) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

class SaveManager : public eng::Component {
 public:
  // ---- the process-wide store
  // Only looks up: null (monostate) when absent, and before the store was read.
  static SaveValue GetData(const std::string& key);
  // Reads the store first when it is not yet read. A value of a key of the
  // save-key table is judged by its rule (SoundValue) before it is stored;
  // what was wrong is logged and the sound value stored instead.
  static void SetData(const std::string& key, SaveValue value);
  // SetData when the key has no value (absent or null), judged against the
  // store as read from the file, so a default never hides a saved value.
  static void SetDefault(const std::string& key, SaveValue value);
  static void RemoveData(const std::string& key);
  // Reads the file into the store once (again after a wipe); the store
  // component does it at start-up. Throws SaveFileUnreadable when the file
  // holds no save graph.
  static void ReadFromFile();
  static void WriteToFile();
  // WriteToFile, quietly skipped while writing is off or when the store
  // encodes to what this run last wrote and the file is still that one. Called at every point of progress (a
  // scene change, a move on the map) so that a game killed afterwards starts
  // again from there.
  static void WriteProgress();
  static void WipeFile();
  static void DisableWriting();
  static std::string nameOfSavingFile();
  static bool canWrite();
  static bool hasFileBeenRead();
  // How often this run asked to change the store (SetData, RemoveData, a wipe).
  static uint64_t Changes();
  // Keys in the order the file will hold them; only looks up.
  static std::vector<std::string> Keys();

  // ---- the component
  AnalyticsEvent* sessionEndEvent = nullptr;  // set by the content
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  std::string TypeName() const override { return "SaveManager"; }

 private:
  // Reads; an unreadable file is renamed "SaveData.dat.unreadable" (or the next
  // free "SaveData.dat.unreadable.N"), logged, and the store starts empty.
  static void ReadOrSetAside();
  static void WriteFile(bool skipUnchanged);
  ParamMap parameters_;
};

}  // namespace ember
