#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/paths.h"
#include "engine/safe_file.h"

namespace eng {
namespace {
int g_fd = -1;

// The lock file, made if missing; a lock file the player may only read still
// locks. Never a link or anything but a regular file.
int OpenLockFile(const std::string& path, std::string* why) {
  int fd = SafeFile::OpenForWriting(path, O_RDWR, why);
  if (fd >= 0 || errno != EACCES) return fd;
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

std::string DataFolderLock::Acquire(const std::string& dir) {
  Release();
  // Nothing is written in such a folder, so a second copy cannot harm it.
  if (!AppPaths::WritingProblem().empty()) return {};
  const std::string path = AppPaths::Join(dir, "emberlode.lock");
  std::string why;
  const int fd = OpenLockFile(path, &why);
  if (fd < 0) {
    AppPaths::StopWriting("The lock file " + path + " cannot be opened (" + why +
                          "), so a second copy could not be kept out; playing without saving");
    return {};
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return "The data folder " + dir + " is in use by another copy of the game";
    AppPaths::StopWriting("The lock file " + path + " cannot be locked (" + std::strerror(err) +
                          "), so a second copy could not be kept out; playing without saving");
    return {};
  }
  g_fd = fd;
  return {};
}

void DataFolderLock::Release() {
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
}

}  // namespace eng
