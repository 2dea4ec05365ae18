#pragma once
// One of the ten profile rows of the sign-in screen: a saved mechanic's
// name, skill, work time, cars and cash, with a Delete and a New button.

#include <memory>

#include "Src/container.h"
#include "Src/imagebutton.h"
#include "Src/mechsummary.h"
#include "Src/textarea.h"

class TKitImage;
class TSignIn;

class TMechanicRow : public TPanel {
 public:
  static constexpr int kFirstTop = 162;
  static constexpr int kSpacing = 24;
  static constexpr int kHeight = 20;
  // Shown in the name column, alone, for a profile file that cannot be
  // read: its zeros would pass for a real mechanic's.
  static constexpr const char* kUnreadableLabel = "Unreadable";

  TMechanicRow();
  ~TMechanicRow() override;
  TMechanicRow(const TMechanicRow&) = delete;
  TMechanicRow& operator=(const TMechanicRow&) = delete;

  // Loads the buttons' pictures, sets the rects for row `index` of the
  // screen and cuts the normal and highlighted pictures out of the
  // screen's background.
  void Layout(TSignIn* owner, int index, const TKitImage* screenBackground);
  // The summary of the profile file, or none; the buttons follow.
  void SetSummary(std::unique_ptr<TMechanicSummary> newSummary);

  // Makes this the screen's current row.
  void OnFrame(TPoint point) override;
  // Chooses this row's profile.
  void OnLeftUp(TPoint point) override;
  // The picture, then the summary's texts, or the unreadable label.
  void OnRefresh() override;

  int Top() const { return rect.top; }

  TSignIn* screen = nullptr;
  int index = 0;
  TRect hoverRect;
  TImageButton newButton;
  TImageButton deleteButton;
  TTextArea nameArea{0, 0, 0, 0};
  TTextArea skillArea{0, 0, 0, 0};
  TTextArea timeArea{0, 0, 0, 0};
  TTextArea carsArea{0, 0, 0, 0};
  TTextArea cashArea{0, 0, 0, 0};
  // Owned.
  TKitImage* normalPicture = nullptr;
  TKitImage* highlightPicture = nullptr;
  bool highlight = false;
  std::unique_ptr<TMechanicSummary> summary;
};
