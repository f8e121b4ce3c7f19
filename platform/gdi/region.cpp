/*
 * Does set arithmetic on pixel areas kept as bands: ranges of rows from top to bottom, each with
 * the sorted, separate runs that fill all of its rows. Right and bottom edges lie just outside the
 * area. Combine cuts both operands at every band edge, merges the runs of each slice with
 * CombineSpans and stacks the results with AppendBand. Touching runs and equal neighbouring bands
 * are joined on the way, so the same area gets the same bands, which is what lets operator==
 * compare them piece by piece.
 */
#include "gdi/region.h"

#include <algorithm>
#include <climits>

namespace zt::gdi {
namespace {

bool Apply(SetOp op, bool a, bool b) {
  switch (op) {
    case SetOp::And: return a && b;
    case SetOp::Or: return a || b;
    case SetOp::Xor: return a != b;
    case SetOp::Diff: return a && !b;
  }
  return false;
}

}  // namespace

// Walks the edges of both lists from left to right, switching `inA` and `inB` at each one and
// opening or closing a run when the result of `op` changes. For {0,10} Diff {4,6} it opens at 0,
// closes at 4, reopens at 6 and closes at 10, giving {0,4} and {6,10}. Both lists must be sorted
// without overlaps; INT_MAX marks a list that has run out.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, SetOp op) {
  std::vector<Span> out;
  size_t ia = 0, ib = 0;
  bool inA = false, inB = false;
  int start = 0;
  bool inside = false;
  while (true) {
    int xa = ia < a.size() ? (inA ? a[ia].right : a[ia].left) : INT_MAX;
    int xb = ib < b.size() ? (inB ? b[ib].right : b[ib].left) : INT_MAX;
    int x = std::min(xa, xb);
    if (x == INT_MAX) break;
    // Edges of both lists at the same x are taken together before `op` is asked, so {0,5} Or {5,9}
    // never closes at 5 and stays one run.
    if (xa == x) {
      if (inA) ++ia;
      inA = !inA;
    }
    if (xb == x) {
      if (inB) ++ib;
      inB = !inB;
    }
    bool now = Apply(op, inA, inB);
    if (now && !inside) {
      start = x;
    } else if (!now && inside) {
      // Touching runs within one operand close and reopen at the same x; extending the last run
      // joins them again.
      if (!out.empty() && out.back().right == start) {
        out.back().right = x;
      } else if (x > start) {
        out.push_back({start, x});
      }
    }
    inside = now;
  }
  return out;
}

namespace {

// The cursor only moves forward, so calls sharing one must come with rising `y`.
const std::vector<Span>& SpansAt(const std::vector<Band>& bands, size_t& cursor, int y) {
  static const std::vector<Span> kNone;
  while (cursor < bands.size() && bands[cursor].bottom <= y) ++cursor;
  if (cursor < bands.size() && bands[cursor].top <= y) return bands[cursor].spans;
  return kNone;
}

}  // namespace

Region Region::FromRect(int left, int top, int right, int bottom) {
  Region r;
  if (left < right && top < bottom) r.bands_.push_back({top, bottom, {{left, right}}});
  return r;
}

void Region::SetRect(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) {
    bands_.clear();
    return;
  }
  // Reuses the band and span storage already there instead of building a new region.
  bands_.resize(1);
  Band& band = bands_.front();
  band.top = top;
  band.bottom = bottom;
  band.spans.assign(1, Span{left, right});
}

Region Region::FromRows(int top, const std::vector<std::vector<Span>>& rows) {
  Region r;
  auto byLeft = [](Span a, Span b) { return a.left < b.left; };
  std::vector<Span> merged;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<Span>& row = rows[i];
    int y = top + static_cast<int>(i);
    bool clean = true;  // sorted, non-empty, not touching
    for (size_t k = 0; k < row.size() && clean; ++k) {
      // A touching pair such as {0,4}, {4,8} also fails the test, as it has to be stored as {0,8}.
      clean = row[k].left < row[k].right && (k == 0 || row[k - 1].right < row[k].left);
    }
    if (clean) {
      r.AppendBand(y, y + 1, row);
      continue;
    }
    std::vector<Span> sorted = row;
    if (!std::is_sorted(sorted.begin(), sorted.end(), byLeft)) {
      std::sort(sorted.begin(), sorted.end(), byLeft);
    }
    merged.clear();
    for (Span s : sorted) {
      if (s.left >= s.right) continue;
      if (!merged.empty() && s.left <= merged.back().right) {
        // The larger right edge is kept because a run may lie within the one before it: {0,10}
        // then {2,5} stays {0,10}.
        merged.back().right = std::max(merged.back().right, s.right);
      } else {
        merged.push_back(s);
      }
    }
    r.AppendBand(y, y + 1, merged);
  }
  return r;
}

// Bands must be added from top to bottom. A band that continues the last one with the same runs
// only lengthens it, and one without runs is dropped, so Box can take the first and last run of
// any band unasked.
void Region::AppendBand(int top, int bottom, const std::vector<Span>& spans) {
  if (spans.empty() || top >= bottom) return;
  if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
    bands_.back().bottom = bottom;
    return;
  }
  bands_.push_back({top, bottom, spans});
}

