// Global memory handles and the atom tables.
#include <chrono>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/atoms.h"
#include "winapi.h"

namespace {

TEST(GlobalMemory, HandlesFitIn16BitsAndLockReturnsTheBlock) {
  std::set<uintptr_t> seen;
  std::vector<HGLOBAL> blocks;
  for (int i = 0; i < 50; ++i) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
    ASSERT_NE(block, nullptr);
    // The handle has a pointer's type but carries a number that fits a WORD, which is what lets it
    // travel in half of an lParam.
    EXPECT_LT(HandleValue(block), 0x10000u);
    // insert reports false for a value already in the set; no block is freed in this loop, so all
    // 50 numbers must differ.
    EXPECT_TRUE(seen.insert(HandleValue(block)).second);
    blocks.push_back(block);
  }
  // A handle survives packing into an lParam and back.
  const LPARAM packed = MAKELPARAM(HandleValue(blocks[7]), 0x1234);
  EXPECT_EQ(HandleFromValue<HGLOBAL>(LOWORD(packed)), blocks[7]);
  for (HGLOBAL block : blocks) {
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), nullptr);
  }
}

TEST(GlobalMemory, LockCountsSizesAndFlags) {
  // GHND combines GMEM_MOVEABLE with GMEM_ZEROINIT, hence the check for zeros below.
  HGLOBAL block = GlobalAlloc(GHND | GMEM_DDESHARE, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 8u);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(bytes[i], 0) << "zero-initialised";
  }
  EXPECT_EQ(GlobalLock(block), bytes);
  // The low byte of the flags is the lock count, 2 after the two GlobalLock calls.
  EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_DDESHARE | 2));
  EXPECT_EQ(GlobalHandle(bytes), block);
  // The result says whether the block is still locked: the count goes from 2 to 1 (true), from 1
  // to 0 (false), and then stays at 0.
  EXPECT_TRUE(GlobalUnlock(block));
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_FALSE(GlobalUnlock(block)) << "not locked any more";
  std::memcpy(bytes, "DDEDATA", 8);

  // Growing keeps the handle but may move the memory, so the address has to be fetched again with
  // GlobalLock.
  ASSERT_EQ(GlobalReAlloc(block, 4096, GMEM_ZEROINIT), block);
  EXPECT_EQ(GlobalSize(block), 4096u);
  auto* grown = static_cast<BYTE*>(GlobalLock(block));
  EXPECT_STREQ(reinterpret_cast<char*>(grown), "DDEDATA") << "contents kept";
  // The last byte of the added part; GMEM_ZEROINIT clears what the block gains.
  EXPECT_EQ(grown[4095], 0);
  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr) << "a locked block does not move";
  GlobalUnlock(block);

  EXPECT_EQ(GlobalFree(block), nullptr);
  // A freed handle is refused by each call in its own way: the handle back from GlobalFree, null
  // from GlobalLock, 0 from GlobalSize and GMEM_INVALID_HANDLE from GlobalFlags.
  EXPECT_EQ(GlobalFree(block), block) << "already freed";
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

TEST(GlobalMemory, FixedBlocksLockWithoutCounting) {
  // GPTR asks for a fixed, zeroed block. Size 0 still has to give a usable handle and a non-null
  // address.
  HGLOBAL block = GlobalAlloc(GPTR, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_NE(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalReAlloc(block, 64, 0), nullptr) << "a fixed block does not move";
  // GMEM_MOVEABLE in the call permits this one move of a fixed block, and the handle stays the
  // same.
  EXPECT_EQ(GlobalReAlloc(block, 64, GMEM_MOVEABLE), block);
  EXPECT_EQ(GlobalSize(block), 64u);
  GlobalFree(block);
}

// With every handle number in use an allocation fails at once, however
// often it is tried (a partner flooding a program with blocks must not
// make each further allocation walk the whole table), and a freed number
// serves again.
TEST(GlobalMemory, AFullHandleTableFailsAtOnceAndRecovers) {
  std::vector<HGLOBAL> blocks;
  // Keeps every block alive until the first null, so the handle numbers run out and not the
  // memory: each block is one byte.
  for (HGLOBAL h; (h = GlobalAlloc(GMEM_MOVEABLE, 1)) != nullptr;) blocks.push_back(h);
  // Leaves some room for numbers in use elsewhere in the process, and makes sure that blocks[100]
  // below exists.
  ASSERT_GT(blocks.size(), 0xF000u) << "nearly every number 1-0xFFFF";
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1), nullptr);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(10)) << "walking the table takes minutes here";
  GlobalFree(blocks[100]);
  HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE, 1);
  // Only one number is free at this point, so the new block must get exactly that one.
  EXPECT_EQ(again, blocks[100]);
  blocks[100] = again;
  for (HGLOBAL h : blocks) GlobalFree(h);
}

