/*
 * Plays each journey of a plan in its own game process, several at a time, and gathers the records
 * they print. RunJourneys is one loop on one thread: it fills free slots through Spawn, polls the
 * pipes, and collects exit statuses. ReadSome passes the bytes through a LineSplitter to
 * Child::OnLine, which keeps the record lines. A started child is finished when its status has
 * been settled and its pipe is closed; Judge then decides the outcome, and the result goes to the
 * slot of its index, so the order of finishing does not matter.
 */
#include "simulate/journey_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/game_names.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace ember {

namespace {

using Clock = std::chrono::steady_clock;

// Longer lines are cut off and, if they claim to be records, counted as broken.
constexpr size_t kMaxLine = 4096;
// A child that has exited but whose pipe stays open (something it started
// still holds it) is let go after this long.
constexpr auto kOrphanPipeGrace = std::chrono::seconds(2);

// Splits a byte stream into lines, never holding more than kMaxLine bytes.
class LineSplitter {
 public:
  // May be called with pieces of any size: an unfinished line waits in `partial_` for the next
  // call, so a record split between two reads is joined again.
  template <class OnLine>
  void Feed(const char* data, size_t size, OnLine&& onLine) {
    for (size_t i = 0; i < size; ++i) {
      if (data[i] == '\n') {
        onLine(partial_, overlong_);
        partial_.clear();
        overlong_ = false;
      } else if (partial_.size() < kMaxLine) {
        partial_.push_back(data[i]);
      } else {
        // Set by the 4097th byte of a line; the rest is dropped up to the newline, which still
        // ends the line as usual.
        overlong_ = true;
      }
    }
  }
  // A last line without its newline: the child stopped in the middle of it.
  template <class OnLine>
  void Finish(OnLine&& onLine) {
    // Always passed on as cut, so a record without its newline counts as broken even if its text
    // looks complete.
    if (!partial_.empty() || overlong_) onLine(partial_, true);
    partial_.clear();
    overlong_ = false;
  }

 private:
  std::string partial_;
  bool overlong_ = false;
};

// One running game. `out` turns to -1 when the pipe is closed and `reaped` to true when the exit
// has been noticed; the two can happen in either order, and RunJourneys waits for both.
struct Child {
  JourneyResult result;
  // Still -1 after Spawn means that no process was started.
  pid_t pid = -1;
  int out = -1;  // read end of the child's stdout
  bool reaped = false;
  int status = 0;
  bool stoppedForTime = false;
  bool lostStatus = false;
  bool sawComplete = false;
  Clock::time_point started;
  Clock::time_point reapedAt;
  LineSplitter lines;

  // The line is a copy, so that a carriage return can be trimmed. A cut line keeps its beginning,
  // so the prefix test still recognises it, and it then counts as malformed without being parsed.
  void OnLine(std::string line, bool cut) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool claimsRecord = line.compare(0, kRecordPrefix.size(), kRecordPrefix) == 0;
    if (!claimsRecord) return;  // the game's other lines (battles, map, journey summaries)
    std::optional<JourneyRecord> record = cut ? std::nullopt : ParseRecord(line);
    if (!record) {
      ++result.malformedLines;
      return;
    }
    if (std::holds_alternative<CompleteEvent>(record->event)) sawComplete = true;
    result.records.push_back(std::move(*record));
  }
};

std::string ErrnoText(int err) { return std::strerror(err); }

// This process's environment for the children, with the data overlay the
// plan names and no other.
std::vector<std::string> ChildEnvironment(const JourneyPlan& plan) {
  // The "=" is part of the comparison, so a variable whose name merely begins with the same
  // letters is kept.
  const std::string overlayKey = std::string(env::kDataOverlay) + "=";
  std::vector<std::string> vars;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, overlayKey.c_str(), overlayKey.size()) != 0) vars.emplace_back(*e);
  if (!plan.dataOverlay.empty()) vars.push_back(overlayKey + plan.dataOverlay);
  return vars;
}

