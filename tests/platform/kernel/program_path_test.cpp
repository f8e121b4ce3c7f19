// A program started from any host directory finds, reads and saves the
// file beside it through its module file name; one whose own name DOS
// cannot spell is told so, by name.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "temp_drives.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using ProgramPathTest = TempDrives;

struct Finished {
  int status = -1;
  std::string output;
};

// Runs the program without a shell and collects what it prints.
Finished RunProgram(const fs::path& program) {
  Finished run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char chunk[512];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
    run.output.append(chunk, static_cast<size_t>(n));
  close(out[0]);
  if (spawned == 0 && waitpid(pid, &run.status, 0) == pid && WIFEXITED(run.status))
    run.status = WEXITSTATUS(run.status);
  return run;
}

// A copy of the probe program at `program`, with "loaded" beside it.
void InstallProbe(const fs::path& program) {
  fs::create_directories(program.parent_path());
  fs::copy_file(fs::read_symlink("/proc/self/exe").parent_path() / "module_path_probe", program);
  fs::path beside = program;
  std::ofstream(beside.replace_extension(".DAT"), std::ios::binary) << "loaded";
}

TEST_F(ProgramPathTest, TheFileBesideTheProgramIsFoundAndSavedFromAnyDirectory) {
  const std::string longName(130, 'd');
  const struct {
    fs::path dir;       // below the test's directory
    const char* drive;  // the drive the program's DOS path is on
  } cases[] = {
      {"plain", "Z:"},
      {"C/APPS", "C:"},
      {"odd:colon", "Y:"},
      {"odd|bar", "Y:"},
      {"odd\"quote", "Y:"},
      {"odd*star", "Y:"},
      {"odd\\backslash", "Y:"},
      {"odd\ttab", "Y:"},
      {"C/inside|C", "Y:"},
      {longName, "Y:"},
      {fs::path(std::string(60, 'a')) / std::string(60, 'b'), "Y:"},
  };
  for (const auto& c : cases) {
    const fs::path program = root_ / c.dir / "PROBE.EXE";
    InstallProbe(program);
    const Finished run = RunProgram(program);
    EXPECT_EQ(run.status, 0) << c.dir << ": " << run.output;
    const std::string dos = run.output.substr(0, run.output.find('\n'));
    EXPECT_EQ(dos.substr(0, 2), c.drive) << c.dir;
    EXPECT_LT(dos.size(), size_t{OFS_MAXPATHNAME}) << c.dir;
    EXPECT_EQ(run.output.substr(run.output.find('\n') + 1), "read loaded\nsave 0\n") << c.dir;
    EXPECT_EQ(ReadHost(root_ / c.dir / "PROBE.DAT"), "saved") << c.dir;
  }
}

TEST_F(ProgramPathTest, AProgramWhoseOwnNameDOSCannotSpellIsToldSoByName) {
  for (const std::string& name :
       {std::string("PRO|BE.EXE"), std::string("PRO:BE.EXE"), std::string(130, 'p') + ".EXE"}) {
    const fs::path program = root_ / "dir" / name;
    InstallProbe(program);
    const Finished run = RunProgram(program);
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_NE(run.output.find(program.string() + " has no DOS path"), std::string::npos)
        << run.output;
  }
}

}  // namespace
