// The help engine's own procedures on the headless backend: requests
// handed in as WinHelp hands them, keys and clicks as the user gives them,
// and every message through the engine's own loop filter (the dialog keys
// of its Search window and its buttons).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dlgmgr/host.h"
#include "engine_state.h"
#include "headless/headless.h"
#include "headless_pump.h"
#include "help_source.h"
#include "host_files.h"
#include "kernel/clock.h"
#include "kernel/host.h"
#include "temp_drive.h"
#include "user/host.h"

namespace {

// Builds a small help file from source text, writes it to a temporary drive and drives the help
// engine with it. Requests go in through HandleRequest, keys and clicks through the headless
// screen, and Pump then runs the engine's loop until things settle. The tests read the outcome
// from AnswerQuery and from the shared engine state, such as its layout, notice and search window.
// The last tests do the same with the clock's own help file.
constexpr char kHelpFile[] = "C:\\HELP\\TEST.HLP";

// The contents with two jumps and a picture, a topic long enough to
// scroll with a jump of its own, and a short one.
const char kSource[] =
    "% Test Help\n"
    "== 1 Contents\n"
    "keywords: contents\n"
    "See [the editor](300) or [the alarms](600).\n"
    "![Four squares](Squares)\n"
    "== 300 The reminder editor\n"
    "keywords: editor; editing; early warning\n"
    "[Alarms](600) come first.\n"
    "LINES\n"
    "== 600 Alarms\n"
    "keywords: alarm\n"
    "An alarm sounds when a reminder falls due, with a chime of its own.\n";

// 4 x 2: red, green, blue, white over white, blue, green, red.
help::Picture Squares() {
  // Each entry of pixels is an index into colours, row after row: the pixel at x 1, y 1 is entry
  // 5, which holds 2, blue.
  help::Picture picture;
  picture.width = 4;
  picture.height = 2;
  picture.colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  picture.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
  return picture;
}

// Parses kSource into a help file, with the LINES mark replaced by 80 numbered list lines so that
// topic 300 is long enough to scroll.
help::File TestHelp() {
  std::string source = kSource;
  std::string lines;
  for (int i = 0; i < 80; ++i) lines += "- Line " + std::to_string(i) + " of the editor.\n";
  // 6 is the length of "LINES" and its newline, so no empty line is left behind.
  source.replace(source.find("LINES\n"), 6, lines);
  help::File file;
  std::vector<std::string> errors;
  // Stands in for reading a picture file: whatever name the source gives, the result is Squares.
  auto load = [](const std::string&, help::Picture& picture, std::string&) {
    picture = Squares();
    return true;
  };
  // The message after << is only evaluated when the check fails, so errors.at(0) is not reached
  // with an empty list.
  EXPECT_TRUE(help::ParseSource(source, file, errors, load)) << errors.at(0);
  return file;
}

// Starts the engine afresh for each test with the contents topic of TEST.HLP on show. The helpers
// are static so that the captureless lambdas in the case tables can call them.
class HelpEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> bytes = help::WriteFile(TestHelp());
    zt::test::WriteHostFile(drive_.HostPath("HELP/TEST.HLP"),
                            std::string(bytes.begin(), bytes.end()));
    zt::InitKernel();
    zt::UseVirtualClock({1996, 3, 12, 10, 30, 0, 2});
    zt::SetBackend(zt::CreateHeadlessBackend(800, 600));
    zt::user::InitUser();
    zt::dlg::RegisterControlClasses();
    ASSERT_TRUE(StartEngine(HandleFromValue<HINSTANCE>(1), "", SW_SHOWNORMAL));
    // Command 1 asks for a context, here 1, the contents; 7 is the owner. The help file has to be
    // on the drive by now.
    Ask("1 1 7");
  }
  void TearDown() override {
    EndEngine();
    zt::user::ShutdownUser();
    zt::UseSystemClock();
  }

  // A request as WinHelp words it: "<command> <data> <owner>", the file.
  static LRESULT Ask(const std::string& request) {
    const LRESULT taken = HandleRequest(request + " " + kHelpFile);
    // Some work is posted rather than done within the request, so the queue is emptied before a
    // test looks at the result.
    Pump();
    return taken;
  }
  // The engine's loop, until nothing is left to do.
  static void Pump() {
    // Handling input can post messages and repaints, and these can post more, so the queue is
    // emptied and the backend left to settle several times over.
    for (int round = 0; round < 3; ++round) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The filter goes first, as in a dialog loop: a message it takes has been dealt with and
        // must not be dispatched a second time.
        if (EngineTakesMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      zt::headless::PumpUntilIdle();
    }
  }
  static zt::HeadlessBackend& Screen() { return *zt::CurrentHeadless(); }
  // A character of 0 stands for a key that types nothing, such as Tab's neighbours Page Up and
  // End.
  static void Key(unsigned key, unsigned character = 0) {
    Screen().Type(key, character);
    Pump();
  }
  static void WithControl(unsigned key) {
    Screen().KeyDown(VK_CONTROL);
    // Key pumps before Ctrl is released, so the engine still finds Ctrl down when it handles the
    // key.
    Key(key);
    Screen().KeyUp(VK_CONTROL);
    Pump();
  }
  static void TypeText(const std::string& text) {
    // For letters, digits and the blank, the virtual key code equals the upper-case character; the
    // character typed keeps its own case.
    for (char c : text) Key(static_cast<unsigned>(std::toupper(c)), static_cast<unsigned>(c));
  }
  // The headless screen takes clicks and gives pixels in screen coordinates, while the layout
  // counts from the window's client area.
  static POINT OnScreen(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
  }
  static void ClickIn(HWND window, int x, int y) {
    const POINT at = OnScreen(window, x, y);
    Screen().Click(at.x, at.y);
    Pump();
  }
  static void ClickButton(ButtonId id) {
    RECT box{};
    // The buttons array starts at the Contents button, so ids are turned into indexes by
    // subtracting the first id. The click lands in the middle of the button.
    GetClientRect(engine.buttons[id - kContentsButton], &box);
    ClickIn(engine.buttons[id - kContentsButton], box.right / 2, box.bottom / 2);
  }
  // The context number of the topic on show, asked for through the engine's query interface.
  static long Context() { return static_cast<long>(AnswerQuery(kQueryContext)); }
  // Returns the first piece of a jump, whose text may be split over several pieces. If there is
  // none, the test is marked as failed and the first piece of the layout is returned, because a
  // reference has to refer to something.
  static const Piece& PieceOfJump(int jump) {
    for (const Piece& piece : engine.layout.pieces)
      if (piece.jump == jump) return piece;
    ADD_FAILURE() << "no jump " << jump;
    return engine.layout.pieces.front();
  }
  static std::vector<std::string> ListItems() {
    // 202 is the list box of the search window. The History list uses the same window and control,
    // so this serves both.
    HWND list = GetDlgItem(engine.search, 202);
    std::vector<std::string> items;
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[128] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }

  zt::test::TempDrive drive_;
};