// Two adds give a count of two, and finding adds nothing. GlobalDeleteAtom returns 0 while there
// is a reference to drop, so two deletes succeed and the third hands the atom back as a failure.
TEST(Atoms, StringAtomsAreCountedAndCaseInsensitive) {
  const ATOM app = GlobalAddAtom("PROGMAN");
  // String atoms start at 0xC000; lower values are integer atoms.
  EXPECT_GE(app, 0xC000);
  EXPECT_EQ(GlobalAddAtom("progman"), app);
  EXPECT_EQ(GlobalFindAtom("ProgMan"), app);
  char name[32];
  EXPECT_EQ(GlobalGetAtomName(app, name, sizeof name), 7u);
  EXPECT_STREQ(name, "PROGMAN") << "the name as first added";
  // Four bytes hold three characters and the NUL, and the length returned is that of the cut name.
  EXPECT_EQ(GlobalGetAtomName(app, name, 4), 3u);
  EXPECT_STREQ(name, "PRO");
  EXPECT_EQ(GlobalDeleteAtom(app), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), app) << "one reference left";
  EXPECT_EQ(GlobalDeleteAtom(app), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
  EXPECT_EQ(GlobalDeleteAtom(app), app) << "gone";
  EXPECT_EQ(GlobalGetAtomName(app, name, sizeof name), 0u);
}

TEST(Atoms, IntegerAtomsAndInvalidNames) {
  EXPECT_EQ(GlobalAddAtom("#123"), 123);
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(456)), 456);
  // An integer atom is its own number, so 7 is found without ever having been added.
  EXPECT_EQ(GlobalFindAtom(MAKEINTATOM(7)), 7);
  char name[16];
  EXPECT_EQ(GlobalGetAtomName(123, name, sizeof name), 4u);
  EXPECT_STREQ(name, "#123");
  EXPECT_EQ(GlobalDeleteAtom(123), 0);
  // Integer atoms run from 1 to 0xBFFF: 49152 is 0xC000, the first number past the range.
  for (const char* bad : {"", "#0", "#49152", "#99999"}) {
    EXPECT_EQ(GlobalAddAtom(bad), 0) << bad;
  }
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(0)), 0);
  // One character over the limit of 255.
  EXPECT_EQ(GlobalAddAtom(std::string(256, 'n').c_str()), 0) << "too long";
  const ATOM odd = GlobalAddAtom("#12x");
  EXPECT_GE(odd, 0xC000) << "not a number: a string atom";
  GlobalDeleteAtom(odd);
}

TEST(Atoms, LocalAndReplacedGlobalTablesAreSeparate) {
  const ATOM local = AddAtom("Topic");
  EXPECT_EQ(GlobalFindAtom("Topic"), 0);
  EXPECT_EQ(FindAtom("TOPIC"), local);
  DeleteAtom(local);

  auto shared = zt::MakeInProcessAtomTable();
  // The table is passed as a raw pointer and still belongs to shared, so it must be unset before
  // shared goes out of scope.
  zt::SetAtomTable(shared.get());
  const ATOM atom = GlobalAddAtom("Shared");
  EXPECT_EQ(shared->Find("SHARED"), atom);
  zt::SetAtomTable(nullptr);
  // Null brings back the earlier global table, which never received this name.
  EXPECT_EQ(GlobalFindAtom("Shared"), 0);
}

}  // namespace
