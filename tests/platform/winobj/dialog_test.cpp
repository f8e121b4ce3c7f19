// Dialog objects: the modal result, the default ending on commands 1 and
// 2, control commands bound to ids, and modeless dialogs.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "winobj/dialog.h"

namespace {

using zt::test::TemplateBuilder;

// Runs dialogs from a template built in memory and ends them by commands that come from the code
// itself. A modal dialog posts its command while it opens, and Execute returns the value which
// that command leads to. A modeless dialog gets its cancel straight from the test. In both cases
// the object must hold no handle afterwards.
TemplateBuilder TwoButtons() {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE | DS_MODALFRAME, 10, 10, 120, 60, "Box");
  t.Control("BUTTON", "OK", 1, BS_DEFPUSHBUTTON, 5, 40, 40, 14);
  t.Control("BUTTON", "Other", 9, BS_PUSHBUTTON, 50, 40, 40, 14);
  return t;
}

// Posts `command` to itself when it opens, so that Execute returns.
class Scripted : public winobj::Dialog {
 public:
  Scripted(const void* t, WPARAM command) : Dialog(nullptr, t), command_(command) {}
  int inits = 0, others = 0;

 protected:
  BOOL InitDialog() override {
    ++inits;
    // Posted, not sent: the command stays in the queue until InitDialog has returned and messages
    // are fetched again.
    PostMessage(Handle(), WM_COMMAND, command_, 0);
    return TRUE;
  }
  bool Respond(winobj::Message& m) override { return Table::Dispatch(*this, m); }

 private:
  void OnOther(winobj::Message&) {
    ++others;
    End(77);
  }
  using Table = winobj::ResponseTable<Scripted, winobj::OnCommand<9, &Scripted::OnOther>>;
  WPARAM command_;
};

class DialogObjectTest : public zt::test::DialogTest {};

TEST_F(DialogObjectTest, ModalResultFollowsTheCommand) {
  struct Case {
    WPARAM command;
    int result;
  };
  // IDOK and IDCANCEL have no entry in the table and come back as their own ids; 9 runs OnOther,
  // whose 77 shows that the result is the value given to End, not the id.
  for (const Case c : {Case{IDOK, IDOK}, Case{IDCANCEL, IDCANCEL}, Case{9, 77}}) {
    TemplateBuilder t = TwoButtons();
    Scripted d(t.data(), c.command);
    EXPECT_EQ(d.Execute(), c.result) << c.command;
    EXPECT_EQ(d.inits, 1);
    EXPECT_EQ(d.Handle(), nullptr);
  }
}

TEST_F(DialogObjectTest, AMissingTemplateGivesMinusOne) {
  winobj::Dialog d(nullptr, "NOSUCHTEMPLATE");
  EXPECT_EQ(d.Execute(), -1);
}

TEST_F(DialogObjectTest, ModelessDialogIsDestroyedByItsCancel) {
  TemplateBuilder t = TwoButtons();
  winobj::Dialog d(nullptr, t.data());
  ASSERT_TRUE(d.Create());
  HWND hwnd = d.Handle();
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_FALSE(d.IsModal());
  SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(d.Handle(), nullptr);
}

}  // namespace