// Starts the child with its stdout on a pipe, stdin from /dev/null and
// stderr into a log beside its data folder. Fills `problem` on failure.
void Spawn(Child& c, const JourneyPlan& plan, std::vector<std::string>& environment) {
  const std::filesystem::path dataDir = plan.work / ("journey-" + std::to_string(c.result.index));
  const std::filesystem::path errLog = plan.work / ("journey-" + std::to_string(c.result.index) + ".stderr.log");
  std::error_code ec;
  // Clears what an earlier run left under the same index. create_directories returns false for a
  // folder that already exists, so a folder that could not be removed ends in the failure branch
  // too.
  std::filesystem::remove_all(dataDir, ec);
  if (!std::filesystem::create_directories(dataDir, ec)) {
    c.result.problem = "could not make the data folder " + dataDir.string() + ": " + ec.message();
    return;
  }
  int fds[2];
  // Close-on-exec keeps these ends out of children started later; one that inherited the write end
  // would hold the pipe open after this child is gone. The copy that dup2 makes as the child's
  // stdout does not carry the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    c.result.problem = "could not make a pipe: " + ErrnoText(errno);
    return;
  }
  std::vector<std::string> args = JourneyArguments(plan, c.result.index, dataDir);
  // posix_spawn wants arrays of pointers that end in null. They point into `args` and
  // `environment`, which must not change or go away before the call.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string errPath = errLog.string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Returns the error number itself and does not search PATH for the program.
  const int err = posix_spawn(&c.pid, plan.game.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go whether or not the start worked; while it is
  // open, reading never reaches the end of the stream.
  close(fds[1]);
  if (err != 0) {
    close(fds[0]);
    c.pid = -1;
    c.result.problem = "could not start " + plan.game + ": " + ErrnoText(err);
    return;
  }
  c.out = fds[0];
  c.started = Clock::now();
}

// Reads once per call, so one talkative child cannot hold up the others. An interrupted read is
// simply tried again on a later turn.
void ReadSome(Child& c) {
  char buf[65536];
  const ssize_t n = read(c.out, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  auto onLine = [&c](const std::string& line, bool cut) { c.OnLine(line, cut); };
  if (n > 0) {
    c.lines.Feed(buf, size_t(n), onLine);
    return;
  }
  // Reached at the end of the stream and on other read errors: the unfinished line is flushed, and
  // `out` = -1 tells RunJourneys that the output is over.
  c.lines.Finish(onLine);
  close(c.out);
  c.out = -1;
}

// The order of the tests matters. A child stopped for time also shows as killed by a signal, so
// that case comes first; a lost status leaves `status` at 0, which would otherwise pass for a
// normal exit. A nonzero exit fails the journey even if it was completed.
void Judge(Child& c, const JourneyPlan& plan) {
  JourneyResult& r = c.result;
  r.failed = true;
  if (c.stoppedForTime) {
    r.problem = "stopped after " + std::to_string(plan.wallLimit) + " wall seconds";
  } else if (c.lostStatus) {
    r.problem = "ended with an unknown exit status";
  } else if (WIFSIGNALED(c.status)) {
    const int sig = WTERMSIG(c.status);
    r.problem = "killed by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
  } else if (WIFEXITED(c.status) && WEXITSTATUS(c.status) != 0) {
    r.problem = "exit status " + std::to_string(WEXITSTATUS(c.status));
  } else if (!c.sawComplete) {
    r.failed = false;
    if (r.records.empty()) {
      r.problem = "exited without playing (no record lines)";
    } else {
      char last[64];
      std::snprintf(last, sizeof last, "%.0f", r.records.back().at);
      r.problem = "no journey complete within " + std::to_string(plan.secondsCap) +
                  " simulated seconds (the last record at " + last + ")";
    }
  } else {
    r.failed = false;
    r.finished = true;
  }
}

}  // namespace

// The seed is the plan's seed plus the journey's index in the whole run, so a shard plays journey
// 3 of seed 100 with seed 103, just as a single run would.
std::vector<std::string> JourneyArguments(const JourneyPlan& plan, int index, const std::filesystem::path& dataDir) {
  return {plan.game,
          "--headless",
          "--autoplay",
          "--journeys",
          "1",
          "--seed",
          std::to_string(plan.seed + index),
          "--data-dir",
          dataDir.string(),
          "--seconds",
          std::to_string(plan.secondsCap)};
}

