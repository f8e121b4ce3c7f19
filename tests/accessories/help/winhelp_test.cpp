// WinHelp across programs on one display: programs that use help
// (help_client) and the help engine WINHELP.EXE, on an Xvfb server of the
// test's own. The engine is found beside the calling program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "child_program.h"
#include "help_format.h"
#include "host_files.h"
#include "temp_drive.h"
#include "xvfb.h"

namespace fs = std::filesystem;

namespace zt::test {
namespace {

// The longest wait, in milliseconds, for a line from a client or for its end. The tests start
// help_client programs that make one request each and stay alive, read the lines they print, and
// learn the engine's state either from the client's own "engine" line or from a separate `query`
// run. Changes that happen later, such as closing or scrolling, are polled for.
constexpr int kLineMs = 15000;

// What an engine line tells: "engine <window> context <c> unknown <u>
// owners <o>", or "engine none".
struct EngineView {
  std::string window = "none";
  long context = 0, unknown = 0, owners = 0, scroll = 0;
};

// Reads by position and throws the labels away, so the order must match what SayEngine in
// help_client prints. After "engine none" the numbers stay 0, and an empty line leaves the window
// at "none" as well.
EngineView Parse(const std::string& line) {
  EngineView view;
  std::istringstream in(line);
  std::string word;
  in >> word >> view.window;
  if (view.window == "none") return view;
  in >> word >> view.context >> word >> view.unknown >> word >> view.owners >> word >> view.scroll;
  return view;
}

// The contents with one jump, to a topic too long for the window.
help::File SmallHelp() {
  help::File file;
  file.title = "Test Help";
  using help::BlockKind;
  using help::RunStyle;
  file.topics = {{1, "Contents", {{BlockKind::Paragraph, {{RunStyle::Jump, 300, "Editor"}}}}},
                 {300, "The editor", {}}};
  // Keywords refer to topics by position: 1 is the second topic, whose context is 300.
  file.keywords = {{"Editor", {1}}};
  for (int i = 0; i < 80; ++i)
    file.topics[1].blocks.push_back({BlockKind::Bullet, {{RunStyle::Plain, 0, "A line."}}});
  return file;
}

class WinHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "Xvfb did not start";
    // The file goes to the folder that serves as drive C, where clients name it C:\HELP\TEST.HLP.
    // The WINDOWS folder is made too, for the engine's WINHELP.INI.
    std::vector<uint8_t> bytes = help::WriteFile(SmallHelp());
    WriteHostFile(drive_ / "HELP" / "TEST.HLP", std::string(bytes.begin(), bytes.end()));
    fs::create_directories(drive_ / "WINDOWS");
  }

