/*
 * Tests the private per-run mail folders. MakeMailFolder creates one under TMPDIR with mode 0700
 * and holds a flock on it. RemoveMailFolder deletes it with its contents, KeepMailFolder leaves it
 * held, and RemoveStaleMailFolders removes only prefixed real folders that nobody holds. The
 * fixture points TMPDIR at a fresh temporary subfolder and restores the variable afterwards.
 */
#include "platform/mailfolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Whether someone holds the folder: it cannot be locked from here.
bool Held(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // flock locks belong to the open file description, so a lock held through another open, even in
  // this process, makes this non-blocking attempt fail. A free folder is briefly locked and
  // released again by the close.
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

class MailFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    // When TMPDIR was unset a marker is kept instead, so TearDown unsets it again rather than
    // setting it.
    savedTmp = old ? old : "\x01";
    fs::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
  }
  void TearDown() override {
    if (savedTmp == "\x01")
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", savedTmp.c_str(), 1);
  }

  TempFolder dir;
  // Members are initialised in declaration order, so dir exists before tmp is built from it.
  std::string tmp = dir / "tmp";
  std::string savedTmp;
};

TEST_F(MailFolderTest, ANewFolderIsPrivateAndHeld) {
  plat::MailFolder folder = plat::MakeMailFolder();
  ASSERT_FALSE(folder.path.empty());
  EXPECT_EQ(fs::path(folder.path).parent_path(), tmp);
  EXPECT_EQ(fs::path(folder.path).filename().string().rfind("Quillfen-mail-", 0), 0u);
  struct stat st;
  ASSERT_EQ(stat(folder.path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(Held(folder.path));

  WriteWholeFile(folder.path + "/shot.jpg", "x");
  const std::string path = folder.path;
  plat::RemoveMailFolder(folder);
  EXPECT_FALSE(fs::exists(path));
  // Removal also gives up the lock, shown by the descriptor being reset to -1.
  EXPECT_EQ(folder.lock, -1);
}

TEST_F(MailFolderTest, OnlyFoldersNobodyHoldsAreSweptAway) {
  // Left by an earlier run: nobody holds it.
  const std::string stale = tmp + "/Quillfen-mail-stale1";
  fs::create_directories(stale);
  WriteWholeFile(stale + "/car.jpg", "x");
  WriteWholeFile(stale + "/.hidden", "x");
  // Kept for this run's mail program.
  plat::MailFolder kept = plat::MakeMailFolder();
  const std::string keptPath = kept.path;
  WriteWholeFile(keptPath + "/car.jpg", "x");
  plat::KeepMailFolder(kept);
  // Held by another process (here: another open of it).
  const std::string other = tmp + "/Quillfen-mail-other";
  fs::create_directories(other);
  const int otherLock = open(other.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(otherLock, LOCK_EX), 0);
  // Not mail folders, or not really folders.
  const std::string elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  WriteWholeFile(elsewhere + "/precious", "x");
  // The link points outside tmp, so a sweep that followed it would delete the precious file.
  fs::create_directory_symlink(elsewhere, tmp + "/Quillfen-mail-link");
  WriteWholeFile(tmp + "/Quillfen-mail-file", "x");
  fs::create_directories(tmp + "/Other-mail-folder");

  plat::RemoveStaleMailFolders();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(keptPath + "/car.jpg"));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(elsewhere + "/precious"));
  EXPECT_TRUE(fs::is_symlink(tmp + "/Quillfen-mail-link"));
  EXPECT_TRUE(fs::exists(tmp + "/Quillfen-mail-file"));
  EXPECT_TRUE(fs::exists(tmp + "/Other-mail-folder"));

  close(otherLock);
  plat::RemoveStaleMailFolders();
  EXPECT_FALSE(fs::exists(other));
  EXPECT_TRUE(fs::exists(keptPath + "/car.jpg"));  // held until this program ends
}

}  // namespace
