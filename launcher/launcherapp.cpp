#include "launcher/launcherapp.h"

#include "launcher/launcherdlg.h"
#include "launcher/regvalues.h"
#include "launcher/resources.h"
#include "platform/mailfolder.h"

TLauncherApp::TLauncherApp() {
  SetAppName(kAppTitle);
  SetAppDisplayName(kAppTitle);
}

bool TLauncherApp::InitInstance() {
  // Copies mailed in earlier runs that no mail program holds any more.
  plat::RemoveStaleMailFolders();
  Key.NormaliseKeyPath(kLauncherKeyPath);
  DisplayMode = static_cast<int>(GetRegDword(kDisplayModeValue, kDefaultDisplayMode));

  TLauncherDlg dialog(*this);
  SetTopWindow(&dialog);
  if (dialog.OnInitDialog()) dialog.ShowModal();
  SetTopWindow(nullptr);
  return false;
}

// The launcher takes no options of its own; the toolkit's option parser is
// not run, so that stray arguments do not stop it.
bool TLauncherApp::OnInit() { return true; }

int TLauncherApp::OnRun() {
  InitInstance();
  return 0;
}
