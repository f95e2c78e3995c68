/*
 * Opens, writes, replaces and reads files while refusing anything but regular ones. The opens for
 * writing all go through OpenAt, which opens the folder first, then the name relative to it, and
 * lets KeepRegular check the descriptor it got. Replace builds on that: a temporary is created,
 * filled, flushed, closed and only then renamed over the target. Failures come back as -1, false
 * or a status with a reason, and errno matters between the helpers because CreateTemporary decides
 * from it whether to try another name. Reading has its own path, bounded by a size limit.
 */
#include "engine/safe_file.h"

#include <fcntl.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace eng {

namespace {

// Zero means the seam is off. OpenAt and WriteAll both ask it, so a descriptor opened earlier also
// starts failing once it is set.
std::atomic<int> g_failErr{0};
std::optional<uint64_t> g_freeBytes;

struct Split {
  std::string folder, name;
};
Split SplitPath(const std::string& path) {
  // "a/b.json" gives "a" and "b.json", "/b.json" gives "/" and "b.json", and a bare "b.json" gets
  // "." as its folder.
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The folder itself may be a link the player chose; only the file's own name is guarded.
class Folder {
 public:
  explicit Folder(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Turns a failed open or rename into a reason by looking at the name itself, without following a
// link. The text for `err` is used when the name is missing or holds a regular file, since then
// the kind of file explains nothing.
std::string WhatStandsThere(int dirFd, const std::string& name, int err) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) return "a link stands there; it is left alone";
    if (S_ISDIR(st.st_mode)) return "a folder stands there";
    if (S_ISFIFO(st.st_mode)) return "a FIFO stands there";
    if (!S_ISREG(st.st_mode)) return "something that is no regular file stands there";
  }
  return std::strerror(err);
}

bool SeamFails(std::string* why) {
  if (const int err = g_failErr.load()) {
    if (why) *why = std::strerror(err);
    // Set as a failing system call would, because CreateTemporary reads errno after a failed open.
    errno = err;
    return true;
  }
  return false;
}

// The descriptor when it is a regular file, else closed with the reason.
int KeepRegular(int fd, int dirFd, const std::string& name, std::string* why) {
  // Asks the open descriptor rather than the name, so the answer holds for the very file that will
  // be written even if the name changes meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (why) *why = WhatStandsThere(dirFd, name, EINVAL);
    errno = EINVAL;
    return -1;
  }
  // Non-blocking was only for the open; writes to a regular file block as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OpenAt(const std::string& path, int flags, mode_t mode, std::string* why) {
  if (SeamFails(why)) return -1;
  const Split s = SplitPath(path);
  Folder dir(s.folder);
  if (dir.fd() < 0) {
    if (why) *why = std::string("its folder cannot be opened (") + std::strerror(errno) + ")";
    return -1;
  }
  // O_NOFOLLOW makes a link at the final name fail the open, and O_NONBLOCK keeps a FIFO without a
  // reader from stalling it.
  const int fd = ::openat(dir.fd(), s.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    // The lookup for the message may overwrite errno, so it is kept and restored for the caller.
    const int err = errno;
    if (why) *why = WhatStandsThere(dir.fd(), s.name, err);
    errno = err;
    return -1;
  }
  return KeepRegular(fd, dir.fd(), s.name, why);
}

std::string RandomSuffix() {
  static thread_local std::mt19937 rng{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(6, 'x');
  // The subtraction leaves out the terminating NUL of the array, so only the 62 letters and digits
  // are drawn.
  for (char& c : s) c = kChars[rng() % (sizeof kChars - 1)];
  return s;
}

}  // namespace

int SafeFile::OpenForWriting(const std::string& path, int flags, std::string* why, mode_t mode) {
  // O_RDONLY is zero on Linux, so flags naming no access mode, such as O_APPEND alone, become
  // write-only, while O_RDWR stays as given.
  if ((flags & O_ACCMODE) == O_RDONLY) flags |= O_WRONLY;
  return OpenAt(path, flags | O_CREAT, mode, why);
}

int SafeFile::CreateNew(const std::string& path, std::string* why, mode_t mode) {
  return OpenAt(path, O_WRONLY | O_CREAT | O_EXCL, mode, why);
}

int SafeFile::CreateTemporary(const std::string& path, std::string* tempPath, std::string* why, mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = path + ".tmp" + RandomSuffix();
    const int fd = CreateNew(candidate, why, mode);
    if (fd >= 0) {
      *tempPath = candidate;
      return fd;
    }
    // Only a name already taken is worth another suffix; any other error would come back for the
    // next candidate too.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool SafeFile::WriteAll(int fd, std::span<const char> bytes, std::string* why) {
  size_t done = 0;
  while (done < bytes.size()) {
    if (SeamFails(why)) return false;
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (why) *why = std::strerror(errno);
      return false;
    }
    // A write may take only part: if 4 of 10 bytes went out, the next pass offers the remaining 6
    // from offset 4.
    done += size_t(n);
  }
  return true;
}