// Empty operands and two rectangles that meet: the answer without walking
// bands (the window manager's update and clip regions are mostly these).
bool Region::CombineSimply(const Region& a, const Region& b, SetOp op, Region& out) {
  if (op == SetOp::And) {
    if (a.Empty() || b.Empty()) {
      out = Region();
      return true;
    }
    if (a.Type() != SIMPLEREGION || b.Type() != SIMPLEREGION) return false;
    const Band& p = a.bands_.front();
    const Band& q = b.bands_.front();
    // Rectangles that do not meet give crossed edges here, which FromRect turns into an empty
    // region.
    out = FromRect(std::max(p.spans[0].left, q.spans[0].left), std::max(p.top, q.top),
                   std::min(p.spans[0].right, q.spans[0].right), std::min(p.bottom, q.bottom));
    return true;
  }
  // Or, Xor and Diff with nothing all leave `a` as it is.
  if (b.Empty()) {
    out = a;
    return true;
  }
  // Diff is left out because nothing minus `b` is empty, not `b`.
  if (a.Empty() && op != SetOp::Diff) {
    out = b;
    return true;
  }
  return false;
}

Region Region::Combine(const Region& a, const Region& b, SetOp op) {
  if (Region simple; CombineSimply(a, b, op, simple)) return simple;
  // Between two neighbouring edges no band starts or ends, so one lookup at the top row answers
  // for the whole slice. Bands 0..10 and 4..6 give the slices 0..4, 4..6 and 6..10.
  std::vector<int> edges;
  for (const Region* r : {&a, &b}) {
    for (const Band& band : r->bands_) {
      edges.push_back(band.top);
      edges.push_back(band.bottom);
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  Region out;
  size_t ca = 0, cb = 0;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    int y = edges[i];
    const auto& sa = SpansAt(a.bands_, ca, y);
    const auto& sb = SpansAt(b.bands_, cb, y);
    if (sa.empty() && sb.empty()) continue;
    out.AppendBand(y, edges[i + 1], CombineSpans(sa, sb, op));
  }
  return out;
}

int Region::Type() const {
  if (bands_.empty()) return NULLREGION;
  return bands_.size() == 1 && bands_[0].spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Box() const {
  if (bands_.empty()) return RECT{0, 0, 0, 0};
  RECT box{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
  for (const Band& band : bands_) {
    box.left = std::min(box.left, band.spans.front().left);
    box.right = std::max(box.right, band.spans.back().right);
  }
  return box;
}

const std::vector<Span>* Region::RowSpans(int y) const {
  // Finds the first band ending below `y`; if that band also starts below it, the row falls in a
  // gap and has no runs.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                             [](int value, const Band& band) { return value < band.bottom; });
  if (it == bands_.end() || it->top > y) return nullptr;
  return &it->spans;
}

bool Region::Contains(int x, int y) const {
  const auto* spans = RowSpans(y);
  if (!spans) return false;
  for (const Span& s : *spans) {
    // The runs are sorted, so no later one can hold `x` either.
    if (x < s.left) return false;
    if (x < s.right) return true;
  }
  return false;
}

bool Region::Intersects(const RECT& r) const {
  if (r.left >= r.right || r.top >= r.bottom) return false;
  for (const Band& band : bands_) {
    if (band.bottom <= r.top || band.top >= r.bottom) continue;
    for (const Span& s : band.spans) {
      if (s.left < r.right && s.right > r.left) return true;
    }
  }
  return false;
}

void Region::Offset(int dx, int dy) {
  for (Band& band : bands_) {
    band.top += dy;
    band.bottom += dy;
    for (Span& s : band.spans) {
      s.left += dx;
      s.right += dx;
    }
  }
}

bool Region::operator==(const Region& other) const {
  if (bands_.size() != other.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i) {
    const Band& a = bands_[i];
    const Band& b = other.bands_[i];
    if (a.top != b.top || a.bottom != b.bottom || a.spans != b.spans) return false;
  }
  return true;
}

// Takes from each row the pixels that are not interior. For a 10 x 10 square with `width` and
// `height` 1, the first and last rows stay whole and each row between keeps {0,1} and {9,10}.
Region FrameOf(const Region& region, int width, int height) {
  if (region.Empty()) return Region();
  static const std::vector<Span> kNone;
  auto row = [&](int y) -> const std::vector<Span>& {
    const auto* spans = region.RowSpans(y);
    return spans ? *spans : kNone;
  };
  RECT box = region.Box();
  std::vector<std::vector<Span>> rows(static_cast<size_t>(box.bottom - box.top));
  for (int y = box.top; y < box.bottom; ++y) {
    const auto& here = row(y);
    if (here.empty()) continue;
    // The interior: `width` in from both ends of each run, and present in
    // the `height` rows above and below.
    std::vector<Span> inner;
    for (Span s : here) {
      // A run of 2 * `width` or less has no interior and is all frame.
      if (s.right - s.left > 2 * width) inner.push_back({s.left + width, s.right - width});
    }
    for (int d = 1; d <= height && !inner.empty(); ++d) {
      // Rows outside the region count as empty, which wipes out the interior near the top and
      // bottom edges.
      inner = CombineSpans(inner, row(y - d), SetOp::And);
      inner = CombineSpans(inner, row(y + d), SetOp::And);
    }
    rows[static_cast<size_t>(y - box.top)] = CombineSpans(here, inner, SetOp::Diff);
  }
  return Region::FromRows(box.top, rows);
}

RegionObject* FindRegion(HRGN handle) {
  return FindAs<RegionObject>(V(handle), Kind::Region);
}

// The table owns the object from here; if it is full, the object is freed and the handle is null.
HRGN NewRegion(Region region) {
  auto object = std::make_unique<RegionObject>();
  object->region = std::move(region);
  return Make<HRGN>(Register(std::move(object)));
}

}  // namespace zt::gdi
