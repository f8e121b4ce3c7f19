/*
 * Adapts a station's name registry to the AtomTable interface, so that atoms are the station's own
 * name numbers. The table keeps only a reference: the station must outlive every call made through
 * it.
 */
#include "x11/x11_atoms.h"

namespace zt::x11 {
namespace {

class StationAtomTable final : public AtomTable {
 public:
  explicit StationAtomTable(Station& station) : station_(station) {}

  ATOM Add(std::string_view name) override {
    return static_cast<ATOM>(station_.RegisterName(std::string(name)));
  }

  ATOM Find(std::string_view name) const override {
    return static_cast<ATOM>(station_.FindName(std::string(name)));
  }

  // Removes nothing; the result tells whether the atom has a name.
  bool Delete(ATOM atom) override { return !station_.NameOf(atom).empty(); }

  std::optional<std::string> Name(ATOM atom) const override {
    std::string name = station_.NameOf(atom);
    if (name.empty()) return std::nullopt;
    return name;
  }

 private:
  Station& station_;
};

}  // namespace

std::unique_ptr<AtomTable> MakeStationAtomTable(Station& station) {
  return std::make_unique<StationAtomTable>(station);
}

}  // namespace zt::x11