bool SafeFile::Replace(const std::string& path, std::span<const char> bytes, std::string* why) {
  std::string temp;
  const int fd = CreateTemporary(path, &temp, why);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, why);
  // The content must reach the disk before the rename; otherwise a crash could leave the final
  // name on an incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    if (why) *why = std::strerror(errno);
  }
  // Closes the descriptor even after an earlier failure, but then keeps the first reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    if (why) *why = std::strerror(errno);
  }
  // The temporary's name is `path` plus a suffix, so both names share one folder and a single
  // descriptor serves the rename and the cleanup.
  const Split to = SplitPath(path);
  const Split from = SplitPath(temp);
  Folder dir(to.folder);
  if (ok && ::renameat(dir.fd(), from.name.c_str(), dir.fd(), to.name.c_str()) != 0) {
    ok = false;
    if (why) *why = WhatStandsThere(dir.fd(), to.name, errno);
  }
  if (!ok) {
    ::unlinkat(dir.fd(), from.name.c_str(), 0);
    return false;
  }
  ::fsync(dir.fd());  // the rename itself lasts; a failure here leaves a good file either way
  return true;
}

int SafeFile::RemoveLeftoverTemporaries(const std::string& path) {
  const Split s = SplitPath(path);
  const std::string prefix = s.name + ".tmp";
  DIR* d = ::opendir(s.folder.c_str());
  if (!d) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // The length must match exactly: for "prefs.json" the prefix has 14 characters, so only names
    // of 20 qualify and a plain "prefs.json.tmp" is left alone.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlinkat(::dirfd(d), name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

bool SafeFile::CopyToNew(const std::string& from, const std::string& to, std::string* why) {
  ReadResult in = ReadRegular(from, size_t{256} << 20);
  if (in.status != ReadStatus::Ok) {
    if (why) *why = in.why;
    return false;
  }
  const int fd = CreateNew(to, why);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, in.bytes, why);
  if (::close(fd) != 0 && ok) {
    ok = false;
    if (why) *why = std::strerror(errno);
  }
  // Reached only after CreateNew made the file, so this never removes one that stood there before.
  if (!ok) ::unlink(to.c_str());
  return ok;
}

SafeFile::ReadResult SafeFile::ReadRegular(const std::string& path, size_t maxBytes, bool followLinks) {
  ReadResult r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    const int err = errno;
    // ELOOP has two causes: O_NOFOLLOW met a link at the final name, or resolving the path ran
    // through too many links. Looking at the name itself tells them apart.
    struct stat st {};
    if (err == ENOENT) {
      r.status = ReadStatus::Missing;
      r.why = "missing";
    } else if (err == ELOOP && !followLinks && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      r.status = ReadStatus::NotRegular;
      r.why = "a link";
    } else if (err == ELOOP) {
      r.status = ReadStatus::NotRegular;
      r.why = "a link loop";
    } else {
      r.why = std::string("not readable (") + std::strerror(err) + ")";
    }
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.status = ReadStatus::NotRegular;
    r.why = S_ISDIR(st.st_mode) ? "a folder" : S_ISFIFO(st.st_mode) ? "a FIFO" : "not a regular file";
    return r;
  }
  // Checked before the buffer is sized, so a huge file costs no memory.
  if (uint64_t(st.st_size) > maxBytes) {
    ::close(fd);
    r.status = ReadStatus::TooLarge;
    r.why = "larger than " + std::to_string(maxBytes) + " bytes";
    return r;
  }
  r.bytes.resize(size_t(st.st_size));
  size_t done = 0;
  for (;;) {
    if (done == r.bytes.size()) {
      // It may have grown since fstat; never past the bound.
      if (r.bytes.size() > maxBytes) break;
      // The one byte beyond the bound is how growth is noticed. With a bound of 100 and a file
      // that was 100 bytes, the buffer becomes 101: end of file leaves `done` at 100, while one
      // more byte makes it 101 and the result TooLarge.
      r.bytes.resize(std::min(maxBytes + 1, r.bytes.size() + 4096));
      if (done == r.bytes.size()) break;
    }
    const ssize_t n = ::read(fd, r.bytes.data() + done, r.bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      ::close(fd);
      r.status = ReadStatus::Failed;
      r.why = std::string("not readable (") + std::strerror(errno) + ")";
      r.bytes.clear();
      return r;
    }
    if (n == 0) break;
    done += size_t(n);
  }
  ::close(fd);
  // Drops the unused tail of the buffer, also when the file shrank after fstat.
  r.bytes.resize(done);
  if (done > maxBytes) {
    r.status = ReadStatus::TooLarge;
    r.why = "larger than " + std::to_string(maxBytes) + " bytes";
    r.bytes.clear();
    return r;
  }
  r.status = ReadStatus::Ok;
  return r;
}

std::optional<uint64_t> SafeFile::FreeBytes(const std::string& folder) {
  if (g_freeBytes) return g_freeBytes;
  struct statvfs st {};
  if (::statvfs(folder.c_str(), &st) != 0) return std::nullopt;
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize; widening first
  // keeps the product in 64 bits.
  return uint64_t(st.f_bavail) * st.f_frsize;
}

void SafeFile::FailWritesForTest(int err) { g_failErr = err; }
void SafeFile::FreeBytesForTest(std::optional<uint64_t> bytes) { g_freeBytes = bytes; }

}  // namespace eng
