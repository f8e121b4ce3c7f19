// Two real programs on one display, each on the whole platform (program
// entry, windows with window procedures, the message loop): finding each
// other, sends, posts and broadcasts, a DDE conversation with the freeing
// rules on both sides, a receiver that does not answer or dies, WinExec,
// the previous instance, and the keyboard focus across programs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "child_program.h"
#include "png_reader.h"
#include "temp_drive.h"
#include "xvfb.h"

namespace fs = std::filesystem;

namespace zt::test {
namespace {

// Longer than the five seconds a send to a stopped program takes, so that its result line still
// arrives in time.
constexpr int kLineMs = 10000;

// Each test has a display and a C: drive of its own. The programs are locals of the test bodies,
// so they are destroyed before the display they run on.
class StationProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.running()) << "Xvfb did not start"; }

  static std::string Probe() { return BinaryDir() + "/station_probe"; }
  static std::unique_ptr<Child> Start(std::vector<std::string> args) {
    args.insert(args.begin(), Probe());
    return std::make_unique<Child>(args);
  }
  // A server program with its window up; the display-wide number it got
  // for the shared name.
  std::unique_ptr<Child> StartServer(const std::string& title, std::string* name = nullptr) {
    auto server = Start({"server", title});
    // Read in the order the server prints them: lines passed over while waiting are gone. "ready"
    // comes after the window is made, so a client started later can find it.
    std::string line = server->WaitFor("name ", kLineMs);
    if (name) *name = line;
    EXPECT_NE(server->WaitFor("ready ", kLineMs), "");
    return server;
  }
  // Reads lines until one starts with `prefix`; the rest of it.
  static std::string Value(Child& child, const std::string& prefix) {
    // The added space tells "release" from "release-freed". A line that never comes gives
    // "(none)", which fails the comparison and shows up in its message.
    std::string line = child.WaitFor(prefix + " ", kLineMs);
    return line.empty() ? "(none)" : line.substr(prefix.size() + 1);
  }

  // The order matters: the drive path is built from dir_, and the mapping from the drive path.
  XvfbServer server_;
  TempDir dir_;
  fs::path drive_ = dir_.path() / "C";
  DriveMapping driveC_{'C', drive_};
};

TEST_F(StationProgramsTest, ProgramsFindSendPostAndBroadcastToEachOther) {
  std::string serverName;
  auto server = StartServer("ProbeServer", &serverName);
  auto client = Start({"talk", "ProbeServer"});
  EXPECT_EQ(Value(*client, "found"), "1");
  EXPECT_EQ(Value(*client, "byclass"), "1 1")
      << "class compared without case; a wrong class finds nothing";
  EXPECT_EQ(Value(*client, "add"), "5");
  EXPECT_EQ(Value(*client, "callback"), "50") << "a send answered by a send back";
  EXPECT_EQ(Value(*client, "post"), "1");
  // serverName holds the whole line, so the prefix is put back. Equal numbers show that a
  // registered name means the same message in both programs.
  EXPECT_EQ("name " + Value(*client, "name"), serverName);
  EXPECT_EQ(Value(*client, "hello-here"), "1") << "the broadcast reaches its sender's program";
  // Printed while the client was running and read only now; the post was made before the
  // broadcast, so its line comes first.
  EXPECT_EQ(Value(*server, "posted"), "7 8");
  EXPECT_NE(Value(*server, "hello"), "(none)") << "the broadcast reaches the other program";
  EXPECT_EQ(client->Wait(kLineMs), 0);
}