TEST_F(HelpEngineTest, JumpsAreFollowedByClickAndByTabThenEnter) {
  struct Case {
    const char* how;
    std::function<void()> act;
    long context;
  };
  // Tab steps through the jumps in order and wraps round: with two jumps, the third Tab is back at
  // the first. The rows expecting context 1 are the ones where nothing may be followed.
  const Case cases[] = {
      {"a click on the first jump",
       [] {
         const Piece& piece = PieceOfJump(0);
         ClickIn(engine.text, piece.x + 2, piece.y + piece.height / 2);
       },
       300},
      {"a click on the second jump's last word",
       [] {
         // Begins with the jump's first piece and is overwritten by each later one, so the loop
         // ends with the last word.
         Piece last = PieceOfJump(1);
         for (const Piece& piece : engine.layout.pieces)
           if (piece.jump == 1) last = piece;
         ClickIn(engine.text, last.x + 2, last.y + 2);
       },
       600},
      {"Tab, Enter", [] { Key(VK_TAB), Key(VK_RETURN); }, 300},
      {"Tab, Tab, Enter", [] { Key(VK_TAB), Key(VK_TAB), Key(VK_RETURN); }, 600},
      {"Tab three times comes round to the first",
       [] { Key(VK_TAB), Key(VK_TAB), Key(VK_TAB), Key(VK_RETURN); }, 300},
      {"Shift+Tab goes to the last",
       [] {
         Screen().KeyDown(VK_SHIFT);
         Key(VK_TAB);
         Screen().KeyUp(VK_SHIFT);
         Key(VK_RETURN);
       },
       600},
      {"a click beside the jumps", [] { ClickIn(engine.text, 5, 3); }, 1},
      {"Enter before any Tab", [] { Key(VK_RETURN); }, 1},
  };
  for (const Case& c : cases) {
    // Returns to the contents for each case, since the one before may have ended on topic 300 or
    // 600.
    Ask("3 0 7");  // the contents
    ASSERT_EQ(Context(), 1);
    // Keys go to the window with the focus; without this check a lost key could pass for a jump
    // not followed.
    ASSERT_EQ(GetFocus(), engine.text) << c.how;
    c.act();
    EXPECT_EQ(Context(), c.context) << c.how;
  }
}

