// The DDE bookkeeping of USER against a partner that is not to be trusted
// and against the ends of a conversation: a fake station stands for the
// display, so every case can be built exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "backend/station.h"
#include "headless/headless.h"
#include "headless_pump.h"
#include "user/host.h"
#include "winapi.h"

namespace zt::test {
namespace {

constexpr SurfaceId kPartner = 0x600001;
HWND Partner() {
  return HandleFromValue<HWND>(kPartner);
}

class FakeStation : public Station {
 public:
  uint32_t RegisterName(const std::string&) override { return 0; }
  uint32_t FindName(const std::string&) override { return 0; }
  std::string NameOf(uint32_t) override { return {}; }
  bool ClaimInstance(const std::string&) override { return true; }
  void MarkSurface(SurfaceId, const std::string&) override {}
  SurfaceId FindTopLevel(const std::string*, const std::string*) override { return 0; }
  std::vector<SurfaceId> OurTopLevels() override { return {}; }
  bool SurfaceExists(SurfaceId id) override { return id >= kPartner && id < kPartner + 16; }
  std::string SurfaceTitle(SurfaceId) override { return {}; }
  SurfaceId FocusedSurface() override { return 0; }
  bool Post(const StationMessage& m) override {
    if (m.payload.size() > kMaxStationPayload || gone.count(m.target)) return false;
    posted.push_back(m);
    return true;
  }
  int64_t Send(const StationMessage&, int, bool* answered, std::vector<uint8_t>*) override {
    *answered = false;
    return 0;
  }
  int Broadcast(const StationMessage&) override { return 0; }
  void SetHandler(StationHandler* h) override { handler = h; }

  std::vector<StationMessage> posted;
  std::set<SurfaceId> gone;  // windows a post no longer reaches
  StationHandler* handler = nullptr;
};

std::vector<MSG> arrived;

LRESULT CALLBACK Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_DDE_FIRST && message <= WM_DDE_LAST)
    arrived.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class DdeBooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arrived.clear();
    SetCurrentStation(&station_);
    SetBackend(CreateHeadlessBackend(640, 480));
    user::InitUser();
    WNDCLASS wc{};
    wc.lpfnWndProc = Record;
    wc.lpszClassName = "DdeProbe";
    ASSERT_NE(RegisterClass(&wc), 0);
    self_ =
        CreateWindow("DdeProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(station_.handler, nullptr);
  }
  void TearDown() override {
    user::ShutdownUser();
    SetBackend(nullptr);
    SetCurrentStation(nullptr);
  }
  WPARAM Self() const { return reinterpret_cast<WPARAM>(self_); }

  // A message from the partner arrives; the lParam the program sees.
  LPARAM Arrive(UINT message, LPARAM lParam, std::vector<uint8_t> payload) {
    StationMessage m;
    m.target = static_cast<SurfaceId>(HandleValue(self_));
    m.message = message;
    m.wParam = kPartner;
    m.lParam = lParam;
    m.payload = std::move(payload);
    station_.handler->OnStationMessage(m, reply_);
    arrived.clear();
    headless::PumpUntilIdle();
    return arrived.empty() ? -1 : arrived.back().lParam;
  }
  static HGLOBAL Block(const std::vector<uint8_t>& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(GlobalLock(h)));
    GlobalUnlock(h);
    return h;
  }
  static WORD W(HGLOBAL h) { return static_cast<WORD>(HandleValue(h)); }
  static HGLOBAL H(WORD w) { return HandleFromValue<HGLOBAL>(w); }

  FakeStation station_;
  HWND self_ = nullptr;
  std::vector<uint8_t> reply_;
};

TEST_F(DdeBooksTest, StatusWordAndRecordsHaveTheInterfaceLayout) {
  WORD positive = 0x8000;
  DDEACK ack;
  std::memcpy(&ack, &positive, 2);
  EXPECT_EQ(ack.fAck, 1u);
  EXPECT_EQ(ack.fBusy, 0u);
  WORD dataFlags = 0xB000;  // fAckReq, fRelease, fResponse
  DDEDATA data{};
  std::memcpy(&data, &dataFlags, 2);
  EXPECT_EQ(data.fAckReq, 1u);
  EXPECT_EQ(data.fRelease, 1u);
  EXPECT_EQ(data.fResponse, 1u);
  EXPECT_EQ(data.reserved, 0u);
}

