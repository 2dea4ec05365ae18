/*
 * Splits the fixed unreadable-picture words at whitespace, packs them greedily into lines no wider
 * than the area less 8 pixels, and centres the block vertically and each line horizontally.
 */
#include "launcher/unreadable.h"

#include <wx/settings.h>

#include <sstream>
#include <string>
#include <vector>

void DrawUnreadableNotice(wxDC& dc, const wxRect& area) {
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  const int room = area.width - 8;
  std::vector<wxString> lines;
  std::istringstream words(kUnreadablePicture);
  for (std::string word; words >> word;) {
    // A word wider than that room still starts a line of its own.
    if (!lines.empty() && dc.GetTextExtent(lines.back() + " " + word).x <= room)
      lines.back() += " " + word;
    else
      lines.emplace_back(word);
  }
  const int lineHeight = dc.GetCharHeight();
  int y = area.y + (area.height - lineHeight * static_cast<int>(lines.size())) / 2;
  for (const wxString& line : lines) {
    dc.DrawText(line, area.x + (area.width - dc.GetTextExtent(line).x) / 2, y);
    y += lineHeight;
  }
}