TEST_F(StationProgramsTest, DdeConversationFreesEveryBlockOnBothSides) {
  auto server = StartServer("ProbeServer");
  auto client = Start({"dde", "ProbeServer"});
  // The client prints this straight after the send without running a message loop, so a posted ACK
  // would still show link 0.
  EXPECT_EQ(Value(*client, "link"), "1 server=1") << "the ACK came inside the broadcast send";
  EXPECT_EQ(Value(*server, "initiate"), "Topics");

  EXPECT_EQ(Value(*client, "release"), "text-ok=1 flags=b000");
  EXPECT_EQ(Value(*client, "release-freed"), "1") << "the copy here is the client's to free";
  // No "freed" part follows, since the server frees only a block that is still valid.
  EXPECT_EQ(Value(*server, "data-ack"), "RELEASE 8000 valid=0")
      << "passed: the server's block is gone";

  EXPECT_EQ(Value(*client, "refuse"), "text-ok=1 flags=b000");
  EXPECT_EQ(Value(*client, "refuse-copy-valid"), "0")
      << "refused: the client's copy is freed for it";
  EXPECT_EQ(Value(*server, "data-ack"), "RELEASE 0 valid=1 freed=1")
      << "refused: still the server's";

  EXPECT_EQ(Value(*client, "keep"), "text-ok=1 flags=9000");
  // Accepted, yet the copy goes: without fRelease the client never owns it.
  EXPECT_EQ(Value(*client, "keep-copy-valid"), "0");
  EXPECT_EQ(Value(*server, "data-ack"), "KEEP 8000 valid=1 freed=1");

  EXPECT_EQ(Value(*client, "give"), "text-ok=1 flags=3000");
  EXPECT_EQ(Value(*client, "give-freed"), "1");
  EXPECT_EQ(Value(*server, "gave"), "valid=0") << "given away without an ACK";

  EXPECT_EQ(Value(*server, "execute"), "[CreateGroup(Probe)][ShowGroup(Probe,1)] copy-valid=0");
  // The ACK carries the block in its high word, and it must be the very handle the client
  // allocated, still valid at its full size.
  EXPECT_EQ(Value(*client, "exec-ack"), "1 status=8000 own-handle=1 valid=1 freed=1")
      << "the ACK hands back the client's own block";
  EXPECT_EQ(Value(*client, "terminated"), "1");
  // The server prints the bare word, so Value, which looks for a following space, would not find
  // it.
  EXPECT_NE(server->WaitFor("terminate", kLineMs), "");
  EXPECT_EQ(client->Wait(kLineMs), 0);
}

TEST_F(StationProgramsTest, ASendToAProgramThatDoesNotAnswerOrDiesGivesZero) {
  auto server = StartServer("ProbeServer");
  // A stopped process keeps its window, so the client still finds it, but no message is answered.
  server->Signal(SIGSTOP);
  auto client = Start({"send", "ProbeServer", "add"});
  std::string result = Value(*client, "result");
  // Resumed once the result is in, because the second half needs a running server.
  server->Signal(SIGCONT);
  // Splits a line such as "0 ms 5003" into "0", "ms" and 5003. If no line came, waited stays -1
  // and the lower bound fails.
  std::istringstream stopped(result);
  std::string zero, ms;
  long waited = -1;
  stopped >> zero >> ms >> waited;
  EXPECT_EQ(zero, "0") << result;
  EXPECT_GE(waited, 4500) << "the bound is five seconds";
  EXPECT_LT(waited, 20000);

  auto killer = Start({"send", "ProbeServer", "die"});
  std::istringstream died(Value(*killer, "result"));
  died >> zero >> ms >> waited;
  EXPECT_EQ(zero, "0");
  EXPECT_LT(waited, 4000) << "a receiver that died ends the wait before the bound";
  // The server left through _Exit(0), so it ended by the kDie message and not by a signal.
  EXPECT_EQ(server->Wait(kLineMs), 0);
}

