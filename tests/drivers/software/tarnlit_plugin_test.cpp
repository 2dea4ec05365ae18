// The built plug-in "Tarnlit.vd", loaded the way the game loads it: its four
// exports, the device list it holds from the moment it is loaded, and the
// device going away (and giving the display back) when it is unloaded.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "drivers/software/driverlogo.h"
#include "engine/linklist.h"
#include "engine/renderdevice.h"
#include "platform/display.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"
#include "platform/library.h"

namespace {

using GetIDevicesFn = TLinkList* (*)();
using GetIVersionFn = float (*)();
using GetIDriverNameFn = const char* (*)();
using GetILogoFn = TKitImage* (*)();

// Each test gets a freshly loaded plug-in and resolves the four exports by name; a missing one
// stops the test in SetUp.
class TarnlitPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // TARNLIT_PLUGIN_PATH is supplied to the test build as the path of the built plug-in.
    library = plat::LoadLibrary(TARNLIT_PLUGIN_PATH);
    ASSERT_NE(library, nullptr) << plat::LibraryError();
    getDevices = reinterpret_cast<GetIDevicesFn>(plat::FindSymbol(library, "GetIDevices"));
    getVersion = reinterpret_cast<GetIVersionFn>(plat::FindSymbol(library, "GetIVersion"));
    getName = reinterpret_cast<GetIDriverNameFn>(plat::FindSymbol(library, "GetIDriverName"));
    getLogo = reinterpret_cast<GetILogoFn>(plat::FindSymbol(library, "GetILogo"));
    ASSERT_NE(getDevices, nullptr);
    ASSERT_NE(getVersion, nullptr);
    ASSERT_NE(getName, nullptr);
    ASSERT_NE(getLogo, nullptr);
  }
  void TearDown() override {
    // A test that frees the library itself sets library to null, so it is not freed twice.
    if (library) {
      EXPECT_TRUE(plat::FreeLibrary(library));
    }
  }

  plat::LibraryHandle library = nullptr;
  GetIDevicesFn getDevices = nullptr;
  GetIVersionFn getVersion = nullptr;
  GetIDriverNameFn getName = nullptr;
  GetILogoFn getLogo = nullptr;
};

TEST_F(TarnlitPluginTest, OneDeviceIsListedRightAfterLoading) {
  TLinkList* list = getDevices();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 1);
  ASSERT_NE(list->first, nullptr);
  // One node: first and last are the same and it has no neighbours.
  EXPECT_EQ(list->first, list->last);
  EXPECT_EQ(list->first->next, nullptr);
  EXPECT_EQ(list->first->previous, nullptr);
  auto* device = static_cast<TRenderDevice*>(list->first);
  EXPECT_STREQ(device->name.GetText(), "8-bit Software Device (Orvid)");
  EXPECT_STREQ(device->statusText.GetText(), "This device is functioning properly.");
  // A null back buffer means the device is listed unopened.
  EXPECT_EQ(device->backBuffer, nullptr) << "the device is listed closed";
  EXPECT_EQ(device->displayModes, nullptr);
  EXPECT_NE(device->textureManager, nullptr);
  // Repeated calls give the same static list.
  EXPECT_EQ(getDevices(), list);
}

TEST_F(TarnlitPluginTest, VersionAndNameAreExact) {
  // Exact float comparison: 0.5 is representable, so any other value fails.
  EXPECT_EQ(getVersion(), 0.5f);
  EXPECT_STREQ(getName(), "8bit Software");
  // The driver name and the device's display name are different strings.
  EXPECT_STRNE(getName(), static_cast<TRenderDevice*>(getDevices()->first)->name.GetText());
}

