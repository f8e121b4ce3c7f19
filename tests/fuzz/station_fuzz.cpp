// The window station's records and name table as any X client on the
// display can write them into a property: decoding takes only well-formed
// records, each within the payload limit, and writing them out again and
// decoding gives the same records; the name table gives only whole names.
#include <cstdlib>
#include <string>

#include "x11/station_wire.h"

namespace {

bool SameRecord(const zt::x11::StationRecord& a, const zt::x11::StationRecord& b) {
  return a.kind == b.kind && a.serial == b.serial && a.replyTo == b.replyTo &&
         a.message.source == b.message.source && a.message.message == b.message.message &&
         a.message.wParam == b.message.wParam && a.message.lParam == b.message.lParam &&
         a.message.payload == b.message.payload && a.message.sent == b.message.sent;
}

void CheckRecords(const std::string& bytes) {
  const auto records = zt::x11::DecodeRecords(bytes);
  std::string again;
  for (const auto& r : records) {
    if (r.message.payload.size() > zt::kMaxStationPayload) std::abort();
    zt::x11::AppendRecord(again, r);
  }
  if (again.size() > bytes.size() || bytes.compare(0, again.size(), again) != 0) std::abort();
  const auto decoded = zt::x11::DecodeRecords(again);
  if (decoded.size() != records.size()) std::abort();
  for (size_t i = 0; i < records.size(); ++i)
    if (!SameRecord(records[i], decoded[i])) std::abort();
}

void CheckNameTable(const std::string& raw) {
  std::string joined;
  for (const std::string& name : zt::x11::SplitNameTable(raw)) {
    if (name.find('\0') != std::string::npos) std::abort();
    joined += name;
    joined += '\0';
  }
  if (raw.compare(0, joined.size(), joined) != 0 ||
      raw.find('\0', joined.size()) != std::string::npos)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckRecords(bytes);
  CheckNameTable(bytes);
  return 0;
}
