/*
 * Tests loading, binding and unloading of shared libraries through the plat wrappers, using a test
 * plug-in whose static destructor reports the unload and whose call counter shows fresh state. The
 * fixture moves the process into an empty temporary folder with a Data subfolder, so names
 * relative to the working folder can be checked. It restores the old working folder before
 * deleting its own.
 */
#include "platform/library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using WatchUnload = void (*)(int*);
using NextCall = int (*)();

// Runs in a fresh temporary folder and comes back to the previous one.
class LibraryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = fs::current_path();
    // The process id in the name keeps concurrent test processes apart, and remove_all clears a
    // leftover from an earlier run with the same id.
    folder = fs::temp_directory_path() / ("platform_library_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Data");
    fs::current_path(folder);
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(folder);
  }
  fs::path previous;
  fs::path folder;
};

TEST(LibraryTest, LoadsBindsAndReallyUnloads) {
  plat::LibraryHandle library = plat::LoadLibrary(PLATFORM_TEST_UNLOAD_PLUGIN);
  ASSERT_NE(library, nullptr) << plat::LibraryError();
  auto watch = reinterpret_cast<WatchUnload>(plat::FindSymbol(library, "PluginWatchUnload"));
  auto next = reinterpret_cast<NextCall>(plat::FindSymbol(library, "PluginNextCall"));
  ASSERT_NE(watch, nullptr);
  ASSERT_NE(next, nullptr);
  int unloads = 0;
  watch(&unloads);
  EXPECT_EQ(next(), 1);
  EXPECT_EQ(next(), 2);

  ASSERT_TRUE(plat::FreeLibrary(library));
  EXPECT_EQ(unloads, 1);  // its static objects were destroyed
  // With RTLD_NOLOAD, dlopen only reports a library that is already loaded, so null here shows the
  // plug-in has left the process.
  EXPECT_EQ(dlopen(PLATFORM_TEST_UNLOAD_PLUGIN, RTLD_NOW | RTLD_NOLOAD), nullptr);

  // Loaded again it starts from scratch.
  library = plat::LoadLibrary(PLATFORM_TEST_UNLOAD_PLUGIN);
  ASSERT_NE(library, nullptr);
  next = reinterpret_cast<NextCall>(plat::FindSymbol(library, "PluginNextCall"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next(), 1);
  EXPECT_TRUE(plat::FreeLibrary(library));
  // The reloaded copy was never given the counter, so its destructor increments nothing and the
  // count stays 1.
  EXPECT_EQ(unloads, 1);
}

TEST(LibraryTest, MissingSymbolAndLibraryAreReported) {
  plat::LibraryHandle library = plat::LoadLibrary(PLATFORM_TEST_UNLOAD_PLUGIN);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(plat::FindSymbol(library, "GetILogo"), nullptr);
  // A failed lookup leaves a message naming the symbol in LibraryError.
  EXPECT_NE(plat::LibraryError().find("GetILogo"), std::string::npos);
  EXPECT_EQ(plat::FindSymbol(library, nullptr), nullptr);
  EXPECT_EQ(plat::FindSymbol(nullptr, "PluginNextCall"), nullptr);
  EXPECT_TRUE(plat::FreeLibrary(library));
  EXPECT_FALSE(plat::FreeLibrary(nullptr));

  EXPECT_EQ(plat::LoadLibrary("/nonexistent/Tarnlit.vd"), nullptr);
  EXPECT_NE(plat::LibraryError().find("/nonexistent/Tarnlit.vd"), std::string::npos);
  EXPECT_EQ(plat::LoadLibrary(""), nullptr);
  EXPECT_EQ(plat::LoadLibrary(nullptr), nullptr);
}

TEST_F(LibraryFolderTest, GamePathsAreTranslatedAndMatchedIgnoringCase) {
  fs::copy_file(PLATFORM_TEST_UNLOAD_PLUGIN, folder / "Data" / "Tarnlit.vd");
  // Backslashes become path separators and each part matches regardless of case, so this finds the
  // file copied into Data.
  plat::LibraryHandle library = plat::LoadLibrary("data\\TARNLIT.vd");
  ASSERT_NE(library, nullptr) << plat::LibraryError();
  EXPECT_NE(plat::FindSymbol(library, "PluginNextCall"), nullptr);
  EXPECT_TRUE(plat::FreeLibrary(library));
}

TEST_F(LibraryFolderTest, BareNameComesFromTheWorkingFolderNeverTheSearchPath) {
  // A library the system would find along its search path is not found by a
  // bare name...
  EXPECT_EQ(plat::LoadLibrary("libc.so.6"), nullptr);
  // ...while one in the working folder is.
  fs::copy_file(PLATFORM_TEST_UNLOAD_PLUGIN, folder / "Plugin.vd");
  plat::LibraryHandle library = plat::LoadLibrary("Plugin.vd");
  ASSERT_NE(library, nullptr) << plat::LibraryError();
  EXPECT_TRUE(plat::FreeLibrary(library));
}

TEST_F(LibraryFolderTest, FileThatIsNoLibraryIsRefused) {
  {
    std::FILE* f = std::fopen("Broken.vd", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a shared object", f);
    std::fclose(f);
  }
  // The file exists but holds plain text, so the loader refuses it and still sets an error
  // message.
  EXPECT_EQ(plat::LoadLibrary("Broken.vd"), nullptr);
  EXPECT_FALSE(plat::LibraryError().empty());
}

}  // namespace
