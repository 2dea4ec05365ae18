/*
 * Shows the load-time pictures in order. Show draws item 0 and starts its clock, and Run waits out
 * item 0, then shows and times each later item. WaitFor polls the clock, pumps messages and checks
 * for a skip, which the key callback or a mouse button triggers. The destructor gives the shared
 * pictures and sounds back to the Resourcer.
 */
#include "Src/splash.h"

#include <cstdint>

#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/vsound.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"

TSplash* Splash = nullptr;

namespace {

constexpr int MessagesPerPass = 5;

// Handles the waiting messages in passes of MessagesPerPass. False at the
// quit request: the request stays with the queue, so the main loop ends on it
// as soon as the start-up is over.
bool HandleWaitingMessages() {
  plat::Message message;
  while (plat::PeekMessage(message, false)) {
    for (int i = 0; i < MessagesPerPass; ++i) {
      // From the second message of a pass on, the queue is checked again, so a pass ends when the
      // queue is empty; a false from GetMessage is the quit request.
      if (i > 0 && !plat::PeekMessage(message, false)) break;
      if (!plat::GetMessage(message)) return false;
      plat::DispatchMessage(message);
    }
  }
  return true;
}

}  // namespace

TSplashItem::TSplashItem(const char* pictureName, float aSeconds)
    : picture(Resourcer.LoadBitmap(pictureName, true)), seconds(aSeconds) {}

TSplash::TSplash() : items(0, TPtrArray<TSplashItem>::KeepItem, 16) {}

TSplash::~TSplash() {
  for (TSplashItem*& item : items) {
    if (!item) continue;
    Resourcer.Unref(item->picture);
    if (item->sound) Resourcer.Unref(item->sound);
    delete item;
    item = nullptr;
  }
  items.Clear();
  if (keyboardTaken) plat::RemoveKeyCallback(OnKey, this);
}

void TSplash::AddItem(TSplashItem* item) { items.Add(item); }

void TSplash::AddDefaultItem() {
  auto* item = new TSplashItem("Splash\\Loading1.tga", 0.0f);
  item->sound = Resourcer.LoadSound("misc\\gamego.wav", true, true);
  AddItem(item);
}

void TSplash::Show() {
  plat::InstallKeyCallback(OnKey, this);
  keyboardTaken = true;
  if (items.GetCount() > 0 && items[0]) ShowItem(items[0]);
  // Run does not restart the clock for item 0, so the loading between Show and Run counts toward
  // item 0's seconds.
  startTime = static_cast<int>(plat::NowMs());
}

void TSplash::ShowItem(TSplashItem* item) {
  if (item->picture) PasteBitmapToScreen(kFrontBuffer, TPoint(0, 0), item->picture);
  if (item->sound) item->sound->Play();
}

void TSplash::Run() {
  if (!HandleWaitingMessages()) return;
  // A key pressed during loading is forgotten here, so only keys pressed during Run skip an item.
  skip = false;
  for (unsigned int i = 0; i < items.GetCount(); ++i) {
    TSplashItem* item = items[i];
    if (!item) continue;
    if (i > 0) {
      ShowItem(item);
      startTime = static_cast<int>(plat::NowMs());
    }
    if (!WaitFor(item)) return;
  }
}

bool TSplash::WaitFor(const TSplashItem* item) {
  const float wait = item->seconds * 1000.0f;
  for (;;) {
    // By difference, so that the clock's wrap-around cannot stretch a wait.
    const auto elapsed = static_cast<std::int32_t>(plat::NowMs() - static_cast<std::uint32_t>(startTime));
    // The negated test returns at once for a wait of 0 seconds, as with the default item.
    if (!(wait > static_cast<float>(elapsed))) return true;
    if (!HandleWaitingMessages()) return false;
    // A skip ends only the current item; the flag is cleared, so the next item gets its full time.
    if (item->skippable && (skip || plat::MouseButtons() != 0)) {
      skip = false;
      return true;
    }
    plat::SleepMs(1);
  }
}

void TSplash::OnKey(void* context, int, int) { static_cast<TSplash*>(context)->skip = true; }