TEST_F(StationProgramsTest, WinExecStartsAProgramByItsDosPathAndNothingElse) {
  fs::create_directories(drive_ / "BIN");
  // The probe doubles as the program to start, reached by its DOS path through the C: mapping.
  fs::copy_file(Probe(), drive_ / "BIN" / "PROBE.EXE");
  const fs::path marker = fs::path(dir_.path()) / "pwned";

  auto started = Start({"exec", "C:\\BIN\\PROBE.EXE", "args", "one", "two"});
  std::string a = started->ReadLine(kLineMs), b = started->ReadLine(kLineMs);
  // Both programs write to the same output and either may be first, so the lines are put in a
  // fixed order.
  if (a.rfind("exec ", 0) == 0) std::swap(a, b);
  EXPECT_EQ(a, "args one two");
  // WinExec reports success with a value above 31; lower values are error codes. The substr skips
  // "exec ".
  EXPECT_GT(std::atoi(b.substr(5).c_str()), 31) << b;

  // Were the line handed to a shell, the semicolon or the $( ) would run touch and create the
  // marker. The started program must get them as plain words.
  auto tricked = Start({"exec", "C:\\BIN\\PROBE.EXE", "args", "x;touch", marker.string(), "$(touch",
                        marker.string() + ")"});
  EXPECT_EQ(tricked->WaitFor("args ", kLineMs),
            "args x;touch " + marker.string() + " $(touch " + marker.string() + ")");
  // Here the semicolon sits against the path, so it has to count as part of a file name that does
  // not exist.
  auto glued = Start({"exec", "C:\\BIN\\PROBE.EXE;touch", marker.string()});
  EXPECT_EQ(Value(*glued, "exec"), "2") << "no such file";
  auto missing = Start({"exec", "C:\\NOWHERE\\PROBE.EXE"});
  EXPECT_EQ(Value(*missing, "exec"), "3") << "no such directory";
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(StationProgramsTest, SecondCopySeesThePreviousInstanceAndRaisesIt) {
  auto first = Start({"instance", "ProbeSolo"});
  ASSERT_NE(Value(*first, "first"), "(none)");
  // Spans 0 to 400 across and 250 to 450 down, over the probe's window of 240 by 120 at 60,300.
  Child cover({"xmessage", "-geometry", "400x200+0+250", "cover"});
  bool covered = false;
  // Waits up to 200 x 25 ms = 5 s for the cover to be topmost; otherwise the window could count as
  // raised without having been covered.
  for (int i = 0; i < 200 && !covered; ++i) {
    covered = !StackedTitles().empty() && StackedTitles().front() == "xmessage";
    if (!covered) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_TRUE(covered);
  int status = -1;
  // The exact output shows that the copy was given a previous instance, found its window and ended
  // instead of opening one of its own.
  EXPECT_EQ(RunOutput({Probe(), "instance", "ProbeSolo"}, &status), "second 1\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  bool raised = false;
  // The stacking order may change a little after the second copy has ended, so it is polled for up
  // to 2 s.
  for (int i = 0; i < 100 && !raised; ++i) {
    raised = StackedTitles().front() == "ProbeSolo";
    if (!raised) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(raised);
}

TEST_F(StationProgramsTest, FocusGoesToAnotherProgramsWindowAndBack) {
  auto server = StartServer("FocusTarget");
  auto client = Start({"focus", "FocusTarget"});
  EXPECT_EQ(Value(*client, "own"), "1");
  // The old focus is returned and WM_KILLFOCUS names the foreign window, both by the time SetFocus
  // returns.
  EXPECT_EQ(Value(*client, "handed"), "old-own=1 killed-for-target=1");
  EXPECT_EQ(Value(*client, "foreign"), "1") << "GetFocus names the other program's window";
  EXPECT_NE(server->WaitFor("setfocus", kLineMs), "");
  // Printed after 700 ms of message handling, so late focus reports from the display have had time
  // to upset the result.
  EXPECT_EQ(Value(*client, "alert-on-top"), "1 focus-stays-foreign=1");
  EXPECT_EQ(Value(*client, "back"), "1");
  EXPECT_NE(server->WaitFor("killfocus", kLineMs), "");
  EXPECT_EQ(client->Wait(kLineMs), 0);
}

TEST_F(StationProgramsTest, ServerWindowAppearsOnTheScreen) {
  auto server = StartServer("ProbeServer");
  const std::string png = (dir_.path() / "server.png").string();
  int status = -1;
  RunOutput({BinaryDir() + "/zt_screenshot", "--title", "ProbeServer", png}, &status);
  // Stops here on failure, as there may be no picture to read.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadPng(png, width, height, pixels));
  // The size MakeWindow asks for, caption included.
  EXPECT_EQ(width, 240);
  EXPECT_EQ(height, 120);
  // The middle pixel is at 60 * 240 + 120 = 14520. Pixels hold red in the high byte, so RGB(0,
  // 128, 255) reads 0x0080FF, while the COLORREF itself is 0xFF8000.
  EXPECT_EQ(pixels[static_cast<size_t>(height / 2) * width + width / 2], 0x0080FFu)
      << "the client area in the class brush's colour";
}

}  // namespace
}  // namespace zt::test
