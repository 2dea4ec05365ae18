#pragma once
// The video system: loads a video driver plug-in (".vd"), takes a device from
// it, opens the 640x480 display in the software 8-bit or the Direct3D 16-bit
// mode, measures the screen pitch and takes screenshots. The rest of the game
// reaches the display through the current device and the fields kept here.

#include <cstdint>

#include "base/initter.h"
#include "base/ptrarray.h"
#include "base/tstring.h"
#include "engine/enginestring.h"
#include "engine/linklist.h"
#include "platform/library.h"

class TKitImage;
class TRenderDevice;

// The four exports of a driver plug-in. (The original callers pushed an int
// for GetIDevices that the export never read; it takes no argument.)
using TGetIDevices = TLinkList* (*)();
using TGetIVersion = float (*)();
using TGetIDriverName = const char* (*)();
using TGetILogo = TKitImage* (*)();

// The driver files by index, then the level thresholds of the 16-bit pitch
// measure.
struct TDriverFileTable {
  const char* names[3];
  std::uint16_t lowThreshold;
  std::uint16_t highThreshold;
};
extern const TDriverFileTable DriverFiles;

enum : int {
  kDriverDirect3D = 0,
  kDriverSoftware = 1,
  kDriverAccelerator = 2,
};

// Where the pitch pattern starts in a locked display buffer and the index at
// which its first repeat ends; start -1 and index 0 when it is not found.
struct TPitchScan {
  int start = -1;
  int index = 0;
};
// Scans a locked buffer of 1 or 2 bytes per pixel (any other size is not
// scanned). Every read stays inside width x height pixels.
TPitchScan ScanScreenPitch(const TKitImage& image);
// A Direct3D display's pitch must hold a row and stay below 20000 bytes.
bool IsValidScreenPitch(int pitch, int width);

// One loaded driver library.
class TVideoDriver {
 public:
  // Binds the library at path; failed is set when it cannot be used.
  explicit TVideoDriver(const char* path);
  TVideoDriver(const TVideoDriver&) = delete;
  TVideoDriver& operator=(const TVideoDriver&) = delete;
  // Deletes the logo and frees the library, which deletes its devices.
  virtual ~TVideoDriver();

  // The first device of the driver's list; null when the driver failed or
  // has no list (it is then marked failed) or the list is empty.
  TRenderDevice* GetFirstDevice();
  const char* GetDriverName() const { return driverName.GetText(); }

  TGetIDevices getDevices = nullptr;
  int failed = 0;
  float version = 0.0f;
  TEngineString path;
  TEngineString driverName;
  // Why the library did not load, in the system loader's words; empty when
  // it loaded.
  TString loaderError;
  plat::LibraryHandle module = nullptr;
  TKitImage* logo = nullptr;
};

class TVideoSystem {
 public:
  TVideoSystem();
  TVideoSystem(const TVideoSystem&) = delete;
  TVideoSystem& operator=(const TVideoSystem&) = delete;
  // Closes the device and frees every driver.
  ~TVideoSystem();

  // False (with info lines) when the Direct3D driver is missing, has no
  // 640x480 16-bit device, does not open or shows an invalid pitch.
  bool OpenDirect3DMode();
  // Every failure is a fatal line.
  void OpenSoftwareMode();
  // Opens any mode of any driver file; failures are fatal lines.
  void OpenMode(int driverIndex, int width, int height, int bits, bool windowed);
  void CloseMode();
  void MeasureScreenPitch();
  // Repaints a windowed display with an empty frame.
  void Refresh();
  void TakeScreenshot();

  TRenderDevice* GetDevice() const { return device; }
  int GetPixelFormat() const { return pixelFormat; }
  int GetScreenPitch() const { return screenPitch; }
  int GetWindowOriginX() const { return windowOriginX; }
  int GetWindowOriginY() const { return windowOriginY; }

  TPtrArray<TVideoDriver> drivers;
  TRenderDevice* device = nullptr;
  void* window = nullptr;
  int driverIndex = 0;
  int width = 0;
  int height = 0;
  int bits = 0;
  bool windowed = false;
  int windowOriginX = 0;
  int windowOriginY = 0;
  int pixelFormat = 0;
  int screenPitch = 0;

 private:
  bool screenshotFolderMade = false;

  // The driver of a DriverFiles slot, bound when the slot is empty.
  TVideoDriver* BindDriver(int index);
  // The first device of the driver that offers the mode, or null.
  static TRenderDevice* FindDeviceWithMode(TVideoDriver* driver, int width, int height, int bits);
  void ClearMode();
};

extern TVideoSystem* VideoSystem;
// True while the software 8-bit mode is open.
extern bool SoftwareMode;
extern TInitter VideoInitter;

void CreateVideoSystem();
void DestroyVideoSystem();
