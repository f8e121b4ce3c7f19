// Two programs on one display through the station: names, finding windows,
// sends and posts both ways, broadcast, DDE-shaped exchanges, receivers
// that died or never answer, and focus across programs.
#include <chrono>
#include <csignal>
#include <thread>

#include "kernel/atoms.h"
#include "peer_protocol.h"
#include "winapi/types.h"
#include "x11_fixture.h"

namespace zt::test {
namespace {

// Runs the station against real second processes on the fixture's display. Each test has one
// window of its own, mine_, and most start station_peer, which prints what it receives and answers
// by the numbers in peer_protocol.h. Sends return their answer directly, while posted answers come
// back through the inbox and collect in messages_ as the fixture pumps. A test therefore has to
// pump, through Arrives or PumpUntil, before it looks for a posted reply.
std::string Text(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

class StationTest : public X11Fixture {
 protected:
  // A failed ASSERT in the base SetUp returns from that function alone, so the failure is checked
  // here before the backend and station are used. The title matters too: the inbox test hands
  // "Station test" to zt_station_raw to name this window.
  void SetUp() override {
    X11Fixture::SetUp();
    if (HasFatalFailure()) return;
    mine_ = Window({0, 0, 100, 50}, "Station test");
    station_->MarkSurface(mine_, "TestClass");
  }
  // The source is set to mine_ because the peer addresses its replies to the source of what it
  // received.
  StationMessage To(SurfaceId target, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0,
                    const std::string& payload = "") {
    StationMessage m;
    m.target = target;
    m.source = mine_;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.payload.assign(payload.begin(), payload.end());
    return m;
  }
  bool Has(uint32_t message) const {
    for (const StationMessage& m : messages_)
      if (m.message == message) return true;
    return false;
  }
  // The first message of that number (an empty one if none came).
  StationMessage Received(uint32_t message) const {
    for (const StationMessage& m : messages_)
      if (m.message == message) return m;
    return StationMessage{};
  }
  // Messages received earlier count as well, since messages_ keeps them until a test clears it.
  bool Arrives(uint32_t message) {
    return PumpUntil([&] { return Has(message); });
  }
  SurfaceId mine_ = 0;
  // Filled by StartPeer; tests use it later to read the peer's output or to kill it.
  std::unique_ptr<Child> peer_;
};

TEST_F(StationTest, OneInstanceOfAProgramPerDisplay) {
  const std::string peer = BinaryDir() + "/station_peer";
  // Claiming twice from one process succeeds, but the peer, a separate process, is refused while
  // this one holds the name.
  EXPECT_TRUE(station_->ClaimInstance("ZENTRAVE.EXE"));
  EXPECT_TRUE(station_->ClaimInstance("ZENTRAVE.EXE")) << "a claim held by this process";
  EXPECT_EQ(RunOutput({peer, "claim", "zentrave.exe"}), "claimed 0\n") << "names ignore case";
  EXPECT_EQ(RunOutput({peer, "claim", "INSTALL.EXE"}), "claimed 1\n");
  // The peer's claim ended with its connection.
  EXPECT_TRUE(station_->ClaimInstance("INSTALL.EXE"));
}

TEST_F(StationTest, NamesHaveOneNumberInEveryProgram) {
  // Kept for comparison with the number another process gets for the same name in lower case.
  uint32_t number = station_->RegisterName("QEV_INSTALL_0");
  EXPECT_GE(number, kFirstStationName);
  EXPECT_LE(number, kLastStationName);
  std::string line = RunOutput({BinaryDir() + "/station_peer", "name", "qev_install_0"});
  EXPECT_EQ(line, "number " + std::to_string(number) + "\n");
  line = RunOutput({BinaryDir() + "/station_peer", "name", "PROGMAN"});
  // The 7 skipped characters are "number ", which the peer prints before the value.
  uint32_t progman = static_cast<uint32_t>(std::stoul(line.substr(7)));
  EXPECT_NE(progman, number);
  EXPECT_EQ(station_->FindName("Progman"), progman);  // registered by the other program
  EXPECT_EQ(station_->NameOf(progman), "PROGMAN");
  EXPECT_EQ(station_->RegisterName("qev_install_0"), number);
  EXPECT_EQ(station_->NameOf(number), "QEV_INSTALL_0");  // the first spelling
  EXPECT_EQ(station_->FindName("never registered"), 0u);
  // Zero stands for no name: it answers an unknown name as well as an empty one or one of 256
  // characters.
  EXPECT_EQ(station_->RegisterName(""), 0u);
  EXPECT_EQ(station_->RegisterName(std::string(256, 'x')), 0u);
  // The kernel's global atoms are the same numbers.
  EXPECT_EQ(GlobalAtomTable().Add("PROGMAN"), progman);
  EXPECT_EQ(GlobalAtomTable().Name(static_cast<ATOM>(progman)).value_or(""), "PROGMAN");
}

TEST_F(StationTest, FindsWindowsByExactTitleAndByClass) {
  SurfaceId peer = StartPeer(peer_, {"serve", "Zentraver", "Zentraver"});
  ASSERT_NE(peer, 0u);
  std::string title = "Zentraver", prefix = "Zentrave", longer = "Zentraver 2";
  std::string cls = "ZENTRAVER", other = "Other";
  // A null pointer leaves that criterion open; when both are given, both must match. The class is
  // found despite its different case, while a title that is merely a prefix or an extension is
  // not.
  EXPECT_EQ(station_->FindTopLevel(nullptr, &title), peer);
  EXPECT_EQ(station_->FindTopLevel(&cls, &title), peer);
  EXPECT_EQ(station_->FindTopLevel(&cls, nullptr), peer);
  EXPECT_EQ(station_->FindTopLevel(nullptr, &prefix), 0u);
  EXPECT_EQ(station_->FindTopLevel(nullptr, &longer), 0u);
  EXPECT_EQ(station_->FindTopLevel(&other, &title), 0u);
  EXPECT_EQ(station_->SurfaceTitle(peer), "Zentraver");
  // A new title, outside ASCII, is found as set.
  std::string renamed = "Gr\xFC\xDF Gott";
  // The title holds single bytes above 0x7F, which are not valid UTF-8, so it must survive being
  // stored and read back unchanged.
  backend_->SetSurfaceTitle(mine_, renamed);
  EXPECT_EQ(station_->FindTopLevel(nullptr, &renamed), mine_);
  EXPECT_TRUE(station_->SurfaceExists(peer));
  // The two are mine_ and the peer's window: "ours" covers the station's programs, not just this
  // process.
  std::vector<SurfaceId> ours = station_->OurTopLevels();
  EXPECT_EQ(ours.size(), 2u);

  // Any X client's window by title; by class only among ours.
  Child foreign({"xmessage", "-title", "Foreign Title", "hello"});
  std::string foreignTitle = "Foreign Title";
  ASSERT_TRUE(PumpUntil([&] { return station_->FindTopLevel(nullptr, &foreignTitle) != 0; }));
  std::string anyClass = "Xmessage";
  EXPECT_EQ(station_->FindTopLevel(&anyClass, &foreignTitle), 0u);
}

TEST_F(StationTest, SendsAndPostsGoBothWays) {
  SurfaceId peer = StartPeer(peer_, {"serve", "Peer", "PeerClass"});
  ASSERT_NE(peer, 0u);
  bool answered = false;
  // The peer adds the two parameters: 2 + 40 = 42.
  EXPECT_EQ(station_->Send(To(peer, kAdd, 2, 40), kStationSendTimeoutMs, &answered, nullptr), 42);
  EXPECT_TRUE(answered);
  // The peer sends back to us while we wait for its answer.
  EXPECT_EQ(station_->Send(To(peer, kCallBack, 4, 5), kStationSendTimeoutMs, &answered, nullptr),
            90);
  EXPECT_TRUE(answered);
  // No pumping is needed here. The peer's kAdd was handled inside the Send above, which had to
  // keep serving incoming sends; otherwise both programs would wait for each other. The answer 4 +
  // 5 = 9 came back tenfold as 90.
  ASSERT_TRUE(Has(kAdd));
  StationMessage back = Received(kAdd);
  EXPECT_TRUE(back.sent);
  EXPECT_EQ(back.source, peer);
  EXPECT_EQ(back.target, mine_);

  std::string payload(100000, 'p');
  // The negative lParam shows that the sign survives the trip, and the large payload that a long
  // record arrives whole.
  EXPECT_TRUE(station_->Post(To(peer, kEcho, 7, -8, payload)));
  ASSERT_TRUE(Arrives(kEchoed));
  StationMessage echoed = Received(kEchoed);
  EXPECT_FALSE(echoed.sent);
  EXPECT_EQ(echoed.wParam, 7u);
  EXPECT_EQ(echoed.lParam, -8);
  EXPECT_EQ(Text(echoed.payload), payload);
  // One byte over the limit is refused at the call, before anything reaches the peer.
  EXPECT_FALSE(station_->Post(To(peer, kEcho, 0, 0, std::string(kMaxStationPayload + 1, 'x'))));
}

TEST_F(StationTest, PostsKeepTheirOrder) {
  SurfaceId peer = StartPeer(peer_, {"serve", "Peer", "PeerClass"});
  ASSERT_NE(peer, 0u);
  // All 20 are posted before any reply is pumped, so several can be waiting at once; wParam
  // carries the position to compare afterwards.
  for (int i = 0; i < 20; ++i) station_->Post(To(peer, kEcho, static_cast<uint64_t>(i)));
  ASSERT_TRUE(PumpUntil([&] { return messages_.size() == 20; }));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(messages_[i].wParam, static_cast<uint64_t>(i));
}

// Any client may write the inbox: 30,000 records in one append are read in
// pieces and only the first 10,000 wait to be handled; damage, a record
// over the payload limit and a property of another type are dropped; the
// inbox then works as before.
TEST_F(StationTest, AnInboxWrittenByAnyClientCostsBoundedMemory) {
  const std::string raw = BinaryDir() + "/zt_station_raw";
  EXPECT_EQ(RunOutput({raw, "Station test", "batch", "30000"}),
            "wrote 30000 records in 1 appends (0 refused)\n");
  ASSERT_TRUE(PumpUntil([&] { return messages_.size() >= 10000; }));
  // The wait above ends at 10,000 or more. Settling gives surplus records time to show up, so the
  // exact count that follows means something.
  Settle();
  EXPECT_EQ(messages_.size(), 10000u);
  // Samples every 999th message, from 0 to 9990. Each wParam equals its index, so the records kept
  // are the first ones, in order.
  for (size_t i = 0; i < messages_.size(); i += 999) EXPECT_EQ(messages_[i].wParam, i);

  messages_.clear();
  EXPECT_NE(RunOutput({raw, "Station test", "damaged"}), "");
  Settle();
  ASSERT_EQ(messages_.size(), 1u) << "the whole record before the damage";
  EXPECT_EQ(messages_[0].message, 0u);
  // A post to our own window goes through the same inbox and shows that it still takes messages
  // after the damage.
  EXPECT_TRUE(station_->Post(To(mine_, kEcho, 5)));
  ASSERT_TRUE(Arrives(kEcho));
  EXPECT_EQ(Received(kEcho).wParam, 5u);
}

TEST_F(StationTest, BroadcastReachesEveryProgram) {
  SurfaceId peer = StartPeer(peer_, {"serve", "Peer", "PeerClass"});
  ASSERT_NE(peer, 0u);
  const uint32_t kWinIniChange = 0x001A;
  // The count of 2 is this program and the peer, so the sender hears its own broadcast too.
  EXPECT_EQ(station_->Broadcast(To(0, kWinIniChange, 0, 0, "intl")), 2);
  ASSERT_TRUE(Arrives(kWinIniChange));
  EXPECT_EQ(Text(Received(kWinIniChange).payload), "intl");
  // The peer prints message numbers in decimal, and 0x001A is 26.
  EXPECT_EQ(peer_->WaitFor("got 26 ", 5000), "got 26 0 0 intl");
}

TEST_F(StationTest, DdeRequestAndExecuteCarryAtomsAndBlocks) {
  SurfaceId peer = StartPeer(peer_, {"serve", "PROGMAN", "Progman"});
  ASSERT_NE(peer, 0u);
  ATOM item = GlobalAtomTable().Add("Groups");
  ASSERT_NE(item, 0);
  // The atom travels as a bare number in the high word. The peer looks up its name and puts it in
  // the reply, so "data for Groups" proves that the number means the same in both processes.
  EXPECT_TRUE(station_->Post(To(peer, kDdeRequest, mine_, MAKELPARAM(1, item))));
  ASSERT_TRUE(Arrives(kDdeData));
  StationMessage data = Received(kDdeData);
  EXPECT_EQ(Text(data.payload), "data for Groups");
  EXPECT_EQ(HIWORD(data.lParam), item);
  EXPECT_EQ(data.source, peer);
  // The atom outlives its deletion here for the program that still uses it.
  EXPECT_TRUE(GlobalAtomTable().Delete(item));
  EXPECT_EQ(GlobalAtomTable().Name(item).value_or(""), "Groups");

  std::string command = "[CreateGroup(Zentraver)][ShowGroup(Zentraver,1)]";
  EXPECT_TRUE(station_->Post(To(peer, kDdeExecute, mine_, 0, command)));
  ASSERT_TRUE(Arrives(kDdeAck));
  EXPECT_EQ(Text(Received(kDdeAck).payload), command);
  EXPECT_EQ(LOWORD(Received(kDdeAck).lParam), 0x8000);
}

TEST_F(StationTest, ReceiversThatDiedOrNeverAnswerGiveZeroInBoundedTime) {
  using Clock = std::chrono::steady_clock;
  SurfaceId mute = StartPeer(peer_, {"mute", "Mute"});
  ASSERT_NE(mute, 0u);
  // Starts as true so that the check below shows Send itself clearing it.
  bool answered = true;
  auto start = Clock::now();
  EXPECT_EQ(station_->Send(To(mute, kAdd, 1, 1), 700, &answered, nullptr), 0);
  EXPECT_FALSE(answered);
  // The bound leaves 10 ms of slack under the 700 ms timeout.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(690));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));

  // Dies while we wait: the wait ends when its window goes, well before
  // the bound.
  std::thread killer([&] {
    // Send blocks the test's own thread, so another one has to do the killing; the delay lets the
    // wait begin first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    peer_->Signal(SIGKILL);
  });
  start = Clock::now();
  EXPECT_EQ(station_->Send(To(mute, kAdd, 1, 1), kStationSendTimeoutMs, &answered, nullptr), 0);
  killer.join();
  // A wait that ran to its timeout would take at least kStationSendTimeoutMs, so finishing a
  // second earlier shows that the peer's death ended it.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kStationSendTimeoutMs - 1000));
  // The process must be gone before the next part, which expects a dead receiver to be noticed at
  // once.
  peer_->Wait(5000);
  // Already gone: refused at once.
  start = Clock::now();
  EXPECT_EQ(station_->Send(To(mute, kAdd, 1, 1), kStationSendTimeoutMs, &answered, nullptr), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(station_->Post(To(mute, kAdd)));
  EXPECT_FALSE(station_->SurfaceExists(mute));
}

TEST_F(StationTest, DisplayLostDuringASendEndsTheWaitAndTheSession) {
  SurfaceId mute = StartPeer(peer_, {"mute", "Mute"});
  ASSERT_NE(mute, 0u);
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server_.Kill();
  });
  auto start = std::chrono::steady_clock::now();
  // The answered flag is optional; the zero result is all that is checked here.
  EXPECT_EQ(station_->Send(To(mute, kAdd, 1, 1), kStationSendTimeoutMs, nullptr, nullptr), 0);
  killer.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // Losing the display must also reach the program as an input event, so pumping has to keep
  // working without a server.
  EXPECT_TRUE(PumpUntil(
      [&] {
        for (const InputEvent& e : inputs_)
          if (e.kind == InputKind::SessionEnd) return true;
        return false;
      },
      2000));
}

TEST_F(StationTest, FocusMovesToAnotherProgramsWindowAndBack) {
  SurfaceId peer = StartPeer(peer_, {"serve", "Peer", "PeerClass"});
  ASSERT_NE(peer, 0u);
  backend_->SetInputFocus(peer);
  // Focus changes take effect in the X server some time after the request, hence the waiting
  // before each next step.
  ASSERT_TRUE(PumpUntil([&] { return station_->FocusedSurface() == peer; }));
  backend_->SetInputFocus(mine_);
  ASSERT_TRUE(PumpUntil([&] { return station_->FocusedSurface() == mine_; }));
  EXPECT_TRUE(PumpUntil([&] {
    for (const InputEvent& e : inputs_)
      if (e.kind == InputKind::FocusIn && e.surface == mine_) return true;
    return false;
  }));
}

}  // namespace
}  // namespace zt::test