// Who holds a DATA, POKE or ADVISE block once the acknowledgement is out:
// the block's flags word and the ACK's status decide.
struct AckCase {
  UINT message;
  WORD flags;
  WORD status;
  bool senderKeeps;  // the sender's block is still valid afterwards
  bool copyStays;    // the receiver's copy is still valid afterwards
};

const AckCase kAckCases[] = {
    {WM_DDE_DATA, 0xA000, 0x8000, false, true},  // fRelease fAckReq, accepted: passes
    {WM_DDE_DATA, 0xA000, 0x0000, true, false},  // refused: stays the sender's
    {WM_DDE_DATA, 0x8000, 0x8000, true, false},  // fAckReq alone: never passes
    {WM_DDE_POKE, 0x2000, 0x8000, false, true},  // fRelease, accepted
    {WM_DDE_POKE, 0x2000, 0x0000, true, false},   {WM_DDE_POKE, 0x0000, 0x8000, true, false},
    {WM_DDE_ADVISE, 0x8000, 0x8000, false, true},  // options pass on acceptance
    {WM_DDE_ADVISE, 0x8000, 0x0000, true, false},
};

TEST_F(DdeBooksTest, AcknowledgementsDecideWhoFreesEachBlock) {
  const ATOM item = 0xC005;
  for (const AckCase& c : kAckCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.message << " " << c.flags << " " << c.status);
    std::vector<uint8_t> record{
        static_cast<uint8_t>(c.flags), static_cast<uint8_t>(c.flags >> 8), 1, 0, 'v', 0};
    HGLOBAL mine = Block(record);
    ASSERT_TRUE(PostMessage(Partner(), c.message, Self(), MAKELPARAM(W(mine), item)));
    Arrive(WM_DDE_ACK, MAKELPARAM(c.status, item), {0});
    EXPECT_EQ(GlobalSize(mine) != 0, c.senderKeeps) << "sender side";
    GlobalFree(mine);

    record.insert(record.begin(), 1);
    HGLOBAL copy = H(LOWORD(Arrive(c.message, MAKELPARAM(0x77, item), record)));
    ASSERT_EQ(GlobalSize(copy), 6u);
    ASSERT_TRUE(PostMessage(Partner(), WM_DDE_ACK, Self(), MAKELPARAM(c.status, item)));
    EXPECT_EQ(GlobalSize(copy) != 0, c.copyStays) << "receiver side";
    GlobalFree(copy);
  }
}

TEST_F(DdeBooksTest, OnlyTheClientsOwnCommandBlockComesBackInTheAck) {
  HGLOBAL commands = Block({'[', 'X', ']', 0});
  ASSERT_TRUE(PostMessage(Partner(), WM_DDE_EXECUTE, Self(), MAKELPARAM(0, W(commands))));
  ASSERT_EQ(station_.posted.size(), 1u);
  EXPECT_EQ(station_.posted[0].payload, (std::vector<uint8_t>{1, '[', 'X', ']', 0}));
  // A partner that names another block of ours gets nothing freed here.
  HGLOBAL other = Block({1, 2, 3});
  EXPECT_EQ(Arrive(WM_DDE_ACK, MAKELPARAM(0x8000, W(other)), {2}), MAKELPARAM(0x8000, 0));
  EXPECT_EQ(Arrive(WM_DDE_ACK, MAKELPARAM(0x8000, W(commands)), {2}),
            MAKELPARAM(0x8000, W(commands)));
  EXPECT_EQ(GlobalSize(commands), 4u) << "the client frees it, not USER";
  // Once returned, the same handle is not accepted a second time.
  EXPECT_EQ(Arrive(WM_DDE_ACK, MAKELPARAM(0x8000, W(commands)), {2}), MAKELPARAM(0x8000, 0));
}

