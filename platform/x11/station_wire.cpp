/*
 * Turns station records into bytes and back. The Put calls in AppendRecord and the Get calls in
 * DecodeRecordAt must keep the same order and widths: 44 header bytes, then the payload.
 * DecodeRecords keeps what precedes the first damaged or incomplete record.
 */
#include "x11/station_wire.h"

namespace zt::x11 {
namespace {

constexpr uint32_t kMagic = 0x3153545A;  // "ZTS1"
constexpr size_t kHeaderBytes = 4 * 7 + 8 * 2;

void Put(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t Get(const std::string& in, size_t& at, int bytes) {
  uint64_t value = 0;
  // The step through uint8_t keeps a byte such as 0xFF from sign-extending over the higher bits.
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  at += bytes;
  return value;
}

bool KnownKind(uint32_t kind) {
  return kind >= 1 && kind <= 3;
}

}  // namespace

void AppendRecord(std::string& out, const StationRecord& r) {
  Put(out, kMagic, 4);
  Put(out, static_cast<uint32_t>(r.kind), 4);
  Put(out, r.serial, 4);
  Put(out, r.replyTo, 4);
  Put(out, r.message.source, 4);
  Put(out, r.message.message, 4);
  Put(out, r.message.wParam, 8);
  Put(out, static_cast<uint64_t>(r.message.lParam), 8);
  Put(out, r.message.payload.size(), 4);
  out.append(r.message.payload.begin(), r.message.payload.end());
}

// Needs `at` no larger than the size, or the subtraction wraps. On 0 or -1 both `at` and `r` may
// be partly changed, so DecodeSomeRecords passes a copy of its position.
int DecodeRecordAt(const std::string& in, size_t& at, StationRecord& r) {
  if (in.size() - at < kHeaderBytes) return 0;
  if (Get(in, at, 4) != kMagic) return -1;
  uint32_t kind = static_cast<uint32_t>(Get(in, at, 4));
  r.serial = static_cast<uint32_t>(Get(in, at, 4));
  r.replyTo = static_cast<uint32_t>(Get(in, at, 4));
  r.message.source = static_cast<uint32_t>(Get(in, at, 4));
  r.message.message = static_cast<uint32_t>(Get(in, at, 4));
  r.message.wParam = Get(in, at, 8);
  r.message.lParam = static_cast<int64_t>(Get(in, at, 8));
  uint64_t length = Get(in, at, 4);
  // Checked before the length is compared with what follows: an oversized length must count as
  // damage, not as a record still waiting for its rest.
  if (!KnownKind(kind) || length > kMaxStationPayload) return -1;
  if (length > in.size() - at) return 0;
  r.kind = static_cast<RecordKind>(kind);
  r.message.sent = r.kind == RecordKind::Send;
  r.message.payload.assign(in.begin() + static_cast<std::ptrdiff_t>(at),
                           in.begin() + static_cast<std::ptrdiff_t>(at + length));
  at += length;
  return 1;
}

std::vector<StationRecord> DecodeRecords(const std::string& in) {
  std::vector<StationRecord> records;
  bool damaged = false;
  DecodeSomeRecords(in, damaged, [&](StationRecord&& r) {
    records.push_back(std::move(r));
    return true;
  });
  return records;
}

std::vector<std::string> SplitNameTable(const std::string& raw) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\0') continue;
    // Adjacent NULs give an empty name, which keeps the later names at their positions.
    names.push_back(raw.substr(start, i - start));
    start = i + 1;
  }
  return names;
}

}  // namespace zt::x11