  // Returns while the client is still running, and the client holds its window so that it goes on
  // counting as a user of help. It prints "handed" before "engine", and callers wait for the lines
  // in that order.
  static std::unique_ptr<Child> Hold(const std::string& command, const std::string& data,
                                     const std::string& file = "C:\\HELP\\TEST.HLP") {
    return std::make_unique<Child>(
        std::vector<std::string>{BinaryDir() + "/help_client", "hold", file, command, data});
  }
  static EngineView Query() { return Parse(RunOutput({BinaryDir() + "/help_client", "query"})); }
  // The engine as the holding client saw it after its request.
  static EngineView Seen(Child& client) { return Parse(client.WaitFor("engine ", kLineMs)); }
  // The engine closes in its own time after the last HELP_QUIT, so this asks up to 500 times, 20
  // ms apart: at least 10 seconds before it gives up.
  static bool EngineGoes() {
    for (int i = 0; i < 500; ++i) {
      if (Query().window == "none") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The request is taken, and the engine shows its message box.
  static void ExpectReadErrorBoxFor(const char* file) {
    auto client = Hold("1", "300", file);
    // A result of 1 says only that the engine took the request. Whether the file can be read shows
    // later, in the engine's box.
    EXPECT_EQ(client->WaitFor("handed ", kLineMs), "handed 1");
    bool boxShown = false;
    for (int i = 0; i < 500 && !boxShown; ++i) {
      const std::vector<std::string> titles = StackedTitles();
      boxShown = std::find(titles.begin(), titles.end(), "Help") != titles.end();
      if (!boxShown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(boxShown) << "the engine says it cannot read " << file;
  }

  // The order of these members matters: drive_ is built from dir_ and driveC_ from drive_. They go
  // in reverse, so the mapping ends before its folder and the server goes last.
  XvfbServer server_;
  TempDir dir_;
  fs::path drive_ = dir_.path() / "C";
  DriveMapping driveC_{'C', drive_};
};

TEST_F(WinHelpTest, OneEngineServesEveryProgramAndClosesWhenTheLastIsDone) {
  auto first = Hold("1", "300");  // HELP_CONTEXT 300
  EXPECT_EQ(first->WaitFor("handed ", kLineMs), "handed 1");
  const EngineView started = Seen(*first);
  EXPECT_NE(started.window, "none") << "the engine was started";
  EXPECT_EQ(started.context, 300);
  EXPECT_EQ(started.owners, 1);

  auto second = Hold("1", "300");
  EXPECT_EQ(second->WaitFor("handed ", kLineMs), "handed 1");
  const EngineView reused = Seen(*second);
  // Window handles are the same for the programs on one display, so equal numbers from two clients
  // mean one engine.
  EXPECT_EQ(reused.window, started.window) << "the running engine took the second request";
  EXPECT_EQ(reused.owners, 2);

  // Ends the client's session; its window procedure then gives HELP_QUIT once and prints the
  // result.
  first->Signal(SIGTERM);
  EXPECT_EQ(first->WaitFor("quit ", kLineMs), "quit 1");
  first->Wait(kLineMs);
  EXPECT_EQ(Query().owners, 1) << "the engine stays for the other program";

  second->Signal(SIGTERM);
  EXPECT_EQ(second->WaitFor("quit ", kLineMs), "quit 1");
  EXPECT_TRUE(EngineGoes()) << "the last HELP_QUIT closes the engine";
  // Read only after the engine has gone, when the place of its window has been written.
  const std::string profile = ReadHostFile(drive_ / "WINDOWS" / "WINHELP.INI");
  EXPECT_NE(profile.find("Width="), std::string::npos) << "the place is kept: " << profile;
}

TEST_F(WinHelpTest, TheEngineOpensWhereItWasLastTime) {
  // Must be there before Hold, because that request starts the engine, which takes its place from
  // this file.
  WriteHostFile(drive_ / "WINDOWS" / "WINHELP.INI",
                "[Window]\r\nX=40\r\nY=30\r\nWidth=300\r\nHeight=260\r\n");
  auto client = Hold("1", "300");
  EXPECT_EQ(client->WaitFor("handed ", kLineMs), "handed 1");
  const std::string info = RunOutput({"xwininfo", "-name", "Test Help"});
  for (const char* line : {"Absolute upper-left X:  40", "Absolute upper-left Y:  30"})
    EXPECT_NE(info.find(line), std::string::npos) << line << " in " << info;
}

// Keys and clicks go to the engine's window through the X server.
void Input(const std::vector<std::string>& args) {
  // RunOutput returns when xdotool has ended, so inputs are sent in the order of the calls.
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  RunOutput(argv);
}

// The engine as it is once `holds` is true of it, or as it last was.
EngineView Until(const std::function<bool(const EngineView&)>& holds) {
  EngineView view;
  for (int i = 0; i < 250; ++i) {
    view = Parse(RunOutput({BinaryDir() + "/help_client", "query"}));
    if (holds(view)) return view;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return view;
}

TEST_F(WinHelpTest, JumpsAreFollowedByKeysAndClicksAndTopicsScroll) {
  // The steps below build on each other: the jump is followed from the contents, the long topic is
  // scrolled, and Back needs the jump to have been made.
  auto client = Hold("3", "0");
  EXPECT_EQ(client->WaitFor("handed ", kLineMs), "handed 1");
  EXPECT_EQ(Seen(*client).context, 1);
  const std::string engine =
      RunOutput({"sh", "-c", "xdotool search --name '^Test Help$' | head -n 1"});
  ASSERT_FALSE(engine.empty());
  // Keys go to the window with the focus, so wait until the engine has it. The search output ends
  // in a line end, which is cut off here.
  Input({"windowfocus", "--sync", engine.substr(0, engine.find('\n'))});

  Input({"key", "Tab", "Return"});
  EXPECT_EQ(Until([](const EngineView& v) { return v.context == 300; }).context, 300)
      << "Tab chose the jump, Enter followed it";
  Input({"key", "Next"});
  EXPECT_GT(Until([](const EngineView& v) { return v.scroll > 0; }).scroll, 0) << "Page Down";
  Input({"key", "ctrl+End"});
  // More than the "above 0" that Page Down had to reach, so the wait does not end on the old
  // position.
  const long bottom = Until([](const EngineView& v) { return v.scroll > 300; }).scroll;
  EXPECT_GT(bottom, 300) << "Ctrl+End goes to the end of the long topic";
  Input({"key", "ctrl+Home"});
  EXPECT_EQ(Until([](const EngineView& v) { return v.scroll == 0; }).scroll, 0) << "Ctrl+Home";
  Input({"key", "BackSpace"});
  EXPECT_EQ(Until([](const EngineView& v) { return v.context == 1; }).context, 1) << "Back";
}

TEST_F(WinHelpTest, AnUnknownContextShowsTheContentsAndSaysSo) {
  auto client = Hold("1", "999");
  EXPECT_EQ(client->WaitFor("handed ", kLineMs), "handed 1");
  const EngineView view = Seen(*client);
  EXPECT_EQ(view.context, 1) << "the contents";
  // Tells this fallback apart from a plain request for the contents, which shows the same context
  // with unknown 0.
  EXPECT_EQ(view.unknown, 1);
}

TEST_F(WinHelpTest, TheIndexIsTheContents) {
  auto client = Hold("3", "0");  // HELP_INDEX
  EXPECT_EQ(client->WaitFor("handed ", kLineMs), "handed 1");
  const EngineView view = Seen(*client);
  EXPECT_EQ(view.context, 1);
  EXPECT_EQ(view.unknown, 0);
}

TEST_F(WinHelpTest, AKeywordShowsItsTopicOrTheContents) {
  struct Case {
    const char* keyword;
    long context;
  };
  // "editor" matches the keyword "Editor" without regard to case and leads to position 1, context
  // 300. No topic has "nothing", so the contents appear.
  for (const Case& c : {Case{"editor", 300}, Case{"nothing", 1}}) {
    auto client = Hold("257", c.keyword);  // HELP_KEY
    EXPECT_EQ(client->WaitFor("handed ", kLineMs), "handed 1") << c.keyword;
    EXPECT_EQ(Seen(*client).context, c.context) << c.keyword;
  }
}

TEST_F(WinHelpTest, RequestsThatCannotBeHandedOverGiveFalse) {
  struct Case {
    const char* what;
    const char* file;
    const char* command;
  };
  // The last case names a file that exists, so only its command can be the reason for the refusal.
  const Case cases[] = {
      {"a name that is not a DOS path", "C:\\HELP\\BAD|NAME.HLP", "1"},
      {"a name with a wildcard", "C:\\HELP\\*.HLP", "1"},
      {"an unknown command", "C:\\HELP\\TEST.HLP", "77"},
  };
  for (const Case& c : cases) {
    auto client = Hold(c.command, "300", c.file);
    EXPECT_EQ(client->WaitFor("handed ", kLineMs), "handed 0") << c.what;
    EXPECT_EQ(Seen(*client).window, "none") << c.what << ": no engine was started";
  }
}

TEST_F(WinHelpTest, AMissingHelpFileIsReportedInABox) {
  ExpectReadErrorBoxFor("C:\\HELP\\MISSING.HLP");
}

TEST_F(WinHelpTest, ADamagedHelpFileIsReportedInABox) {
  WriteHostFile(drive_ / "HELP" / "DAMAGED.HLP", "ZTHELP and then nothing of a help file");
  ExpectReadErrorBoxFor("C:\\HELP\\DAMAGED.HLP");
}

TEST_F(WinHelpTest, QuitWithoutARunningEngineStartsNone) {
  auto client = Hold("2", "0");  // HELP_QUIT
  // With no engine there is nothing to close, which counts as success; the request must not start
  // one just to end it.
  EXPECT_EQ(client->WaitFor("handed ", kLineMs), "handed 1");
  EXPECT_EQ(Seen(*client).window, "none");
}

}  // namespace
}  // namespace zt::test
