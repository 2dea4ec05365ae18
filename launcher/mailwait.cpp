/*
 * Waits for a plat::MailSend by running a nested event loop in Wait, while a timer polls
 * Send.Result every kPollMs. Finish keeps only the first code: it stops the timer, hides the
 * window and exits the loop. Until kShowAfterMs has passed the window stays hidden and only the
 * busy pointer shows. The stop button, Esc and closing the window all go through StopWaiting,
 * which takes its code from Send.StopWaiting.
 */
#include "launcher/mailwait.h"

#include <wx/activityindicator.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "launcher/iconbutton.h"
#include "launcher/resources.h"

TMailWaitDlg::TMailWaitDlg(wxWindow* parent, plat::MailSend& send)
    : wxDialog(parent, wxID_ANY, kAppTitle, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      Send(send),
      Timer(this) {
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  Spinner = new wxActivityIndicator(this, wxID_ANY, at(7, 7), size(12, 12));
  new wxStaticText(this, wxID_ANY, "Waiting for your e-mail program...", at(24, 9), size(150, 8));
  auto* stop = new TIconButton(this, kIdStopWaiting, "Stop Waiting", at(55, 28), size(70, 14));
  stop->SetGlyph(kIdGlyphQuit);
  SetClientSize(size(180, 49));
  CentreOnParent();

  Bind(wxEVT_TIMER, &TMailWaitDlg::OnTimer, this, Timer.GetId());
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { StopWaiting(); }, kIdStopWaiting);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { StopWaiting(); });
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE)
      StopWaiting();
    else
      event.Skip();
  });
}

TMailWaitDlg::~TMailWaitDlg() {
  Timer.Stop();
  // The busy pointer begun in Wait is ended here only when showing the window has not already
  // ended it.
  if (Busy) wxEndBusyCursor();
}

int TMailWaitDlg::Wait() {
  // A result that is already in returns at once, with no busy pointer, no timer and no loop.
  if (std::optional<int> result = Send.Result()) return *result;
  Started = std::chrono::steady_clock::now();
  wxBeginBusyCursor();
  Busy = true;
  Timer.Start(kPollMs);
  wxGUIEventLoop loop;
  Loop = &loop;
  // Returns once Finish calls Exit; the timer and the button are served inside this loop.
  loop.Run();
  Loop = nullptr;
  // The loop may also end without a result, when the launcher closes while
  // it waits: then it waits no longer.
  if (!Code) StopWaiting();
  return *Code;
}

void TMailWaitDlg::StopWaiting() { Finish(Send.StopWaiting()); }

void TMailWaitDlg::OnTimer(wxTimerEvent&) {
  if (std::optional<int> result = Send.Result()) {
    Finish(*result);
    return;
  }
  if (!IsShown() && std::chrono::steady_clock::now() - Started >= std::chrono::milliseconds(kShowAfterMs)) {
    // From here the window says that the launcher waits, and its button
    // takes the normal pointer.
    wxEndBusyCursor();
    Busy = false;
    Show();
    Spinner->Start();
  }
}

void TMailWaitDlg::Finish(int code) {
  // Only the first code counts, so a timer tick after Stop Waiting, or a second stop, changes
  // nothing.
  if (Code) return;
  Code = code;
  Timer.Stop();
  Hide();
  if (Loop) Loop->Exit();
}

int WaitForMailProgram(plat::MailSend& send) {
  // The newest window shown is the one the player sent from.
  wxWindow* parent = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (window->IsShown()) parent = window;
  TMailWaitDlg window(parent, send);
  return window.Wait();
}
