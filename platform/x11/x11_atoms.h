// Global atoms through the station: the same name has the same atom in
// every program on the display. A name keeps its number for as long as the
// display runs: deleting an atom (which the DDE rules let either side of a
// conversation do) never makes its number name another string, so a
// reference another program still holds stays good.
#pragma once

#include <memory>

#include "backend/station.h"
#include "kernel/atoms.h"

namespace zt::x11 {

std::unique_ptr<AtomTable> MakeStationAtomTable(Station& station);

}  // namespace zt::x11
