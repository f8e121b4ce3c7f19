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

// The names of the display's name table as the root window's property
// holds them, each ended by a NUL; an unterminated tail (a damaged
// table) is not a name.
std::vector<std::string> SplitNameTable(const std::string& raw);

}  // namespace zt::x11