TEST_F(TarnlitPluginTest, EveryLogoIsANewImageOfTheLogoRecord) {
  TKitImage* first = getLogo();
  TKitImage* second = getLogo();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each call returns a new image with its own pixel buffer, which the caller deletes.
  EXPECT_NE(first, second);
  EXPECT_NE(first->Pixels(), second->Pixels());
  EXPECT_EQ(first->Width(), 96);
  EXPECT_EQ(first->Height(), 96);
  EXPECT_EQ(first->PixelCount(), 9216);
  EXPECT_EQ(first->BytesPerPixel(), 4);
  EXPECT_EQ(first->PixelType(), plat::kPixelBgra32);

  // 96 * 96 = 9216 pixels at 4 bytes each is 36864 bytes, the whole of second's buffer.
  const std::vector<std::uint8_t> kept(second->Pixels(), second->Pixels() + 36864);
  delete first;
  // Deleting the first image must leave the second's pixels as they were.
  EXPECT_EQ(std::memcmp(second->Pixels(), kept.data(), kept.size()), 0);
  // The picture is the record built into the library: a full logo, opaque,
  // with more than one colour in it.
  EXPECT_EQ(DriverLogo.width, 96);
  EXPECT_EQ(DriverLogo.pixelCount, 9216);
  EXPECT_EQ(DriverLogo.bitsPerPixel, 32);
  EXPECT_EQ(std::memcmp(second->Pixels(), DriverLogo.pixels, sizeof DriverLogo.pixels), 0);
  // Byte 3 of each BGRA pixel is alpha; every one must be 255.
  for (int i = 0; i < 9216; ++i) ASSERT_EQ(second->Pixels()[i * 4 + 3], 255) << i;
  // Only the three colour bytes are compared, so two different colours are present.
  EXPECT_NE(std::memcmp(second->PixelAt(0, 0), second->PixelAt(48, 30), 3), 0);
  delete second;
}

TEST_F(TarnlitPluginTest, ThreadsStartingAndEndingLeaveTheListAlone) {
  TLinkList* list = getDevices();
  TLinkNode* device = list->first;
  // A thread that starts, calls into the plug-in and ends must not add or drop list entries.
  std::thread worker([&] {
    TLinkList* seen = getDevices();
    EXPECT_EQ(seen->count, 1);
    EXPECT_STREQ(getName(), "8bit Software");
  });
  worker.join();
  EXPECT_EQ(list->count, 1);
  EXPECT_EQ(list->first, device);
  EXPECT_EQ(list->last, device);
  EXPECT_EQ(device->next, nullptr);
  EXPECT_EQ(device->previous, nullptr);
}

TEST_F(TarnlitPluginTest, UnloadingDeletesTheDeviceAndGivesTheDisplayBack) {
  auto* device = static_cast<TRenderDevice*>(getDevices()->first);
  // Opening sets a display mode, which unloading must give back.
  ASSERT_EQ(device->Open(64, 48), 1);
  EXPECT_TRUE(plat::IsDisplayModeSet());
  ASSERT_NE(device->backBuffer, nullptr);
  EXPECT_EQ(device->backBuffer->Width(), 64);
  // The game closes before it frees the library; an open device is cleaned
  // up all the same.
  EXPECT_TRUE(plat::FreeLibrary(library));
  // Cleared so TearDown does not free this handle again; the reload below is freed by TearDown
  // instead.
  library = nullptr;
  EXPECT_FALSE(plat::IsDisplayModeSet());

  // Loading again makes a fresh device.
  library = plat::LoadLibrary(TARNLIT_PLUGIN_PATH);
  ASSERT_NE(library, nullptr);
  auto again = reinterpret_cast<GetIDevicesFn>(plat::FindSymbol(library, "GetIDevices"));
  ASSERT_NE(again, nullptr);
  // The reloaded plug-in lists one unopened device again.
  EXPECT_EQ(again()->count, 1);
  EXPECT_EQ(static_cast<TRenderDevice*>(again()->first)->backBuffer, nullptr);
}

TEST(TarnlitPluginExports, OnlyTheFourEntryPointsAreVisible) {
  plat::LibraryHandle library = plat::LoadLibrary(TARNLIT_PLUGIN_PATH);
  ASSERT_NE(library, nullptr) << plat::LibraryError();
  // Each of the four entry points must resolve.
  for (const char* name : {"GetIDevices", "GetIVersion", "GetIDriverName", "GetILogo"})
    EXPECT_NE(plat::FindSymbol(library, name), nullptr) << name;
  // Units the plug-in takes from the static libraries stay private to it.
  for (const char* name : {"_ZN11TSoftDeviceC1Ev", "_Z16GetSharedPalettev", "_Z19MakeHelperClassNamev",
                           "_ZN9TKitImageC1Eiii", "_ZN9TLinkList9PushFrontEP9TLinkNode"})
    EXPECT_EQ(plat::FindSymbol(library, name), nullptr) << name;
  // No fixture here, so the test frees its own load.
  EXPECT_TRUE(plat::FreeLibrary(library));
}

}  // namespace
