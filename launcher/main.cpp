/*
 * Makes TLauncherApp the application object and supplies the program's entry point.
 */
#include "launcher/launcherapp.h"

wxIMPLEMENT_APP(TLauncherApp);
