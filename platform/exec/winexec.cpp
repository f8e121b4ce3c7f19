#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "exec/exec_internal.h"
#include "kernel/host.h"
#include "winapi/exec.h"
#include "winapi/kernel.h"

extern char** environ;

namespace zt::exec {
namespace {

unsigned FromErrno(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case ENOMEM:
    case EAGAIN: return kOutOfResources;
    default: return kInvalidExe;  // EACCES, ENOEXEC, ELOOP, ...
  }
}

// This process's environment (the display and the drive mapping) with the
// show command for the new program.
std::vector<std::string> ChildEnvironment(UINT cmdShow) {
  std::vector<std::string> env;
  std::string prefix = std::string(kShowVariable) + "=";
  for (char** e = environ; e && *e; ++e)
    if (std::string(*e).rfind(prefix, 0) != 0) env.emplace_back(*e);
  env.push_back(prefix + std::to_string(cmdShow));
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The new program starts with default signal handling, an empty signal
// mask, no descriptors beyond the standard three, in the current DOS
// directory.
int Spawn(const std::string& host, std::vector<std::string>& argv, std::vector<std::string>& env,
          pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string dir = CurrentHostDirectory();
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> args = Pointers(argv), envp = Pointers(env);
  int error = posix_spawn(&pid, host.c_str(), &actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

}  // namespace
}  // namespace zt::exec

UINT WinExec(LPCSTR cmdLine, UINT cmdShow) {
  using namespace zt::exec;
  CommandLine command = SplitCommandLine(cmdLine ? cmdLine : "");
  std::string host;
  if (unsigned error = ResolveProgram(command.program, host)) return error;
  std::vector<std::string> argv{host};
  argv.insert(argv.end(), command.arguments.begin(), command.arguments.end());
  std::vector<std::string> env = ChildEnvironment(cmdShow);
  pid_t pid = 0;
  if (int error = Spawn(host, argv, env, pid)) return FromErrno(error);
  // Nobody waits for the program; a thread collects its exit status so it
  // does not stay behind as a zombie.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return pid > 31 ? static_cast<UINT>(pid) : 32u;
}
