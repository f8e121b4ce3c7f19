// The records the station exchanges through window properties: a fixed
// little-endian header and an optional payload. Any X client can write a
// property, so decoding trusts nothing: a record that does not parse ends
// the batch. No X headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/station.h"

namespace zt::x11 {

enum class RecordKind : uint32_t { Post = 1, Send = 2, Reply = 3 };

struct StationRecord {
  RecordKind kind = RecordKind::Post;
  uint32_t serial = 0;     // matches a reply to its send
  uint32_t replyTo = 0;    // the sender's station window, for a send
  StationMessage message;  // for a reply only lParam (the result) and the payload count
};

void AppendRecord(std::string& out, const StationRecord& record);
// Every well-formed record at the front of `bytes`, in order.
std::vector<StationRecord> DecodeRecords(const std::string& bytes);

// Decoding of records that come in pieces: hands each whole record at the
// front of `bytes` to `take` until `take` returns false. Returns the bytes
// used; `damaged` tells that what follows is no record (a record cut
// short at the end is not damage: its rest may come in the next piece).
template <typename Take>
size_t DecodeSomeRecords(const std::string& bytes, bool& damaged, Take take);

// One record at `at`: 1 decoded (`at` moves past it), 0 cut short at the
// end, -1 damaged.
int DecodeRecordAt(const std::string& bytes, size_t& at, StationRecord& out);

template <typename Take>
size_t DecodeSomeRecords(const std::string& bytes, bool& damaged, Take take) {
  size_t at = 0;
  damaged = false;
  for (;;) {
    StationRecord r;
    size_t next = at;
    const int got = DecodeRecordAt(bytes, next, r);
    damaged = got < 0;
    if (got <= 0 || !take(std::move(r))) return at;
    at = next;
  }
}

// The names of the display's name table as the root window's property
// holds them, each ended by a NUL; an unterminated tail (a damaged
// table) is not a name.
std::vector<std::string> SplitNameTable(const std::string& raw);

}  // namespace zt::x11
