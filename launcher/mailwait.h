#pragma once
// Waiting for the mail program's verdict with the launcher's windows still
// painting. The pointer shows at once that the launcher is busy; a wait that
// is not over soon shows a small window saying what the launcher waits for,
// with a button that stops waiting.

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <chrono>
#include <optional>

#include "platform/sendmail.h"

class wxActivityIndicator;

class TMailWaitDlg : public wxDialog {
 public:
  enum : int { kIdStopWaiting = 1081 };
  static constexpr int kPollMs = 50;
  // Most mail programs take the message sooner, and then no window flashes
  // up for a moment.
  static constexpr int kShowAfterMs = 500;

  TMailWaitDlg(wxWindow* parent, plat::MailSend& send);
  ~TMailWaitDlg() override;

  // Runs the launcher's windows until the result is in, the user stops
  // waiting or the launcher closes; returns the result.
  int Wait();
  // "Stop Waiting", Esc, and closing the window.
  void StopWaiting();
  // The send waited for.
  plat::MailSend& Sending() const { return Send; }

 private:
  void OnTimer(wxTimerEvent& event);
  void Finish(int code);

  plat::MailSend& Send;
  wxTimer Timer;
  wxActivityIndicator* Spinner = nullptr;
  wxGUIEventLoop* Loop = nullptr;
  std::chrono::steady_clock::time_point Started;
  std::optional<int> Code;
  bool Busy = false;
};

// The result of `send`, waited for as above over the launcher's topmost
// window.
int WaitForMailProgram(plat::MailSend& send);
