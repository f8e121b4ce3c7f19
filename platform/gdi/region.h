// A set of pixels kept as horizontal bands: each band is a run of rows with
// the same sorted, disjoint, non-touching x spans. Bands are sorted, do not
// overlap, are never empty, and two touching bands never have equal spans,
// so equal pixel sets have equal representations.
#pragma once

#include <vector>

#include "gdi/objects.h"

namespace zt::gdi {

struct Span {
  int left;
  int right;  // exclusive
  bool operator==(const Span&) const = default;
};

struct Band {
  int top;
  int bottom;  // exclusive
  std::vector<Span> spans;
};

enum class SetOp { And, Or, Xor, Diff };

// The set operation on two sorted lists of disjoint spans of one row.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, SetOp op);

class Region {
 public:
  Region() = default;
  static Region FromRect(int left, int top, int right, int bottom);
  // Rows `top`, `top` + 1, ... with the given spans (any order, may overlap).
  static Region FromRows(int top, const std::vector<std::vector<Span>>& rows);
  static Region Combine(const Region& a, const Region& b, SetOp op);
  // Becomes the rectangle (empty unless left < right and top < bottom),
  // reusing the storage it has.
  void SetRect(int left, int top, int right, int bottom);

  bool Empty() const { return bands_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Type() const;
  RECT Box() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;
  void Offset(int dx, int dy);
  // The spans of row y, or null when the row is empty.
  const std::vector<Span>* RowSpans(int y) const;
  const std::vector<Band>& Bands() const { return bands_; }
  bool operator==(const Region& other) const;
  // Adds rows [top, bottom) below every band so far; `spans` sorted,
  // non-empty and not touching.
  void AppendBand(int top, int bottom, const std::vector<Span>& spans);

 private:
  static bool CombineSimply(const Region& a, const Region& b, SetOp op, Region& out);

  std::vector<Band> bands_;
};

// The pixels of `region` that have a pixel outside it within `width`
// columns or `height` rows: what FrameRgn paints.
Region FrameOf(const Region& region, int width, int height);

// The region object behind an HRGN.
struct RegionObject : Object {
  RegionObject() : Object(Kind::Region) {}
  Region region;
};

RegionObject* FindRegion(HRGN handle);
HRGN NewRegion(Region region);

}  // namespace zt::gdi
