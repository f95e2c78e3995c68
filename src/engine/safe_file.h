#pragma once
// Files the game writes in its own folders (the data folder, the cache): made
// there without following a link planted at the name, and read only when they
// are regular files of a bounded size. Every write of the game goes through
// here, so one test seam can fail them all as a read-only or full disk would.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace eng {

class SafeFile {
 public:
  // Opens `path` for writing (`flags` adds O_APPEND, O_TRUNC, O_RDWR...),
  // creating it when missing. A link, a folder or a FIFO at the name is never
  // opened: -1 with `why` saying what stands there.
  static int OpenForWriting(const std::string& path, int flags, std::string* why, mode_t mode = 0644);
  // Makes a file that did not exist (O_EXCL); whatever stands at the name stays.
  static int CreateNew(const std::string& path, std::string* why, mode_t mode = 0644);
  // A new temporary file beside `path`, named "<path>.tmpXXXXXX"; its name
  // goes to `tempPath`.
  static int CreateTemporary(const std::string& path, std::string* tempPath, std::string* why, mode_t mode = 0644);
  // Writes `bytes` to a temporary beside `path`, flushes it and renames it
  // over `path`: a crash leaves the old file whole, and a link at `path` is
  // replaced by the file, never written through.
  static bool Replace(const std::string& path, std::span<const char> bytes, std::string* why);
  // A new file `to` (O_EXCL) holding what the regular file `from` holds.
  static bool CopyToNew(const std::string& from, const std::string& to, std::string* why);
  // Removes the regular files "<path>.tmpXXXXXX" an interrupted Replace left;
  // returns how many.
  static int RemoveLeftoverTemporaries(const std::string& path);
  // Writes all of `bytes` to `fd`, as far as the test seam allows.
  static bool WriteAll(int fd, std::span<const char> bytes, std::string* why);

  enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };
  struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    std::string why;  // what stands at the name, for a message ("a folder", "a link loop", ...)
  };
  // The content of a regular file of at most `maxBytes`, opened without
  // blocking (a FIFO cannot stall it) and sized before anything is read.
  // Outside the game's own folders a link may be followed (`followLinks`).
  static ReadResult ReadRegular(const std::string& path, size_t maxBytes, bool followLinks = false);

  // Bytes the player may still write in `folder`; nullopt when unknown.
  static std::optional<uint64_t> FreeBytes(const std::string& folder);
  // Test seams: every write through here fails with `err` (EROFS, ENOSPC; 0
  // turns it off), and FreeBytes answers `bytes` (nullopt: the real disk).
  static void FailWritesForTest(int err);
  static void FreeBytesForTest(std::optional<uint64_t> bytes);
};

}  // namespace eng