TEST_F(DdeBooksTest, ServersCopyOfACommandBlockGoesWithTheAckAndNamesTheClientsHandle) {
  LPARAM got = Arrive(WM_DDE_EXECUTE, MAKELPARAM(0, 0x1234), {1, 'A', 0});
  HGLOBAL copy = H(HIWORD(got));
  ASSERT_EQ(GlobalSize(copy), 2u);
  EXPECT_NE(GlobalFlags(copy) & GMEM_DDESHARE, 0u);
  ASSERT_TRUE(PostMessage(Partner(), WM_DDE_ACK, Self(), MAKELPARAM(0x8000, W(copy))));
  EXPECT_EQ(station_.posted.back().lParam, MAKELPARAM(0x8000, 0x1234));
  EXPECT_EQ(GlobalSize(copy), 0u);
}

// A client killed after its EXECUTE: the ACK cannot reach it, and before
// the copy was freed here every such client left one block behind for good,
// counted against the bound of all partners together.
TEST_F(DdeBooksTest, ACommandBlockGoesWhenTheAckCannotReachAClientThatDied) {
  HGLOBAL copy = H(HIWORD(Arrive(WM_DDE_EXECUTE, MAKELPARAM(0, 0x1234), {1, 'A', 0})));
  ASSERT_EQ(GlobalSize(copy), 2u);
  station_.gone.insert(kPartner);
  EXPECT_FALSE(PostMessage(Partner(), WM_DDE_ACK, Self(), MAKELPARAM(0x8000, W(copy))));
  EXPECT_EQ(GlobalSize(copy), 0u);
}

TEST_F(DdeBooksTest, CopiesTheProgramNeverOwnedGoWhenTheConversationEnds) {
  // An execute never acknowledged, and data that asks neither for an ACK
  // nor for the receiver to free it.
  HGLOBAL exec = H(HIWORD(Arrive(WM_DDE_EXECUTE, MAKELPARAM(0, 0x1234), {1, 'A', 0})));
  HGLOBAL data = H(LOWORD(Arrive(WM_DDE_DATA, MAKELPARAM(0, 0xC001), {1, 0, 0, 1, 0, 'B', 0})));
  ASSERT_NE(GlobalSize(exec), 0u);
  ASSERT_NE(GlobalSize(data), 0u);
  ASSERT_TRUE(PostMessage(Partner(), WM_DDE_TERMINATE, Self(), 0));
  EXPECT_EQ(GlobalSize(exec), 0u);
  EXPECT_EQ(GlobalSize(data), 0u);
  // The same when the window goes without a terminate.
  data = H(LOWORD(Arrive(WM_DDE_DATA, MAKELPARAM(0, 0xC001), {1, 0, 0, 1, 0, 'B', 0})));
  ASSERT_NE(GlobalSize(data), 0u);
  DestroyWindow(self_);
  EXPECT_EQ(GlobalSize(data), 0u);
}

TEST_F(DdeBooksTest, AShortBlockFromAPartnerStillHoldsItsFlagsAndFormat) {
  HGLOBAL data = H(LOWORD(Arrive(WM_DDE_DATA, MAKELPARAM(0, 0xC001), {1, 0x00})));
  ASSERT_GE(GlobalSize(data), 4u);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(data));
  EXPECT_EQ(bytes[2] | bytes[3], 0);
  GlobalUnlock(data);
  EXPECT_EQ(Arrive(WM_DDE_DATA, MAKELPARAM(0x55, 0xC001), {0}), MAKELPARAM(0, 0xC001))
      << "no block travelled: no handle";
}

TEST_F(DdeBooksTest, ACommandWithoutItsNulStillEndsInsideMemory) {
  HGLOBAL exec = H(HIWORD(Arrive(WM_DDE_EXECUTE, MAKELPARAM(0, 0x1234), {1, '[', 'X', ']'})));
  EXPECT_EQ(GlobalSize(exec), 3u) << "the size the partner sent";
  EXPECT_EQ(std::strlen(static_cast<const char*>(GlobalLock(exec))), 3u);
  GlobalUnlock(exec);
}

