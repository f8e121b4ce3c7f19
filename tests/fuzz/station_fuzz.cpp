// The window station's records and name table as any X client on the
// display can write them into a property: decoding takes only well-formed
// records, each within the payload limit, and writing them out again and
// decoding gives the same records; read in two pieces (as the inbox is
// read), the same records as read whole; the name table gives only whole
// names.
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

// The inbox read in two pieces cut at `cut`: what the first piece leaves
// waits for the second, and together they give what the whole gives.
void CheckPieces(const std::string& bytes, size_t cut) {
  const auto whole = zt::x11::DecodeRecords(bytes);
  std::vector<zt::x11::StationRecord> got;
  auto take = [&](zt::x11::StationRecord&& r) {
    got.push_back(std::move(r));
    return true;
  };
  bool damaged = false;
  std::string pending = bytes.substr(0, cut);
  pending.erase(0, zt::x11::DecodeSomeRecords(pending, damaged, take));
  if (!damaged) {
    pending += bytes.substr(cut);
    zt::x11::DecodeSomeRecords(pending, damaged, take);
  }
  if (got.size() != whole.size()) std::abort();
  for (size_t i = 0; i < got.size(); ++i)
    if (!SameRecord(got[i], whole[i])) std::abort();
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
  if (size > 0) CheckPieces(bytes.substr(1), data[0] * bytes.size() / 256);
  CheckNameTable(bytes);
  return 0;
}