TEST_F(HelpEngineTest, BackRetracesTheWayAndHistoryListsEveryTopicShown) {
  Ask("1 300 7");
  Ask("1 600 7");
  // The way so far is 1, 300, 600, so Back shows 300 and Backspace then shows 1, which uses the
  // way up.
  ClickButton(kBackButton);
  EXPECT_EQ(Context(), 300);
  Key(VK_BACK);
  EXPECT_EQ(Context(), 1) << "Backspace is Back too";
  EXPECT_FALSE(IsWindowEnabled(engine.buttons[kBackButton - kContentsButton]))
      << "nothing is left to go back to";

  ClickButton(kHistoryButton);
  ASSERT_TRUE(engine.search);
  // Five entries for three topics: going back shows a topic again, and each showing is listed,
  // repeats included.
  EXPECT_EQ(ListItems(), (std::vector<std::string>{"Contents", "The reminder editor", "Alarms",
                                                   "The reminder editor", "Contents"}))
      << "latest first";
  // Entry 2, counted from 0, is Alarms.
  SendMessage(GetDlgItem(engine.search, 202), LB_SETCURSEL, 2, 0);
  Key(VK_RETURN);
  EXPECT_EQ(Context(), 600) << "Enter shows the chosen topic";
  EXPECT_FALSE(engine.search) << "and closes the list";
  // The way back was empty before History was used, so this proves that choosing from the list put
  // the contents on it.
  ClickButton(kBackButton);
  EXPECT_EQ(Context(), 1) << "a topic from History can be left with Back";
}

TEST_F(HelpEngineTest, PagesAndEndsOfALongTopic) {
  Ask("1 300 7");
  RECT view{};
  GetClientRect(engine.text, &view);
  // The furthest scroll position, at which the last line of the topic meets the bottom of the
  // window.
  const int largest = engine.layout.height - view.bottom;
  ASSERT_GT(largest, 2 * view.bottom) << "the topic is longer than three windows";
  struct Case {
    const char* key;
    std::function<void()> press;
    std::function<bool(int)> holds;
  };
  // The cases run on from one another without a reset. Two Page Downs and one Page Up leave the
  // text a little below the top; End without Ctrl must leave it in that range, and the paging keys
  // must stop at either end.
  const Case cases[] = {
      {"Page Down", [] { Key(VK_NEXT); }, [&](int y) { return y > view.bottom / 2; }},
      {"Page Down again", [] { Key(VK_NEXT); }, [&](int y) { return y > view.bottom; }},
      {"Page Up", [] { Key(VK_PRIOR); }, [&](int y) { return y > 0 && y < view.bottom; }},
      {"End without Ctrl", [] { Key(VK_END); }, [&](int y) { return y > 0 && y < view.bottom; }},
      {"Ctrl+End", [] { WithControl(VK_END); }, [&](int y) { return y == largest; }},
      {"Page Down at the end", [] { Key(VK_NEXT); }, [&](int y) { return y == largest; }},
      {"Ctrl+Home", [] { WithControl(VK_HOME); }, [](int y) { return y == 0; }},
      {"Page Up at the top", [] { Key(VK_PRIOR); }, [](int y) { return y == 0; }},
  };
  for (const Case& c : cases) {
    c.press();
    const int y = static_cast<int>(AnswerQuery(kQueryScroll));
    EXPECT_TRUE(c.holds(y)) << c.key << ": scrolled to " << y << " of " << largest;
    // The scroll bar is a control with a position of its own, so it is compared with the engine's.
    EXPECT_EQ(GetScrollPos(engine.scrollBar, SB_CTL), y) << c.key << ": the scroll bar follows";
  }
}

