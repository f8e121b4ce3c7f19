// ShowHelp: what the help engine is handed, help used, and the request to
// close help when the ruler window closes or the session ends.
#include "dialogs/help.h"
#include "headless/headless.h"
#include "headless_pump.h"
#include "program_dialog_fixture.h"
#include "ruler/state.h"

namespace {

constexpr char kHelpFile[] = "C:\\ZT\\ZENTRAVE.HLP";

class ShowHelpTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    UseRealHelp();
    StartWith("");
  }
};

// A request as made to ShowHelp, and the command and data the engine should be handed for it.
struct HelpCase {
  const char* what;
  UINT command;
  DWORD data;
  UINT handedCommand;
  DWORD handedData;
};

TEST_F(ShowHelpTest, RequestGoesToTheEngineForTheRulerWithTheMainContextAsTheIndex) {
  // Command and data decide together: HELP_CONTEXT with 8 becomes HELP_INDEX with 0, while
  // HELP_QUIT with 8 passes through unchanged.
  const HelpCase cases[] = {
      {"main dialog: the index", HELP_CONTEXT, 8, HELP_INDEX, 0},
      {"getting started", HELP_CONTEXT, 200, HELP_CONTEXT, 200},
      {"reminder editor", HELP_CONTEXT, 300, HELP_CONTEXT, 300},
      {"configure dialog", HELP_CONTEXT, 400, HELP_CONTEXT, 400},
      {"choose-reminder dialog", HELP_CONTEXT, 500, HELP_CONTEXT, 500},
      {"8 with another command stays", HELP_QUIT, 8, HELP_QUIT, 8},
      {"quit", HELP_QUIT, 0, HELP_QUIT, 0},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the comparison also proves that ShowHelp made exactly one call.
    winHelpCalls.clear();
    ShowHelp(c.command, c.data);
    const std::vector<WinHelpCall> expected = {
        {rulerWindow, kHelpFile, c.handedCommand, c.handedData}};
    EXPECT_EQ(winHelpCalls, expected) << c.what;
  }
}

TEST_F(ShowHelpTest, HelpCountsAsUsedWhateverTheEngineAnswers) {
  for (BOOL answer : {TRUE, FALSE}) {
    // Reset on each pass; otherwise the TRUE pass would leave the flag set and the FALSE pass
    // would prove nothing.
    helpUsed = FALSE;
    winHelpAnswer = answer;
    EXPECT_EQ(ShowHelp(HELP_CONTEXT, 400), answer);
    EXPECT_TRUE(helpUsed) << "engine answered " << answer;
  }
}

// Whether help was shown before the ruler window closes.
class HelpAtCloseTest : public ShowHelpTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HelpAtCloseTest, ClosingTheRulerClosesHelpOnlyWhenHelpWasShown) {
  const bool shown = GetParam();
  if (shown) ShowHelp(HELP_CONTEXT, 300);
  // Drops the call ShowHelp just made, so the list holds what closing causes. Without help it must
  // stay empty.
  winHelpCalls.clear();
  // Saved before the close, since the expected call names the window that is gone by then.
  HWND ruler = rulerWindow;
  SendMessage(ruler, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(ruler));
  const std::vector<WinHelpCall> expected =
      shown ? std::vector<WinHelpCall>{{ruler, kHelpFile, HELP_QUIT, 0}}
            : std::vector<WinHelpCall>{};
  EXPECT_EQ(winHelpCalls, expected);
}

TEST_P(HelpAtCloseTest, TheSessionsEndClosesHelpOnlyWhenHelpWasShown) {
  const bool shown = GetParam();
  if (shown) ShowHelp(HELP_CONTEXT, 300);
  winHelpCalls.clear();
  HWND ruler = rulerWindow;
  zt::CurrentHeadless()->EndSession();
  // Lets the messages from the session's end be handled before the calls are compared.
  zt::headless::PumpUntilIdle();
  const std::vector<WinHelpCall> expected =
      shown ? std::vector<WinHelpCall>{{ruler, kHelpFile, HELP_QUIT, 0}}
            : std::vector<WinHelpCall>{};
  EXPECT_EQ(winHelpCalls, expected);
}

// Runs each TEST_P twice, with false as NoHelp and true as HelpShown, giving four tests.
INSTANTIATE_TEST_SUITE_P(Help, HelpAtCloseTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "HelpShown" : "NoHelp"; });

}  // namespace
