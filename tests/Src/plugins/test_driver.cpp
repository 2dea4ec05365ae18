// Driver plug-ins of the video system's tests, one per variant (chosen by a
// definition when built): without a logo export, with a null logo, without a
// device, and a hardware driver whose device offers one 640x480 mode whose
// depth is given, and whose buffer cannot be locked.

#include <cstdint>

#include "engine/linklist.h"
#include "engine/recordingdevice.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constinit TLinkList Devices;

#ifdef TEST_DRIVER_HARD_BITS
struct THardDevice {
  TRecordingDevice device;
  TDisplayMode mode;
  THardDevice() {
    device.name = "Test Hardware Device";
    mode.width = 640;
    mode.height = 480;
    mode.bitsPerPixel = TEST_DRIVER_HARD_BITS;
    device.displayModes = &mode;
    Devices.PushFront(&device);
  }
  ~THardDevice() { Devices.Unlink(&device); }
};
THardDevice Hard;
#endif

}  // namespace

DRIVER_EXPORT TLinkList* GetIDevices() { return &Devices; }
DRIVER_EXPORT float GetIVersion() { return 0.25f; }

#if defined(TEST_DRIVER_NO_LOGO)
DRIVER_EXPORT const char* GetIDriverName() { return "No Logo"; }
#elif defined(TEST_DRIVER_NULL_LOGO)
DRIVER_EXPORT const char* GetIDriverName() { return "Null Logo"; }
DRIVER_EXPORT TKitImage* GetILogo() { return nullptr; }
#else
DRIVER_EXPORT const char* GetIDriverName() { return "Test Hardware"; }
DRIVER_EXPORT TKitImage* GetILogo() { return new TKitImage(4, 4, plat::kPixelBgra32); }
#endif
