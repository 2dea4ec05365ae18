// The driver plug-in's face to the game: the four exported functions and the
// library entry that creates the one software device when the library is
// loaded and deletes it when the library is unloaded. Only the exports are
// visible outside the library.

#include <cstring>
#include <new>

#include "drivers/software/driverlogo.h"
#include "drivers/software/softdevice.h"
#include "engine/linklist.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constinit TLinkList DeviceList;
TSoftDevice* LibraryDevice = nullptr;
constexpr const char* DriverName = "8bit Software";
constexpr float InterfaceVersion = 0.5f;

void AttachProcess() {
  try {
    LibraryDevice = new TSoftDevice;
  } catch (const std::bad_alloc&) {
    LibraryDevice = nullptr;
    return;
  }
  if (LibraryDevice && !LibraryDevice->next && !LibraryDevice->previous) DeviceList.PushFront(LibraryDevice);
}

void DetachProcess() {
  if (!LibraryDevice) return;
  DeviceList.Unlink(LibraryDevice);
  delete LibraryDevice;
  LibraryDevice = nullptr;
}

// Process attach and detach: a static object of the library is built when
// the library is loaded and destroyed when it is unloaded. Threads the
// process starts or ends change nothing: the device belongs to the process.
struct TLibraryEntry {
  TLibraryEntry() { AttachProcess(); }
  ~TLibraryEntry() {
    DetachProcess();
    // Whatever else is still listed is taken off, not deleted.
    while (DeviceList.first) DeviceList.Unlink(DeviceList.first);
  }
  TLibraryEntry(const TLibraryEntry&) = delete;
  TLibraryEntry& operator=(const TLibraryEntry&) = delete;
};

TLibraryEntry LibraryEntry;

}  // namespace

DRIVER_EXPORT TLinkList* GetIDevices() { return &DeviceList; }

DRIVER_EXPORT float GetIVersion() { return InterfaceVersion; }

DRIVER_EXPORT const char* GetIDriverName() { return DriverName; }

DRIVER_EXPORT TKitImage* GetILogo() {
  try {
    auto* image = new TKitImage(DriverLogo.width, DriverLogo.height, plat::kPixelBgra32);
    if (!image->IsOk()) {
      delete image;
      return nullptr;
    }
    std::memcpy(image->Pixels(), DriverLogo.pixels,
                static_cast<std::size_t>(DriverLogo.bytesPerPixel) * static_cast<std::size_t>(DriverLogo.pixelCount));
    return image;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