std::vector<JourneyResult> RunJourneys(const JourneyPlan& plan,
                                       const std::function<void(const JourneyProgress&)>& onProgress) {
  std::vector<JourneyResult> results(size_t(std::max(plan.journeys, 0)));
  std::vector<std::string> environment = ChildEnvironment(plan);
  std::vector<std::unique_ptr<Child>> running;
  JourneyProgress progress;
  auto report = [&] {
    progress.running = int(running.size());
    if (onProgress) onProgress(progress);
  };
  auto finish = [&](JourneyResult r) {
    ++progress.done;
    if (!r.finished) ++progress.unfinished;
    // `index` counts from the start of the whole run and `results` from the plan's first journey:
    // with first = 3, journey 5 goes to slot 2.
    const size_t at = size_t(r.index - plan.first);
    results[at] = std::move(r);
  };

  int next = 0;
  auto lastReport = Clock::now();
  while (next < plan.journeys || !running.empty()) {
    // A job count below 1 is taken as 1, or the loop would never start a child.
    while (int(running.size()) < std::max(plan.jobs, 1) && next < plan.journeys) {
      auto c = std::make_unique<Child>();
      c->result.index = plan.first + next;
      c->result.seed = plan.seed + c->result.index;
      ++next;
      Spawn(*c, plan, environment);
      // A child that did not start has no pipe or exit to wait for, so it is finished here and
      // never enters `running`.
      if (c->pid < 0) {
        c->result.failed = true;
        finish(std::move(c->result));
        report();
        continue;
      }
      running.push_back(std::move(c));
    }

    // Rebuilt on each turn because children come and go. fds[i] belongs to owners[i], and the
    // pointers hold because `running` is not changed until the poll results are used.
    std::vector<pollfd> fds;
    std::vector<Child*> owners;
    bool waitingForExit = false;
    for (auto& c : running) {
      if (c->out >= 0) {
        fds.push_back({c->out, POLLIN, 0});
        owners.push_back(c.get());
      } else {
        waitingForExit = true;
      }
    }
    // An exit wakes no poll once the pipe is closed, so the wait drops to 10 ms then. Otherwise
    // 250 ms limits how late a passed wall limit is noticed.
    const int timeoutMs = waitingForExit ? 10 : 250;
    if (poll(fds.data(), fds.size(), timeoutMs) > 0) {
      for (size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadSome(*owners[i]);
    }

    const auto now = Clock::now();
    bool ended = false;
    for (auto it = running.begin(); it != running.end();) {
      Child& c = **it;
      if (!c.reaped) {
        // WNOHANG returns 0 while the child still runs, which leads on to the time check below.
        const pid_t got = waitpid(c.pid, &c.status, WNOHANG);
        if (got == c.pid) {
          c.reaped = true;
          c.reapedAt = now;
        } else if (got < 0 && errno == ECHILD) {
          // Reaped behind our back (SIGCHLD ignored by whoever started us): its status is lost.
          c.reaped = true;
          c.lostStatus = true;
          c.reapedAt = now;
        } else if (plan.wallLimit > 0 && !c.stoppedForTime && now - c.started > std::chrono::seconds(plan.wallLimit)) {
          // The killed child is collected by waitpid on a later turn; `stoppedForTime` prevents a
          // second kill and tells Judge the reason.
          kill(c.pid, SIGKILL);
          c.stoppedForTime = true;
        }
      }
      if (c.reaped && c.out >= 0 && now - c.reapedAt > kOrphanPipeGrace) {
        c.lines.Finish([&c](const std::string& line, bool cut) { c.OnLine(line, cut); });
        close(c.out);
        c.out = -1;
      }
      // An exit may be noticed before the last output has been read, so judging on the status
      // alone could lose the final records.
      if (c.reaped && c.out < 0) {
        Judge(c, plan);
        finish(std::move(c.result));
        it = running.erase(it);
        ended = true;
      } else {
        ++it;
      }
    }
    // Reports whenever a child has ended, and otherwise about once a second.
    if (ended || now - lastReport > std::chrono::seconds(1)) {
      lastReport = now;
      report();
    }
  }
  return results;
}

}  // namespace ember
