/*
 * Holds one descriptor per process whose flock marks the data folder as taken; closing it drops
 * the lock.
 */
#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "engine/paths.h"

namespace eng {
namespace {
int g_fd = -1;
}

std::string DataFolderLock::Acquire(const std::string& dir) {
  Release();
  const std::string path = AppPaths::Join(dir, "emberlode.lock");
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // flock needs no write access, so an existing lock file that is read-only still serves.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return "The data folder " + dir + " is in use by another copy of the game";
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