TEST_F(DdeBooksTest, ABlockTooLargeToTravelStaysTheSenders) {
  HGLOBAL big = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, kMaxStationPayload + 16);
  EXPECT_FALSE(PostMessage(Partner(), WM_DDE_DATA, Self(), MAKELPARAM(W(big), 0xC001)));
  EXPECT_TRUE(station_.posted.empty());
  EXPECT_EQ(GlobalSize(big), kMaxStationPayload + 16);
}

// A partner that floods this program with blocks it never gets back: what
// one partner window may leave here is bounded in blocks and in bytes; the
// excess is refused with a negative ACK (handing a command block back) or,
// for data that asks for none, dropped.
struct FloodCase {
  UINT message;
  WORD flags;
  size_t size;      // bytes of each block
  size_t accepted;  // how many arrive before the bound
  bool acked;       // the excess gets a negative ACK
};

const FloodCase kFloodCases[] = {
    {WM_DDE_EXECUTE, 0, 8, 64, true},
    {WM_DDE_EXECUTE, 0, 128 * 1024, 8, true},  // 1 MiB
    {WM_DDE_POKE, 0x2000, 8, 64, true},
    {WM_DDE_DATA, 0x2000, 8, 64, false},  // given to the program at once
};

TEST_F(DdeBooksTest, APartnerMayLeaveOnlySoMuchHereAndTheRestIsRefused) {
  SurfaceId partner = kPartner;
  for (const FloodCase& c : kFloodCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.message << " " << c.size);
    ++partner;  // each case is a partner window of its own
    // The block's first byte, its flags word, then filler.
    std::vector<uint8_t> payload = {1, static_cast<uint8_t>(c.flags),
                                    static_cast<uint8_t>(c.flags >> 8)};
    payload.resize(c.size + 1, 'x');
    auto arrive = [&](WORD word) {
      StationMessage m;
      m.target = static_cast<SurfaceId>(HandleValue(self_));
      m.message = c.message;
      m.wParam = partner;
      m.lParam = MAKELPARAM(0, word);
      m.payload = payload;
      station_.handler->OnStationMessage(m, reply_);
      arrived.clear();
      headless::PumpUntilIdle();
      return arrived.empty() ? LPARAM{-1} : arrived.back().lParam;
    };
    std::vector<HGLOBAL> kept;
    for (WORD i = 0; i < 200; ++i) {
      LPARAM got = arrive(static_cast<WORD>(0xC100 + i));
      if (got == -1) break;
      kept.push_back(H(c.message == WM_DDE_EXECUTE ? HIWORD(got) : LOWORD(got)));
    }
    EXPECT_EQ(kept.size(), c.accepted);
    station_.posted.clear();
    EXPECT_EQ(arrive(0xC555), -1) << "still refused";
    if (c.acked) {
      ASSERT_EQ(station_.posted.size(), 1u);
      const StationMessage& ack = station_.posted[0];
      EXPECT_EQ(ack.target, partner);
      EXPECT_EQ(ack.message, static_cast<uint32_t>(WM_DDE_ACK));
      EXPECT_EQ(ack.lParam, MAKELPARAM(0, 0xC555)) << "negative, naming the block or item";
      EXPECT_EQ(ack.payload[0], c.message == WM_DDE_EXECUTE ? 2 : 0);
    } else {
      EXPECT_TRUE(station_.posted.empty());
    }
    // Room again once the program has settled one block.
    if (c.message == WM_DDE_DATA) {
      GlobalFree(kept[0]);
    } else {
      ASSERT_TRUE(PostMessage(HandleFromValue<HWND>(partner), WM_DDE_ACK, Self(),
                              MAKELPARAM(0, c.message == WM_DDE_EXECUTE ? W(kept[0]) : 0xC100)));
    }
    EXPECT_NE(arrive(0xC556), -1);
    ASSERT_TRUE(PostMessage(HandleFromValue<HWND>(partner), WM_DDE_TERMINATE, Self(), 0));
    for (HGLOBAL h : kept) GlobalFree(h);
  }
}

}  // namespace
}  // namespace zt::test
