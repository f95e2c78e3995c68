#pragma once
// "SaveData.dat": the store's entries as one binary object graph in the
// format of engine/nrbf, holding the game's `SaveManagement.Data` record.
// Reading accepts exactly the classes the store uses: a value of another
// kind costs that value only, a structure it cannot follow the whole file;
// writing goes to a temporary file beside the target and renames it over, so
// a failed write never damages the previous save.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/save/save_keys.h"
#include "core/save/save_value.h"

namespace ember {

// Library name the file carries for the game's own record types.
extern const char* const kSaveLibraryName;

class SaveFile {
 public:
  struct Result {
    bool ok = false;
    bool missing = false;  // the file does not exist (ok is false)
    // The file exists but may not be opened, or is no regular file (a folder,
    // a FIFO): nothing was read, and nothing says the content is bad.
    bool cannotOpen = false;
    std::vector<SaveEntry> entries;  // in file order
    std::string error;  // names the record and byte offset for a bad file
    // What a readable file holds in a form no key keeps, with why. A value
    // that cannot be read stands in `entries` as null under its key (the
    // report's `key`); an entry with no usable key, or a key's second entry,
    // is left out (an empty `key`). RepairSaveEntries takes these.
    std::vector<SaveValueReport> unreadable;
  };
  struct WriteResult {
    bool ok = false;
    std::string error;
  };

  // A zero-length file is an empty store; bytes after the graph's end are ignored.
  static Result Read(const std::string& path);
  static Result Decode(std::span<const uint8_t> bytes);

  // Throws std::invalid_argument for entries no file can hold (a key twice).
  static std::vector<uint8_t> Encode(const std::vector<SaveEntry>& entries);
  static WriteResult Write(const std::string& path, const std::vector<SaveEntry>& entries);
  // Writes already encoded bytes the same safe way (temporary file, flush, rename).
  static WriteResult WriteBytes(const std::string& path, std::span<const uint8_t> bytes);

  // Removes what interrupted writes left beside `path` ("<name>.tmpXXXXXX");
  // returns how many.
  static int RemoveLeftoverTemporaries(const std::string& path);

  // Deleting a missing file is not an error.
  static WriteResult Delete(const std::string& path);

  // Test seam: the next writes fail, as a full disk would, once this many
  // bytes of the new file are written. std::nullopt turns it off.
  static void FailWritesAfterBytesForTest(std::optional<size_t> bytes);

  static constexpr size_t kMaxFileBytes = size_t{64} << 20;
};

}  // namespace ember
