// Other programs' windows through a window station: finding, sending,
// posting, broadcasting, registered names, and messages coming in.
#include <algorithm>
#include <cstring>
#include <string>

#include "backend/station.h"
#include "user_fixture.h"

namespace zt::test {
namespace {

// Window handles and surface ids share their numbers here, so this value serves both as an HWND
// and as a message target.
constexpr SurfaceId kOther = 0x500001;  // a window of another program

// Records what the user code sends out and answers with fixed values. For the other direction a
// test calls `handler` itself, playing the other program.
class FakeStation : public Station {
 public:
  // Every name gets the same number, which lies in the range of registered messages, 0xC000 to
  // 0xFFFF.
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
  // A null class name matches any class, but a null title finds nothing.
  SurfaceId FindTopLevel(const std::string* className, const std::string* title) override {
    if (title && *title == "Zentraver" && (!className || *className == "Zentraver")) return kOther;
    return 0;
  }
  // Lists our own marked windows beside the foreign one, so a broadcast has to tell them apart or
  // ours would get the message twice. Marks are never removed, so destroyed windows stay in the
  // list.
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
  // Always answers, with 77 and the bytes in `answer`. A test that sees another result knows that
  // the user code worked it out itself or never called this.
  int64_t Send(const StationMessage& m, int, bool* answered, std::vector<uint8_t>* reply) override {
    sent.push_back(m);
    *answered = true;
    if (reply) *reply = answer;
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
  std::vector<uint8_t> answer;  // the payload of every reply
  // Not owned; it stays null until SetHandler is called.
  StationHandler* handler = nullptr;
};

class StationTest : public UserTest {
 protected:
  // The station is made current before the base fixture starts, so that the set-up already runs
  // with it.
  void SetUp() override {
    SetCurrentStation(&station);
    UserTest::SetUp();
  }
  // The reverse order of SetUp: the base fixture cleans up while the station is still current, and
  // the global pointer is cleared before the `station` member dies.
  void TearDown() override {
    UserTest::TearDown();
    SetCurrentStation(nullptr);
  }
  FakeStation station;
  std::vector<uint8_t> reply_;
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
  // Exactly one entry also shows that GetWindowText above sent no message; its nine characters
  // came from SurfaceTitle.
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
  // A sent message runs the window procedure inside this call, so its result, 5, is there at once
  // and InSendMessage is true meanwhile.
  EXPECT_EQ(station.handler->OnStationMessage(m, reply_), 5);
  EXPECT_TRUE(inSend);
  m.message = WM_USER + 1;
  m.sent = false;
  // With `sent` false the message only joins the queue: the count stays 0 until the pump runs.
  station.handler->OnStationMessage(m, reply_);
  EXPECT_EQ(Count(WM_USER + 1), 0);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_USER + 1), 1);
  m.target = kOther;  // not ours: nothing happens
  EXPECT_EQ(station.handler->OnStationMessage(m, reply_), 0);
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
  ASSERT_EQ(station.sent.size(), 1u);                  // the other program's through the station
  EXPECT_EQ(station.sent[0].target, kOther);
  EXPECT_EQ(station.sent[0].lParam, 0);
  // The payload is the four letters and their NUL. The explicit length of 5 keeps that NUL in the
  // expected string.
  EXPECT_EQ(std::string(station.sent[0].payload.begin(), station.sent[0].payload.end()),
            std::string("intl\0", 5));

