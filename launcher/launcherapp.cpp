#include "launcher/launcherapp.h"

#include "launcher/launcherdlg.h"
#include "launcher/regvalues.h"
#include "launcher/resources.h"
#include "platform/mailfolder.h"
#include "platform/spawnsetup.h"

TLauncherApp::TLauncherApp() {
  SetAppName(kAppTitle);
  SetAppDisplayName(kAppTitle);
  // Scroll bars that show only under the pointer hide that the snapshot
  // grid has further pages. Set here, before the toolkit starts, which is
  // after the application object is built. The programs the launcher
  // starts keep the desktop's own setting.
  plat::SetOwnEnvironment("GTK_OVERLAY_SCROLLING", "0");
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
