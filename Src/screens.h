#pragma once
// The game's screens: one full-screen panel each, all alive for the whole
// run, one of them active at a time. A screen becomes active only through
// its own SetActive, which repaints the whole display from its background
// and makes it the dispatcher's targets; nothing is called on the screen
// that is left.

class TAuction;
class TCarLot;
class TCatalog;
class TCredits;
class TJobEngine;
class TKitImage;
class TPanel;
class TSignIn;
class TUIElement;
class TWorkShop;

// Made and deleted by the start-up and shut-down sequences; null outside
// them.
extern TWorkShop* WorkShop;
extern TCatalog* Catalog;
extern TAuction* Auction;
extern TCarLot* CarLot;
extern TSignIn* SignIn;
extern TCredits* Credits;
extern TJobEngine* JobEngine;

// The part of every activation between the screen's own preparation and its
// steps before the refresh: the screen becomes the default target, its
// background is pasted into the front and then the back buffer with the
// pointer hidden (with the current mechanic's name and cash when
// showMechanic), and it becomes the default, keyboard and event target; the
// pointer goes back to the glove.
void ShowScreen(TPanel* screen, const TKitImage* background, bool showMechanic);

// The refresh event through which an element and its children redraw
// themselves.
void SendRefresh(TUIElement* element);
