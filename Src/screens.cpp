/*
 * Holds the screen pointers and the two helpers that every screen's activation uses: ShowScreen
 * repaints both buffers from the background and hands the dispatcher's targets to the screen, and
 * SendRefresh sends the refresh event.
 */
#include "Src/screens.h"

#include "Src/container.h"
#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/pastefuncs.h"

TWorkShop* WorkShop = nullptr;
TCatalog* Catalog = nullptr;
TAuction* Auction = nullptr;
TCarLot* CarLot = nullptr;
TSignIn* SignIn = nullptr;
TCredits* Credits = nullptr;
TJobEngine* JobEngine = nullptr;

void ShowScreen(TPanel* screen, const TKitImage* background, bool showMechanic) {
  TEventDispatcher& dispatcher = EventDispatcher;
  dispatcher.defaultTarget = screen;
  // The pointer stays hidden until the background, and the mechanic's name and cash, are in both
  // buffers.
  dispatcher.pointer.Hide();
  PasteBitmapToScreen(kFrontBuffer, TPoint(0, 0), background);
  PasteBitmapToScreen(kBackBuffer, TPoint(0, 0), background);
  if (showMechanic && CurrentMechanic) {
    CurrentMechanic->DrawName();
    CurrentMechanic->DrawCash();
  }
  dispatcher.pointer.Show();
  dispatcher.defaultTarget = screen;
  dispatcher.keyboardTarget = screen;
  dispatcher.SetTarget(screen);
  dispatcher.pointer.ResetCursor();
}

void SendRefresh(TUIElement* element) { element->HandleEvent(TUIEvent(kEventRefresh)); }
