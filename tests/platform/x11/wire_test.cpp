// The station's record format: what goes in comes out, and what any other
// client may have written cannot make it read past its data.
#include <gtest/gtest.h>

#include "x11/station_wire.h"

namespace zt::x11 {
namespace {

// Gives the numeric fields values that all differ, so that two swapped fields show up, and a
// negative lParam, so that a lost sign does. message.sent is left alone here: after decoding it is
// expected to follow the kind, true for Send and false for Post.
StationRecord Sample(RecordKind kind, std::string payload) {
  StationRecord r;
  r.kind = kind;
  r.serial = 77;
  r.replyTo = 0x400001;
  r.message.source = 0x600002;
  r.message.message = 0xC012;
  r.message.wParam = 0x1234;
  r.message.lParam = -5;
  r.message.payload.assign(payload.begin(), payload.end());
  return r;
}

TEST(StationWire, RecordsRoundTripInOrder) {
  std::string bytes;
  AppendRecord(bytes, Sample(RecordKind::Send, "payload"));
  AppendRecord(bytes, Sample(RecordKind::Post, ""));
  std::vector<StationRecord> got = DecodeRecords(bytes);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, RecordKind::Send);
  EXPECT_TRUE(got[0].message.sent);
  EXPECT_EQ(got[0].serial, 77u);
  EXPECT_EQ(got[0].replyTo, 0x400001u);
  EXPECT_EQ(got[0].message.source, 0x600002u);
  EXPECT_EQ(got[0].message.message, 0xC012u);
  EXPECT_EQ(got[0].message.wParam, 0x1234u);
  EXPECT_EQ(got[0].message.lParam, -5);
  EXPECT_EQ(std::string(got[0].message.payload.begin(), got[0].message.payload.end()), "payload");
  EXPECT_EQ(got[1].kind, RecordKind::Post);
  EXPECT_FALSE(got[1].message.sent);
  EXPECT_TRUE(got[1].message.payload.empty());
}

// Records ahead of the damage still count. In "good then truncated" the second copy lacks its last
// byte, so one record comes back and the rest is dropped.
TEST(StationWire, DamagedDataEndsTheBatch) {
  std::string good;
  AppendRecord(good, Sample(RecordKind::Post, "abc"));
  struct Case {
    const char* what;
    std::string bytes;
    size_t records;
  };
  std::string badKind = good;
  badKind[4] = 9;
  std::string longPayload = good;
  longPayload[good.size() - 5] = 100;  // claims more bytes than follow
  std::string badMagic = good;
  badMagic[0] = 'X';
  const Case cases[] = {
      {"truncated header", good.substr(0, 20), 0},
      {"payload longer than the data", longPayload, 0},
      {"unknown kind", badKind, 0},
      {"foreign bytes", badMagic, 0},
      {"good then truncated", good + good.substr(0, good.size() - 1), 1},
      {"good then garbage", good + "garbage that is long enough to be a header....", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeRecords(c.bytes).size(), c.records) << c.what;
}

// The inbox is read in pieces: a record cut anywhere by a piece's end
// waits for its rest, and damage is told apart from a cut.
TEST(StationWire, RecordsCutIntoPiecesDecodeAsWhole) {
  std::string first, whole;
  AppendRecord(first, Sample(RecordKind::Post, "first"));
  whole = first;
  AppendRecord(whole, Sample(RecordKind::Send, std::string(300, 'p')));
  // Both ends of the range matter: cut 0 makes the first piece empty, and cut whole.size() makes
  // the second one empty.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::vector<StationRecord> got;
    auto take = [&](StationRecord&& r) {
      got.push_back(std::move(r));
      return true;
    };
    // Starts as true, so the decoder has to clear it even when it is given no bytes.
    bool damaged = true;
    std::string bytes = whole.substr(0, cut);
    // The return value is the number of bytes used. What remains is the start of an unfinished
    // record, and the second piece is appended to it.
    bytes.erase(0, DecodeSomeRecords(bytes, damaged, take));
    EXPECT_FALSE(damaged);
    bytes += whole.substr(cut);
    EXPECT_EQ(DecodeSomeRecords(bytes, damaged, take), bytes.size());
    EXPECT_FALSE(damaged);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].message.payload.size(), 300u);
  }
  std::string bad = whole + "garbage that is long enough to be a header....";
  bool damaged = false;
  size_t taken = 0;
  // The callback accepts the first record and refuses the second, so decoding stops at
  // first.size(), ahead of the garbage, and damaged stays false.
  EXPECT_EQ(DecodeSomeRecords(bad, damaged, [&](StationRecord&&) { return ++taken < 2; }),
            first.size())
      << "a record refused is not used";
  EXPECT_FALSE(damaged);
  // With both records accepted the decoder reaches the garbage: it uses whole.size() bytes and
  // reports the damage.
  EXPECT_EQ(DecodeSomeRecords(bad, damaged, [](StationRecord&&) { return true; }), whole.size());
  EXPECT_TRUE(damaged);
}

}  // namespace
}  // namespace zt::x11
