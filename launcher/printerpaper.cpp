#include "launcher/printerpaper.h"

#include <dlfcn.h>
#include <wx/dcprint.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The drawing library under wxGTK's printer context, as it lays out its
// matrices: device = (xx x + xy y + x0, yx x + yy y + y0).
struct TPaperMatrix {
  double xx, yx, xy, yy, x0, y0;
};
using TGetMatrix = void (*)(void* context, TPaperMatrix* matrix);

}  // namespace

wxPoint PaperCornerOnDC(wxDC& dc) {
  if (!dynamic_cast<wxPrinterDC*>(&dc) || !dc.GetHandle()) return wxPoint();
  // Read through the library the toolkit has loaded: the launcher builds
  // without its headers, and a toolkit without it prints from (0, 0).
  static const auto getMatrix = reinterpret_cast<TGetMatrix>(dlsym(RTLD_DEFAULT, "cairo_get_matrix"));
  if (!getMatrix) return wxPoint();
  TPaperMatrix m{};
  getMatrix(dc.GetHandle(), &m);
  const double det = m.xx * m.yy - m.xy * m.yx;
  if (det == 0) return wxPoint();
  // The paper in device space, (0, 0) to its size, which is the DC's turned
  // as the matrix turns it; its corners mapped back, the top left one is
  // the least of each.
  int w = 0, h = 0;
  dc.GetSize(&w, &h);
  const double paperW = std::abs(m.xx * w) + std::abs(m.xy * h);
  const double paperH = std::abs(m.yx * w) + std::abs(m.yy * h);
  double left = std::numeric_limits<double>::max(), top = left;
  for (const double px : {0.0, paperW})
    for (const double py : {0.0, paperH}) {
      const double dx = px - m.x0, dy = py - m.y0;
      left = std::min(left, (m.yy * dx - m.xy * dy) / det);
      top = std::min(top, (m.xx * dy - m.yx * dx) / det);
    }
  return wxPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}