  StationMessage in;
  in.target = static_cast<SurfaceId>(HandleValue(w));
  in.message = WM_WININICHANGE;
  in.sent = true;
  in.payload = {'w', 'i', 'n'};  // no NUL: cut at the end anyway
  station.handler->OnStationMessage(in, reply_);
  in.payload.clear();
  in.lParam = 0x1234;  // a pointer into the sender: never followed
  station.handler->OnStationMessage(in, reply_);
  EXPECT_EQ(texts, (std::vector<std::string>{"intl", "win", "(none)"}));
}

// An address that is no memory of this process: a window procedure that
// followed it would crash.
constexpr LPARAM kForeignPointer = 0x10;

TEST_F(StationTest, NoMessageFromAnotherProgramHasItsPointerFollowed) {
  HWND w = Popup(0, 0, 10, 10);
  handlers[w] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_CLOSE) return 0;  // the window stays for the next number
    return std::nullopt;          // everything else to the default procedure
  };
  StationMessage m;
  m.target = static_cast<SurfaceId>(HandleValue(w));
  // Also the buffer size when the number is WM_GETTEXT, so that the request has room for an
  // answer.
  m.wParam = 64;
  m.lParam = kForeignPointer;
  // Goes through all 65,536 message numbers twice, first sent and then posted; the checks below
  // rely on that order. Pumping after every 4,096 numbers keeps the posts under the queue's limit,
  // so none is lost for lack of room.
  for (bool sent : {true, false}) {
    m.sent = sent;
    for (uint32_t number = 0; number <= 0xFFFF; ++number) {
      m.message = number;
      if (!sent && number == WM_QUIT) continue;  // would end the pump, as it ends a program
      station.handler->OnStationMessage(m, reply_);
      // The queue takes at most 10,000 posts from other programs at a time.
      if (number % 0x1000 == 0xFFF) headless::PumpUntilIdle();
    }
    headless::PumpUntilIdle();
  }
  ASSERT_TRUE(IsWindow(w));
  EXPECT_EQ(Count(WM_NCCREATE, w), 1) << "only its own, at creation";
  EXPECT_EQ(Count(WM_GETMINMAXINFO, w), 0);
  EXPECT_EQ(Count(WM_WINDOWPOSCHANGED, w), 0);
  // The lParam of WM_TIMER is the address of a callback that dispatching would call, so the number
  // must not get through in either form.
  EXPECT_EQ(Count(WM_TIMER, w), 0);
  // Numbers with no pointer meaning known to the system pass through unchanged, even when the
  // value happens to look like an address.
  for (UINT number :
       {UINT{WM_COMMAND}, UINT{WM_USER + 7}, UINT{0x7FFF}, UINT{0xC123}, UINT{0xFFFF}}) {
    SCOPED_TRACE(number);
    auto got = Of(number, w);
    ASSERT_EQ(got.size(), 2u) << "sent and posted, as numbers";
    EXPECT_EQ(got[0].lParam, kForeignPointer);
    EXPECT_EQ(got[1].lParam, kForeignPointer);
  }
  auto texts = Of(WM_SETTEXT, w);
  ASSERT_EQ(texts.size(), 1u) << "sent only: a posted text is no text";
  EXPECT_EQ(texts[0].lParam, 0) << "no text travelled";
  auto asked = Of(WM_GETTEXT, w);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].lParam, kForeignPointer) << "a buffer of this program";
}

// Another program asks for a window's text: the answer goes back in the
// reply, never longer than the size it gave (or than the largest answer).
struct TextAnswerCase {
  // Goes in as wParam and counts the closing NUL, so 4 leaves room for three characters.
  uint64_t size;
  // The reply holds the characters alone, without a NUL.
  const char* answer;
  int64_t result;
};

// A program that posts without end costs this one a queue of at most
// 10,000 of its messages; once the queue has room, posts arrive again.
TEST_F(StationTest, AnotherProgramsPostsWaitInABoundedQueue) {
  HWND w = Popup(0, 0, 10, 10);
  StationMessage m;
  m.target = static_cast<SurfaceId>(HandleValue(w));
  m.message = WM_USER + 1;
  // Nothing is pumped in between, so the last five posts find the queue full and are dropped.
  for (int i = 0; i < 10005; ++i) station.handler->OnStationMessage(m, reply_);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_USER + 1, w), 10000);
  station.handler->OnStationMessage(m, reply_);
  headless::PumpUntilIdle();
  // The count is cumulative: the 10,000 from before and the one posted after the queue was
  // emptied.
  EXPECT_EQ(Count(WM_USER + 1, w), 10001);
}

