// The application object: its loop runs until the main window is gone.
#include <gtest/gtest.h>

#include <memory>

#include "dialog_fixture.h"
#include "winobj/application.h"

namespace {

// Drives a whole application run from inside its own window. The window posts itself one step at a
// time, the loop started by Run hands each step back to it, and the last step posts WM_CLOSE so
// that Run can return. The count lives in the application object, so it can still be read once the
// window is gone.
constexpr UINT kStep = WM_USER + 1;

// Counts three posted steps, then closes itself.
class Stepper : public winobj::Window {
 public:
  explicit Stepper(int* steps) : steps_(steps) { style = WS_POPUP; }

 protected:
  void SetupWindow() override { PostMessage(Handle(), kStep, 0, 0); }
  bool Respond(winobj::Message& m) override { return Table::Dispatch(*this, m); }

 private:
  void OnStep(winobj::Message&) {
    // The increment comes first: counts 1 and 2 post another step, count 3 posts the close, so the
    // test expects exactly 3.
    if (++*steps_ < 3) PostMessage(Handle(), kStep, 0, 0);
    else PostMessage(Handle(), WM_CLOSE, 0, 0);
  }
  using Table = winobj::ResponseTable<Stepper, winobj::OnMessage<kStep, &Stepper::OnStep>>;
  int* steps_;
};

class StepperApp : public winobj::Application {
 public:
  StepperApp() : Application("Steps") {}
  int steps = 0;

 protected:
  void InitMainWindow() override { SetMainWindow(std::make_unique<Stepper>(&steps)); }
};

class ApplicationTest : public zt::test::DialogTest {};

TEST_F(ApplicationTest, LoopEndsWhenTheMainWindowIsDestroyed) {
  StepperApp app;
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.steps, 3);
  EXPECT_EQ(app.MainWindow()->Handle(), nullptr);
  EXPECT_STREQ(app.Name(), "Steps");
}

TEST_F(ApplicationTest, NoMainWindowMeansNoLoop) {
  winobj::Application app("Empty");
  EXPECT_EQ(app.Run(), 0);
}

}  // namespace