TEST_F(HelpEngineTest, TabScrollsAJumpOutOfSightIntoView) {
  Ask("1 300 7");
  // The topic's only jump stands at its top, so scrolling to the end puts it out of sight.
  WithControl(VK_END);
  ASSERT_GT(AnswerQuery(kQueryScroll), 0);
  Key(VK_TAB);
  const Piece& jump = PieceOfJump(0);
  RECT view{};
  GetClientRect(engine.text, &view);
  const int y = static_cast<int>(AnswerQuery(kQueryScroll));
  EXPECT_LE(y, jump.y) << "the topic's one jump, at its top, is in sight again";
  // Together with the check above, this asks for the whole height of the jump to be in view, not
  // just its first line.
  EXPECT_GE(y + view.bottom, jump.y + jump.height);
  Key(VK_RETURN);
  EXPECT_EQ(Context(), 600);
}

TEST_F(HelpEngineTest, SearchFindsByKeywordAsYouTypeAndByAnyWordOfTheText) {
  struct Case {
    const char* typed;
    std::vector<std::string> listed;
    long shown;  // after Enter
  };
  const Case cases[] = {
      {"", {"alarm", "contents", "early warning", "editing", "editor"}, 600},
      {"e", {"early warning", "editing", "editor"}, 300},
      {"ed", {"editing", "editor"}, 300},
      {"EDITO", {"editor"}, 300},
      {"ALA", {"alarm"}, 600},
      // No keyword begins so: the topics with every word in their text.
      {"chime", {"Alarms"}, 600},
      {"the editor", {"Contents", "The reminder editor"}, 1},
      {"line 42", {"The reminder editor"}, 300},
      {"squares", {"Contents"}, 1},  // a picture's caption
      {"nowhere", {}, 1},
  };
  for (const Case& c : cases) {
    // Going back to the contents makes context 1 the expected result when nothing is found and
    // Enter changes nothing.
    Ask("3 0 7");
    ClickButton(kSearchButton);
    ASSERT_TRUE(engine.search) << c.typed;
    // 201 is the text box of the search window.
    ASSERT_EQ(GetFocus(), GetDlgItem(engine.search, 201)) << "typing goes to the text box";
    TypeText(c.typed);
    EXPECT_EQ(ListItems(), c.listed) << c.typed;
    Key(VK_RETURN);
    EXPECT_EQ(Context(), c.shown) << c.typed;
    // With an empty list there is no topic to show, so the window has to be closed with Esc
    // instead.
    if (c.listed.empty()) {
      EXPECT_TRUE(engine.search) << "with nothing found, Enter leaves the window up";
      Key(VK_ESCAPE);
    }
    EXPECT_FALSE(engine.search) << c.typed << ": Enter (or Esc) closes the window";
  }
}

