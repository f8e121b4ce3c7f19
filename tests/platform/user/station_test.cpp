// Other programs' windows through a window station: finding, sending,
// posting, broadcasting, registered names, and messages coming in.
#include <algorithm>

#include "backend/station.h"
#include "user_fixture.h"

namespace zt::test {
namespace {

constexpr SurfaceId kOther = 0x500001;  // a window of another program

class FakeStation : public Station {
 public:
  uint32_t RegisterName(const std::string& name) override {
    names.push_back(name);
    return 0xC123;
  }
  uint32_t FindName(const std::string&) override { return 0; }
  std::string NameOf(uint32_t) override { return {}; }
  bool ClaimInstance(const std::string&) override { return true; }
  void MarkSurface(SurfaceId id, const std::string& className) override {
    marked.emplace_back(id, className);
  }
  SurfaceId FindTopLevel(const std::string* className, const std::string* title) override {
    if (title && *title == "Zentraver" && (!className || *className == "Zentraver")) return kOther;
    return 0;
  }
  std::vector<SurfaceId> OurTopLevels() override {
    std::vector<SurfaceId> all{kOther};
    for (auto& m : marked) all.push_back(m.first);
    return all;
  }
  bool SurfaceExists(SurfaceId id) override { return id == kOther; }
  std::string SurfaceTitle(SurfaceId id) override { return id == kOther ? "Zentraver" : ""; }
  SurfaceId FocusedSurface() override { return 0; }
  bool Post(const StationMessage& m) override {
    posted.push_back(m);
    return true;
  }
  int64_t Send(const StationMessage& m, int, bool* answered) override {
    sent.push_back(m);
    *answered = true;
    return 77;
  }
  int Broadcast(const StationMessage& m) override {
    broadcast.push_back(m);
    return 1;
  }
  void SetHandler(StationHandler* h) override { handler = h; }

  std::vector<std::string> names;
  std::vector<std::pair<SurfaceId, std::string>> marked;
  std::vector<StationMessage> posted, sent, broadcast;
  StationHandler* handler = nullptr;
};

class StationTest : public UserTest {
 protected:
  void SetUp() override {
    SetCurrentStation(&station);
    UserTest::SetUp();
  }
  void TearDown() override {
    UserTest::TearDown();
    SetCurrentStation(nullptr);
  }
  FakeStation station;
};

TEST_F(StationTest, AnotherProgramsWindowIsFoundAndReached) {
  HWND other = FindWindow("Zentraver", "Zentraver");
  EXPECT_EQ(HandleValue(other), kOther);
  EXPECT_TRUE(IsWindow(other));
  char title[32];
  EXPECT_EQ(GetWindowText(other, title, sizeof title), 9);
  UINT installer = RegisterWindowMessage("QEV_INSTALL_0");
  EXPECT_EQ(installer, 0xC123u);
  EXPECT_EQ(station.names, std::vector<std::string>{"QEV_INSTALL_0"});
  EXPECT_EQ(SendMessage(other, installer, 0, 0), 77);
  ASSERT_EQ(station.sent.size(), 1u);
  EXPECT_EQ(station.sent[0].target, kOther);
  EXPECT_TRUE(station.sent[0].sent);
  EXPECT_TRUE(PostMessage(other, WM_CLOSE, 0, 0));
  ASSERT_EQ(station.posted.size(), 1u);
  EXPECT_EQ(station.posted[0].message, static_cast<uint32_t>(WM_CLOSE));
  EXPECT_FALSE(IsWindow(HandleFromValue<HWND>(kOther + 1)));
}

TEST_F(StationTest, OurTopLevelWindowsAreMarkedWithTheirClass) {
  HWND w = Popup(0, 0, 10, 10);
  ASSERT_EQ(station.marked.size(), 1u);
  EXPECT_EQ(station.marked[0].first, HandleValue(w));
  EXPECT_EQ(station.marked[0].second, "Probe");
}

TEST_F(StationTest, MessagesFromOtherProgramsAreHandledLikeOurOwn) {
  HWND w = Popup(0, 0, 10, 10);
  ASSERT_NE(station.handler, nullptr);
  bool inSend = false;
  handlers[w] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) {
      inSend = InSendMessage();
      return 5;
    }
    return std::nullopt;
  };
  Record({WM_USER, WM_USER + 1});
  StationMessage m;
  m.target = static_cast<SurfaceId>(HandleValue(w));
  m.message = WM_USER;
  m.sent = true;
  EXPECT_EQ(station.handler->OnStationMessage(m), 5);
  EXPECT_TRUE(inSend);
  m.message = WM_USER + 1;
  m.sent = false;
  station.handler->OnStationMessage(m);
  EXPECT_EQ(Count(WM_USER + 1), 0);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_USER + 1), 1);
  m.target = kOther;  // not ours: nothing happens
  EXPECT_EQ(station.handler->OnStationMessage(m), 0);
}

TEST_F(StationTest, ASentTextTravelsAsItsCharactersAndComesBackAsAPointer) {
  HWND w = Popup(0, 0, 10, 10);
  std::vector<std::string> texts;
  handlers[w] = [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (m == WM_WININICHANGE) texts.push_back(lp ? reinterpret_cast<const char*>(lp) : "(none)");
    return std::nullopt;
  };
  SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  EXPECT_EQ(texts, std::vector<std::string>{"intl"});  // ours once, directly
  ASSERT_EQ(station.sent.size(), 1u);                   // the other program's through the station
  EXPECT_EQ(station.sent[0].target, kOther);
  EXPECT_EQ(station.sent[0].lParam, 0);
  EXPECT_EQ(std::string(station.sent[0].payload.begin(), station.sent[0].payload.end()),
            std::string("intl\0", 5));

  StationMessage in;
  in.target = static_cast<SurfaceId>(HandleValue(w));
  in.message = WM_WININICHANGE;
  in.sent = true;
  in.payload = {'w', 'i', 'n'};  // no NUL: cut at the end anyway
  station.handler->OnStationMessage(in);
  in.payload.clear();
  in.lParam = 0x1234;  // a pointer into the sender: never followed
  station.handler->OnStationMessage(in);
  EXPECT_EQ(texts, (std::vector<std::string>{"intl", "win", "(none)"}));
}

}  // namespace
}  // namespace zt::test