TEST_F(StationTest, AWindowsTextGoesBackToAnotherProgramInTheReply) {
  HWND w = Popup(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, nullptr, "Probe", "Zentraver");
  const TextAnswerCase cases[] = {{64, "Zentraver", 9},
                                  {4, "Zen", 3},
                                  {1, "", 0},
                                  {0, "", 0},
                                  {0xFFFFFFFFFFFFull, "Zentraver", 9}};
  for (const TextAnswerCase& c : cases) {
    SCOPED_TRACE(c.size);
    StationMessage m;
    m.target = static_cast<SurfaceId>(HandleValue(w));
    m.message = WM_GETTEXT;
    m.wParam = c.size;
    m.lParam = kForeignPointer;
    m.sent = true;
    // Old bytes that the handler must replace. In the cases with an empty answer they would show
    // up if it left the reply alone.
    reply_.assign(3, 'x');
    EXPECT_EQ(station.handler->OnStationMessage(m, reply_), c.result);
    EXPECT_EQ(std::string(reply_.begin(), reply_.end()), c.answer);
  }
}

// This program asks another one's window for its text: the text lands in
// the caller's buffer, cut to its size and NUL-ended, whatever the other
// program answers.
struct TextCopyCase {
  std::string answer;
  WPARAM size;
  LRESULT result;
  std::string text;
};

TEST_F(StationTest, AnotherProgramsTextLandsInTheCallersBufferWithinItsSize) {
  HWND other = HandleFromValue<HWND>(kOther);
  // The size counts the NUL, so 8 takes seven of the hundred letters. In the third case the text
  // ends at the NUL inside the answer, giving 2 although ten bytes arrived.
  const TextCopyCase cases[] = {
      {"Zentraver", 64, 9, "Zentraver"},
      {"Zentraver", 4, 3, "Zen"},
      {std::string("Ze\0ntraver", 10), 64, 2, "Ze"},
      {std::string(100, 'A'), 8, 7, "AAAAAAA"},
      {"", 8, 0, ""},
  };
  for (const TextCopyCase& c : cases) {
    SCOPED_TRACE(c.text);
    station.answer.assign(c.answer.begin(), c.answer.end());
    // Emptied for each case, so that exactly one sent message is expected every time.
    station.sent.clear();
    char buffer[80];
    // The filler makes any write past the given size visible. The largest size, 64, is below 80,
    // so buffer[c.size] stays inside the array.
    std::memset(buffer, '#', sizeof buffer);
    // The result is the length of the text copied, not the 77 that the station returns.
    EXPECT_EQ(SendMessage(other, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.result);
    EXPECT_EQ(std::string(buffer), c.text);
    EXPECT_EQ(buffer[c.size], '#') << "nothing written past the size";
    ASSERT_EQ(station.sent.size(), 1u);
    EXPECT_EQ(station.sent[0].lParam, 0) << "the address stays here";
    EXPECT_EQ(station.sent[0].wParam, c.size);
  }
}

TEST_F(StationTest, MessagesThatPointIntoThisProgramNeverLeaveIt) {
  HWND other = HandleFromValue<HWND>(kOther);
  MINMAXINFO info{};
  const LPARAM pointer = reinterpret_cast<LPARAM>(&info);
  for (UINT message : {UINT{WM_GETMINMAXINFO}, UINT{WM_NCCREATE}, UINT{WM_CREATE},
                       UINT{WM_WINDOWPOSCHANGING}, UINT{WM_DRAWITEM}, UINT{WM_TIMER}}) {
    SCOPED_TRACE(message);
    // The 0 shows that the message was stopped before the station, which would have answered 77.
    EXPECT_EQ(SendMessage(other, message, 0, pointer), 0);
    EXPECT_FALSE(PostMessage(other, message, 0, pointer));
  }
  // WM_GETTEXT may be sent but not posted: a post returns before any answer, when the caller's
  // buffer may be gone.
  EXPECT_FALSE(PostMessage(other, WM_GETTEXT, 8, pointer));
  EXPECT_TRUE(station.sent.empty());
  EXPECT_TRUE(station.posted.empty());
  EXPECT_TRUE(PostMessage(other, WM_USER + 1, 0, pointer)) << "a private message carries numbers";
  ASSERT_EQ(station.posted.size(), 1u);
  EXPECT_EQ(station.posted[0].lParam, pointer);
}

}  // namespace
}  // namespace zt::test