TEST_F(HelpEngineTest, CtrlCAndCtrlInsCopyTheTopicsText) {
  const help::File file = TestHelp();
  for (unsigned key : {unsigned{'C'}, unsigned{VK_INSERT}}) {
    Ask("1 600 7");
    WithControl(key);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL block = GetClipboardData(CF_TEXT);
    ASSERT_TRUE(block);
    // The text is copied into a string before the block is unlocked, because EmptyClipboard frees
    // the block.
    const std::string copied = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
    // Emptying the clipboard keeps the second key from passing on the text the first one copied.
    EmptyClipboard();
    CloseClipboard();
    // topics[2] is Alarms, the third topic in kSource. The check below also pins the form: title,
    // blank line, text, with CR LF line ends.
    EXPECT_EQ(copied, help::PlainText(file.topics[2])) << key;
    EXPECT_EQ(copied.rfind("Alarms\r\n\r\nAn alarm sounds", 0), 0u) << copied;
  }
}

TEST_F(HelpEngineTest, APictureIsLaidOutAndDrawnWithItsCaptionUnderIt) {
  const Piece* picture = nullptr;
  const Piece* caption = nullptr;
  for (const Piece& piece : engine.layout.pieces) {
    if (piece.picture >= 0) picture = &piece;
    // The layout splits text into words that keep the blank after them, so the caption's first
    // piece is "Four " and not the whole caption.
    if (piece.text == "Four ") caption = &piece;
  }
  ASSERT_TRUE(picture);
  // The picture keeps its own size of 4 by 2, so each of its pixels can be compared with one pixel
  // of the screen below.
  EXPECT_EQ(picture->width, 4);
  EXPECT_EQ(picture->height, 2);
  ASSERT_TRUE(caption);
  EXPECT_GE(caption->y, picture->y + picture->height);
  EXPECT_EQ(caption->font, kFontItalic);
  const help::Picture squares = Squares();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const POINT at = OnScreen(engine.text, picture->x + x, picture->y + y);
      // Row y starts at entry y * 4: the pixel at x 3, y 1 is entry 7, colour 0, red.
      EXPECT_EQ(Screen().ScreenPixel(at.x, at.y),
                squares.colours[squares.pixels[static_cast<size_t>(y * 4 + x)]])
          << x << "," << y;
    }
}

TEST_F(HelpEngineTest, AnUnknownContextShowsTheContentsWithANotice) {
  struct Case {
    const char* request;
    long context;
    bool unknown;
    const char* notice;
  };
  // Command 1 asks for a context, 3 for the contents and 4 for help on using help. An unknown
  // context is still answered with 1 and falls back to the contents; the rows after it show that
  // the next request clears the mark.
  const Case cases[] = {
      {"1 999 7", 1, true, "The topic asked for (context 999) is not in this help file."},
      {"1 600 7", 600, false, ""},
      {"3 0 7", 1, false, ""},
      {"4 0 7", 1, false, "Use Contents, Search, Back and History above"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(c.request), 1) << c.request;
    EXPECT_EQ(Context(), c.context) << c.request;
    EXPECT_EQ(AnswerQuery(kQueryUnknownAsked), c.unknown ? 1 : 0) << c.request;
    // Finding the text at position 0 means the notice begins with it, so a row may give just the
    // opening words.
    EXPECT_EQ(engine.notice.rfind(c.notice, 0), 0u) << c.request << ": " << engine.notice;
    if (*c.notice) {
      EXPECT_EQ(engine.layout.pieces.front().font, kFontItalic) << "the notice leads the topic";
    }
  }
}

TEST_F(HelpEngineTest, AHelpFileWithADamagedPictureIsRefusedWithABox) {
  std::vector<uint8_t> bytes = help::WriteFile(TestHelp());
  bytes.back() = 0xFF;  // two pixels of colour 15, of a picture of four colours
  zt::test::WriteHostFile(drive_.HostPath("HELP/DAMAGED.HLP"),
                          std::string(bytes.begin(), bytes.end()));
  // The box that tells is posted, to open after the answer; it is not
  // pumped here.
  EXPECT_EQ(HandleRequest("1 1 7 C:\\HELP\\DAMAGED.HLP"), 1) << "the request is taken";
  // SetUp had loaded a good file; the failed one must not leave that file or its pictures in
  // place.
  EXPECT_FALSE(engine.loaded);
  EXPECT_EQ(engine.readError, "has a damaged picture");
  EXPECT_TRUE(engine.pictures.empty());
  MSG box{};
  // Using the same number for both ends of the range fetches this message alone. Removing it also
  // keeps the box from opening later.
  EXPECT_TRUE(PeekMessage(&box, engine.window, kReportUnreadable, kReportUnreadable, PM_REMOVE));
}

