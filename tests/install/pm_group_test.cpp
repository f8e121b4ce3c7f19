// The Program Manager group step: the group-list text, the GROUP dialog,
// and the conversation against a stand-in Program Manager that accepts,
// rejects, ends the link itself or never answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "group_step_setup.h"
#include "headless_pump.h"
#include "host_files.h"
#include "install/group_dialog.h"
#include "install/group_list.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "install/pm_group.h"
#include "install/title_window.h"
#include "kernel/clock.h"
#include "kernel/host.h"
#include "temp_drive.h"

namespace {

// The size passed includes the string's final NUL, so the parser sees the block as Program Manager
// sends it. Only the first n entries are copied, so entries the parser did not fill never reach a
// comparison.
std::vector<std::string> Parse(const std::string& text) {
  GroupList list{};
  const int n = ParseGroupList(text.c_str(), text.size() + 1, list);
  return {list.entries, list.entries + n};
}

TEST(GroupListText, LinesEntriesAndLimits) {
  using V = std::vector<std::string>;
  // One character more than an entry keeps: 80 of the 81 must come back, and the cut-off rest must
  // not run into "Next".
  const std::string long81(81, 'x');
  std::string many;
  // Sixty lines, G0 to G59, against a limit of 51 entries: G50 is the last one kept and the other
  // nine are dropped without an error.
  for (int i = 0; i < 60; ++i) many += "G" + std::to_string(i) + "\r\n";
  struct Case {
    std::string text;
    V entries;
  };
  const Case cases[] = {
      {"Main\r\nGames\r\nStartup\r\n", {"Main", "Games", "Startup"}},
      {"Main\rGames\r", {"Main", "Games"}},  // CR alone ends a line too
      {"Main\r\nGames", {"Main", "Games"}},  // the text's end ends the last line
      {"", {}},
      {"\r\n", {""}},                      // one empty line; the empty piece after it is dropped
      {"A\r\n\r\nB\r\n", {"A", "", "B"}},  // an empty line inside stays
      {"A\nB\r\n", {"A\nB"}},              // LF alone is part of the name
      {long81 + "\r\nNext\r\n", {std::string(80, 'x'), "Next"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.entries) << c.text;
  const V first51 = Parse(many);
  ASSERT_EQ(first51.size(), 51u);
  EXPECT_EQ(first51.front(), "G0");
  EXPECT_EQ(first51.back(), "G50");
}

TEST(GroupListText, StopsAtTheBlockEndWithoutANul) {
  // The array has no NUL, so only the size of 5 can end the parse. "BC" is ended by the block's
  // end and must still get a terminator in the entry, because the check below reads it as a C
  // string.
  const char text[] = {'A', '\r', '\n', 'B', 'C'};
  GroupList list{};
  ASSERT_EQ(ParseGroupList(text, sizeof text, list), 2);
  EXPECT_STREQ(list.entries[1], "BC");
}

TEST(GroupNameFault, QuotesAndControlCharactersAreRefused) {
  // The empty name passes as well. The accented one holds bytes that are negative where char is
  // signed, so a plain comparison with the blank would wrongly count them as control characters.
  for (const char* good : {"Zentraver", "My tools (old), [new]", "", "\xe9t\xe9"})
    EXPECT_EQ(GroupNameFault(good), "") << good;
  // The second name shows why a quote matters. Put into [CreateGroup("...")] it would close the
  // argument early and make a second command, [DeleteGroup("Main")], out of the rest.
  for (const char* bad : {"My \"old\" tools", "x\")][DeleteGroup(\"Main", "tab\there", "\x7f"})
    EXPECT_NE(GroupNameFault(bad), "") << bad;
}

// A stand-in Program Manager: a top-level window answering the initiate,
// the group-list request and the commands as the test says.
struct StandIn {
  // RejectReplaceItem and TerminateOnAddItem change the answer to that one command and accept the
  // others, while Silent leaves each command without an answer.
  enum class Execute { Accept, RejectReplaceItem, TerminateOnAddItem, Silent };
  std::string groups = "Main\r\nGames\r\nStartup\r\n";
  // Copied into the data block as the format of the list; a value other than CF_TEXT makes the
  // client refuse it.
  WORD format = CF_TEXT;
  Execute execute = Execute::Accept;
  bool answersInitiate = true;
  std::vector<std::string> commands;
  int requests = 0;
  int terminates = 0;
  HWND hwnd = nullptr;
};
// The window procedure gets at the test's settings and counters through this pointer. It is used
// there without a check, so DDE messages may reach the window only while SetUp's value stands.
StandIn* standIn = nullptr;

// Builds the DDE data block: a flag word, a format word, then the text with its NUL. The default
// list has 22 characters, which makes 4 + 22 + 1 = 27 bytes. The flags ask for an acknowledgement
// and leave freeing the block to the client, which is why nothing is freed here.
void PostData(HWND server, HWND client, ATOM item) {
  const std::string& text = standIn->groups;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4 + text.size() + 1);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  const WORD flags = 0x8000 | 0x2000;
  std::memcpy(bytes, &flags, 2);
  std::memcpy(bytes + 2, &standIn->format, 2);
  std::memcpy(bytes + 4, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  // The message carries the handle in the low word and the item atom of the request in the high
  // word, so that the client can tell which request is answered.
  PostMessage(client, WM_DDE_DATA, reinterpret_cast<WPARAM>(server),
              MAKELONG(static_cast<WORD>(HandleValue(block)), item));
}

void AnswerExecute(HWND server, HWND client, LPARAM lParam) {
  const WORD handle = HIWORD(lParam);
  const auto block = HandleFromValue<HGLOBAL>(handle);
  // The string is copied while the block is locked, as the pointer must not be used after the
  // unlock.
  const std::string command = static_cast<const char*>(GlobalLock(block));
  GlobalUnlock(block);
  // Recorded before the answer is chosen, so commands that are rejected or never answered count
  // too.
  standIn->commands.push_back(command);
  const bool replace = command.rfind("[ReplaceItem(", 0) == 0;
  const bool add = command.rfind("[AddItem(", 0) == 0;
  // The high bit of the status word means accepted; a status of 0 is a rejection.
  WORD status = 0x8000;
  switch (standIn->execute) {
    case StandIn::Execute::Silent: return;
    case StandIn::Execute::RejectReplaceItem: status = replace ? 0 : 0x8000; break;
    case StandIn::Execute::TerminateOnAddItem:
      if (add) {
        PostMessage(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(server), 0);
        // The terminate takes the place of the acknowledgement, so the client must stop waiting
        // without ever getting one.
        return;
      }
      break;
    case StandIn::Execute::Accept: break;
  }
  // The command's handle goes back in the high word, which ties the answer to the block the client
  // sent.
  PostMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(server), MAKELONG(status, handle));
}

LRESULT CALLBACK StandInProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = reinterpret_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE:
      // The answer to an initiate is sent, not posted: the client is still inside its own send and
      // learns of the server before that returns. Without an answer the client finds no
      // conversation at all.
      if (standIn->answersInitiate)
        SendMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(hwnd),
                    MAKELONG(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
      return 0;
    case WM_DDE_REQUEST:
      ++standIn->requests;
      PostData(hwnd, client, HIWORD(lParam));
      return 0;
    case WM_DDE_ACK: return 0;  // to the data: the atom comes back
    case WM_DDE_EXECUTE: AnswerExecute(hwnd, client, lParam); return 0;
    case WM_DDE_TERMINATE: ++standIn->terminates; return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

std::vector<std::string> boxes;
int boxAnswer = IDYES;
// Takes the place of the message box, so no test waits for a user. Every box gets the same
// boxAnswer, the error boxes as well as the question.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
  boxes.push_back(std::string(caption) + ": " + text);
  return boxAnswer;
}

std::string typedGroup;
int dialogResult = 1;
int dialogsRun = 0;
// Takes the place of running the GROUP dialog. Like the real one it stores a name only on OK,
// result 1; any other result leaves groupName as it was.
int ScriptedDialog(winobj::Window&) {
  ++dialogsRun;
  if (dialogResult == 1) pmGroupState.groupName = typedGroup;
  return dialogResult;
}

class PMGroupTest : public zt::test::DialogTest {
 protected:
  zt::test::TempDrive driveC{'C'};
  StandIn server;
  // The callback is empty, so the title window's request to start the installation does nothing
  // and a test calls the group step itself.
  TitleWindow title{[](TitleWindow&) {}};

  void SetUp() override {
    DialogTest::SetUp();
    zt::InitKernel();
    installLogFailed = [](int) { FAIL() << "log failed"; };
    zt::test::ReadyForGroupStep(RecordBox, ScriptedDialog);
    // These variables outlive a single test, so each test has to start from the same values.
    boxes.clear();
    boxAnswer = IDYES;
    typedGroup = "Zentraver";
    dialogResult = 1;
    dialogsRun = 0;
    standIn = &server;
    WNDCLASS wc{};
    wc.lpfnWndProc = StandInProc;
    wc.lpszClassName = "StandInProgMan";
    RegisterClass(&wc);
    // It has no parent because an initiate is broadcast to top-level windows only. It is never
    // made visible.
    server.hwnd = CreateWindow("StandInProgMan", "Program Manager", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(title.Create());
    zt::headless::PumpUntilIdle();
  }
  void TearDown() override {
    standIn = nullptr;
    DialogTest::TearDown();
  }
  // Runs the step inside an open log; returns its result and the log.
  bool Run(std::string* log) {
    OpenInstallLog();
    const bool result = SetUpPMGroup(title);
    CloseInstallLog();
    // Messages posted at the end of the step, such as the terminate, may still be queued. They are
    // delivered here so that the server's counters are final when the test reads them.
    zt::headless::PumpUntilIdle();
    *log = zt::test::ReadHostFile(driveC.HostPath("Install.LOG"));
    return result;
  }
  static bool Has(const std::string& log, const std::string& part) {
    return log.find(part) != std::string::npos;
  }
  static constexpr const char* kError = "Installation error: The install program was unable";
  // Each recorded box begins with its caption, so a match at position 0 needs both the error
  // caption and the start of its text.
  bool ErrorShown() const {
    for (const auto& b : boxes)
      if (b.rfind(kError, 0) == 0) return true;
    return false;
  }
};

// The group name differs from the product on purpose: CreateGroup and ShowGroup must carry the
// chosen name, ReplaceItem and AddItem the product's. The log is compared as one block, so an
// extra or misplaced line between the steps fails too.
TEST_F(PMGroupTest, AcceptedCommandsMakeTheGroupAndLogEveryStep) {
  typedGroup = "My Tools";
  std::string log;
  EXPECT_TRUE(Run(&log));
  EXPECT_TRUE(pmGroupState.groupCreated);
  const std::string expected =
      "SetUpPMGroup\r\n  setting up PM group\r\n  DDE link established\r\n"
      "  GetPMGroups: OK\r\n  PM groups: 3\r\n  group 0: Main\r\n  group 1: Games\r\n"
      "  group 2: Startup\r\n  selected group: My Tools\r\n"
      "  DoPMCmd: [CreateGroup(\"My Tools\")]: OK\r\n"
      "  DoPMCmd: [ShowGroup(\"My Tools\",1)]: OK\r\n"
      "  DoPMCmd: [ReplaceItem(\"Zentraver\")]: OK\r\n"
      "  DoPMCmd: [AddItem(\"C:\\ZENTRAVE\\ZENTRAVE.EXE\",\"Zentraver\")]: OK\r\n"
      "  DDE link closed\r\n";
  EXPECT_TRUE(Has(log, expected)) << log;
  EXPECT_EQ(server.commands.size(), 4u);
  EXPECT_EQ(server.terminates, 1);
  EXPECT_FALSE(pmGroupState.groupList);
  EXPECT_EQ(boxes.size(), 1u);  // the question only
}

// Declining is a valid choice, so the step still returns true. The log goes from the step's
// heading straight to its end because no link was opened.
TEST_F(PMGroupTest, NoToTheQuestionSendsNothing) {
  boxAnswer = IDNO;
  std::string log;
  EXPECT_TRUE(Run(&log));
  EXPECT_FALSE(pmGroupState.groupCreated);
  EXPECT_TRUE(Has(log, "SetUpPMGroup\r\nEnd of installation")) << log;
  EXPECT_EQ(server.requests, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(Has(boxes[0], "group called Zentraver containing"));
}

// ReplaceItem is rejected when the group has no such item yet, as on a first installation, so the
// step goes on to AddItem. The OK directly before "DDE link closed" can only be AddItem's.
TEST_F(PMGroupTest, ARejectedReplaceItemIsOnlyLogged) {
  server.execute = StandIn::Execute::RejectReplaceItem;
  std::string log;
  EXPECT_TRUE(Run(&log));
  EXPECT_TRUE(Has(log, "[ReplaceItem(\"Zentraver\")]: rejected by ProgMan\r\n")) << log;
  EXPECT_TRUE(Has(log, "Zentraver\")]: OK\r\n  DDE link closed")) << log;
  EXPECT_TRUE(pmGroupState.groupCreated);
  EXPECT_FALSE(ErrorShown());
}

TEST_F(PMGroupTest, NoServerGivesTheErrorBox) {
  server.answersInitiate = false;
  std::string log;
  EXPECT_FALSE(Run(&log));
  EXPECT_TRUE(Has(log, "  setting up PM group\r\n  DDE link not established\r\n")) << log;
  EXPECT_TRUE(ErrorShown());
  // The step gives up before it asks for a group name.
  EXPECT_EQ(dialogsRun, 0);
}

// The window exists from SetUp on, so letting it answer is all that starting the program needs to
// mean here.
bool WakeTheServer() {
  standIn->answersInitiate = true;
  return true;
}

// The link can only come about if the initiate is sent a second time after startProgMan has
// returned true.
TEST_F(PMGroupTest, AServerStartedWhenNoneAnsweredIsAskedAgain) {
  server.answersInitiate = false;
  pmGroupSeams.startProgMan = WakeTheServer;
  std::string log;
  EXPECT_TRUE(Run(&log));
  EXPECT_TRUE(Has(log, "  setting up PM group\r\n  DDE link established\r\n")) << log;
  EXPECT_TRUE(pmGroupState.groupCreated);
}

// Reports a successful start although nothing will answer, so only the wait limit can end the
// step.
bool StartNothing() {
  return true;
}

TEST_F(PMGroupTest, AStartedServerThatNeverAnswersIsGivenUp) {
  server.answersInitiate = false;
  pmGroupSeams.startProgMan = StartNothing;
  const uint64_t before = zt::MonotonicMs();
  std::string log;
  EXPECT_FALSE(Run(&log));
  EXPECT_LE(zt::MonotonicMs() - before, kProgManWaitMs + 200);
  EXPECT_TRUE(Has(log, "  DDE link not established")) << log;
  EXPECT_TRUE(ErrorShown());
}

// A link ended in place of an answer counts as a rejection. Unlike ReplaceItem, a rejected AddItem
// fails the whole step, and groupCreated stays false although CreateGroup was accepted before.
TEST_F(PMGroupTest, AServerEndingTheLinkDuringAddItemIsARejection) {
  server.execute = StandIn::Execute::TerminateOnAddItem;
  std::string log;
  EXPECT_FALSE(Run(&log));
  EXPECT_TRUE(Has(log, "ZENTRAVE.EXE\",\"Zentraver\")]: rejected by ProgMan\r\n")) << log;
  EXPECT_TRUE(ErrorShown());
  EXPECT_FALSE(pmGroupState.groupCreated);
}

// A command that times out does not stop the ones after it, so the total is four full limits with
// less than a second for everything else.
TEST_F(PMGroupTest, ASilentServerIsGivenUpAfterTheWaitLimit) {
  server.execute = StandIn::Execute::Silent;
  const uint64_t before = zt::MonotonicMs();
  std::string log;
  EXPECT_FALSE(Run(&log));
  const uint64_t waited = zt::MonotonicMs() - before;
  // Four commands, each given up after the limit on the virtual clock.
  EXPECT_GE(waited, 4u * kProgManWaitMs);
  EXPECT_LT(waited, 4u * kProgManWaitMs + 1000);
  EXPECT_TRUE(Has(log, "[CreateGroup(\"Zentraver\")]: rejected by ProgMan")) << log;
  EXPECT_TRUE(ErrorShown());
}

// Cancel alone is no failure, as the next test shows. Here the list was refused before it, and
// that makes the step fail.
TEST_F(PMGroupTest, ANonTextListIsRejectedAndCancelThenFails) {
  server.format = 2;
  dialogResult = 2;
  std::string log;
  EXPECT_FALSE(Run(&log));
  EXPECT_TRUE(Has(log, "  GetPMGroups: rejected by ProgMan\r\n  DDE link closed")) << log;
  EXPECT_TRUE(server.commands.empty());
  EXPECT_TRUE(ErrorShown());
}

TEST_F(PMGroupTest, CancelAfterAGoodListSucceedsWithoutAGroup) {
  dialogResult = 2;
  std::string log;
  EXPECT_TRUE(Run(&log));
  EXPECT_TRUE(server.commands.empty());
  EXPECT_FALSE(pmGroupState.groupCreated);
  EXPECT_EQ(server.terminates, 1);
  EXPECT_FALSE(ErrorShown());
}

// Tests the real dialog without a conversation: the base fixture supplies the title window and the
// box recorder, and Open fills the state that the step would have taken from the server.
class GroupDialogTest : public PMGroupTest {
 protected:
  HWND Open(const std::string& groups) {
    // The list and its count must be in place before Create, because the dialog fills its combo
    // box from them. A second call replaces the earlier list and dialog object.
    pmGroupState.groupList = std::make_unique<GroupList>();
    pmGroupState.groupCount =
        ParseGroupList(groups.c_str(), groups.size() + 1, *pmGroupState.groupList);
    dialog = std::make_unique<GroupDialog>(&title);
    EXPECT_TRUE(dialog->Create());
    return dialog->Handle();
  }
  // Reads the combo box by index, so the result shows the order the user sees. The buffer of 100
  // has room for the longest entry, 80 characters and a NUL.
  static std::vector<std::string> Items(HWND d) {
    std::vector<std::string> items;
    const LRESULT n = SendDlgItemMessage(d, 101, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[100] = {};
      SendDlgItemMessage(d, 101, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    return items;
  }
  static std::string EditText(HWND d) {
    char text[100] = {};
    GetDlgItemText(d, 101, text, sizeof text);
    return text;
  }
  // Looks at the control's own style bit, so the answer does not depend on whether the dialog
  // itself is on the screen.
  static bool HintShown(HWND d) {
    return (GetWindowLong(GetDlgItem(d, 102), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  std::unique_ptr<GroupDialog> dialog;
};

TEST_F(GroupDialogTest, SortedListWithTheProductAddedAndSelected) {
  HWND d = Open("Main\r\nGames\r\nStartup\r\n");
  EXPECT_EQ(Items(d), (std::vector<std::string>{"Games", "Main", "Startup", "Zentraver"}));
  EXPECT_EQ(EditText(d), "Zentraver");
  EXPECT_TRUE(HintShown(d));
}

// The product's group is found regardless of case and keeps its own spelling. The hint depends on
// a group named Startup, which this list lacks.
TEST_F(GroupDialogTest, AnExistingProductGroupIsSelectedNotAddedAndNoStartupHidesTheHint) {
  HWND d = Open("zentraver\r\nMain\r\n");
  EXPECT_EQ(Items(d), (std::vector<std::string>{"Main", "zentraver"}));
  EXPECT_EQ(EditText(d), "zentraver");
  EXPECT_FALSE(HintShown(d));
}

TEST_F(GroupDialogTest, OkAndDoubleClickTakeTheTypedNameAsItIs) {
  for (const bool doubleClick : {false, true}) {
    HWND d = Open("Main\r\n");
    SetDlgItemText(d, 101, "  New group ");
    // The control's number is in wParam and the notification in the high word of lParam. A double
    // click must end the dialog just as OK does, with blanks at both ends of the name kept.
    if (doubleClick) SendMessage(d, WM_COMMAND, 101, MAKELPARAM(0, CBN_DBLCLK));
    else SendMessage(d, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(pmGroupState.groupName, "  New group ");
    EXPECT_FALSE(IsWindow(d));
  }
}

TEST_F(GroupDialogTest, ANameWithAQuoteIsRefusedAndTheDialogStays) {
  HWND d = Open("Main\r\n");
  // A known earlier name, so that a refused one written to the state by mistake would show.
  pmGroupState.groupName = "before";
  SetDlgItemText(d, 101, "x\")][DeleteGroup(\"Main");
  SendMessage(d, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(IsWindow(d));
  EXPECT_EQ(pmGroupState.groupName, "before");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(Has(boxes[0], "double quote")) << boxes[0];
}

}  // namespace
