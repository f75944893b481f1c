// SPDX-License-Identifier: MIT
#include "Unprivileged.h"

#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a function in a forked child without root's rights and brings its text back through a pipe.
// Started as root, RunUnprivileged looks up the user nobody and has handOver give it the work
// folder; the child then drops to that user. Otherwise both steps are skipped. The parent reads
// the pipe to its end, waits for the child and turns a bad ending into a text.
void handOver(const std::string &folder, uid_t uid, gid_t gid) {
  std::error_code error;
  (void)!::chown(folder.c_str(), uid, gid);
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    (void)!::lchown(it->path().c_str(), uid, gid);
}

} // namespace

std::string RunUnprivileged(const std::string &workFolder, const std::function<std::string()> &body) {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  if (uid == 0) {
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody)
      return "no user nobody to drop to";
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
    // Must happen before the drop, because giving files to another user takes root's rights.
    handOver(workFolder, uid, gid);
  }
  int channel[2];
  if (::pipe(channel) != 0)
    return "no pipe to the child";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // The user id goes last: after setuid the process may no longer change its groups.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
      ::_exit(3);
    // The body works on the child's copy of memory. What it changes in captured variables is lost
    // to the caller; only the returned text gets across.
    const std::string text = body();
    (void)!::write(channel[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string text;
  char block[4096];
  // read gives 0 only once all write ends are closed, which is why the parent closed its own
  // first. Reading comes before waitpid because a text larger than the pipe's buffer would block
  // the child while the parent waited.
  for (ssize_t got; (got = ::read(channel[0], block, sizeof block)) > 0;)
    text.append(block, static_cast<std::size_t>(got));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status))
    return "the child ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0)
    return "the child could not drop its privileges";
  return text;
}