// The clock's own help file, as the build makes it.
class ClockHelpTest : public HelpEngineTest {
 protected:
  void SetUp() override {
    // Read as binary, so that no byte is altered as a line end.
    std::ifstream in(ZT_CLOCK_HELP_FILE, std::ios::binary);
    ASSERT_TRUE(in) << ZT_CLOCK_HELP_FILE;
    std::stringstream bytes;
    bytes << in.rdbuf();
    zt::test::WriteHostFile(drive_.HostPath("ZT/ZENTRAVE.HLP"), bytes.str());
    // The base class starts the engine on TEST.HLP, so the first AskClock also makes it change
    // files.
    HelpEngineTest::SetUp();
  }
  // Works as Ask does, but names the clock's help file.
  static LRESULT AskClock(const std::string& request) {
    const LRESULT taken = HandleRequest(request + " C:\\ZT\\ZENTRAVE.HLP");
    Pump();
    return taken;
  }
};

TEST_F(ClockHelpTest, EveryPlaceOfTheProgramThatOpensHelpFindsItsTopic) {
  struct Case {
    const char* place;
    const char* request;  // as ShowHelp hands it over
    long context;
    bool unknown;
  };
  // This file's contents topic has context 8, so both the plain request for the contents and the
  // unknown context 12345 end there; only the latter is marked as unknown.
  const Case cases[] = {
      {"start-up", "1 200 9", 200, false},
      {"main dialog (context 8, the index)", "3 0 9", 8, false},
      {"reminder editor", "1 300 9", 300, false},
      {"configure dialog", "1 400 9", 400, false},
      {"choose-reminder dialog", "1 500 9", 500, false},
      {"a context the file lacks", "1 12345 9", 8, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AskClock(c.request), 1) << c.place;
    EXPECT_EQ(Context(), c.context) << c.place;
    EXPECT_EQ(AnswerQuery(kQueryUnknownAsked), c.unknown ? 1 : 0) << c.place;
    // The window title is expected to come from the help file now on show, not from TEST.HLP
    // opened before it.
    char title[64] = {};
    GetWindowText(engine.window, title, sizeof title);
    EXPECT_STREQ(title, "Zentraver Help") << c.place;
  }
}

TEST_F(ClockHelpTest, EveryTopicCanBeReachedFromTheContents) {
  AskClock("3 0 9");
  const help::File& file = engine.file;
  ASSERT_TRUE(engine.loaded);
  ASSERT_EQ(file.title, "Zentraver Help");
  std::vector<bool> reached(file.topics.size(), false);
  // Topics reached but not yet read, used as a stack and started with topic 0, the contents.
  std::vector<size_t> next{0};
  reached[0] = true;
  while (!next.empty()) {
    const size_t topic = next.back();
    next.pop_back();
    for (const help::Block& block : file.topics[topic].blocks)
      for (const help::Run& run : block.runs) {
        // The result is negative when no topic has that context. The style is tested as well, so
        // that only runs that really are jumps count as a way to a topic.
        const int to = help::FindTopic(file, run.jump);
        if (run.style == help::RunStyle::Jump && to >= 0 && !reached[static_cast<size_t>(to)]) {
          // Marked before it is pushed, so a topic goes on the stack once at most and jumps that
          // lead in a circle still come to an end.
          reached[static_cast<size_t>(to)] = true;
          next.push_back(static_cast<size_t>(to));
        }
      }
  }
  // Each topic is checked on its own, so a failure names the title that no chain of jumps leads
  // to.
  for (size_t t = 0; t < file.topics.size(); ++t) EXPECT_TRUE(reached[t]) << file.topics[t].title;
}

}  // namespace
