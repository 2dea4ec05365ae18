/*
 * Checks the path helpers on a real folder tree made for each test. FileExists looks up backslash
 * paths without regard to case and with * and ? patterns. MakePath creates each missing folder of
 * a path, reusing existing ones found ignoring case. Relative paths land in the fixture's working
 * folder, and Tree lists the result so each test compares the whole tree at once.
 */
#include "base/fileutil.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class FileUtilTest : public testing::Test {
 protected:
  // Creates the parent folders first, then a one-byte file.
  static void MakeFile(const std::string& path) {
    fs::path p = path;
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }

  // Everything below the test folder, as relative paths, sorted.
  std::vector<std::string> Tree() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      names.push_back(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
    }
    // Directories get a trailing slash so they differ from files, and sorting removes the
    // iterator's unspecified order.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared before root, so it exists when root is initialised from it.
  WorkingFolder folder;
  std::string root = folder.Path();
};

TEST(IsPathSeparator, OnlyTheTwoSlashes) {
  EXPECT_TRUE(IsPathSeparator('\\'));
  EXPECT_TRUE(IsPathSeparator('/'));
  for (char c : {'a', ':', '.', ' ', '\0', '|'}) EXPECT_FALSE(IsPathSeparator(c)) << int(c);
}

TEST_F(FileUtilTest, FileExistsFindsFilesFoldersAndPatterns) {
  MakeFile("Data/Mechanics/3.mek");
  MakeFile("Data/screenshots/Hobwright-0.bmp");
  struct Case {
    const char* path;
    bool exists;
  } cases[] = {
      {"Data\\Mechanics\\3.mek", true},
      {"data\\MECHANICS\\3.MEK", true},
      {"Data\\Mechanics\\4.mek", false},
      {"Data\\Mechanics", true},
      {"Data\\Mechanics\\*.mek", true},
      {"Data\\Mechanics\\?.mek", true},
      {"Data\\Mechanics\\??.mek", false},
      {"Data\\screenshots\\hobwright-*.BMP", true},
      {"Data\\screenshots\\Hobwright-1.bmp", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
}

TEST_F(FileUtilTest, MakePathCreatesEveryFolderOfARelativePath) {
  EXPECT_TRUE(MakePath("a\\b\\c"));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"a/", "a/b/", "a/b/c/"}));
  // Already there: not an error, nothing changes.
  EXPECT_TRUE(MakePath("a\\b\\c"));
  // A\\B matches the existing a\\b ignoring case, so no second folder appears.
  EXPECT_TRUE(MakePath("A\\B"));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"a/", "a/b/", "a/b/c/"}));
}

TEST_F(FileUtilTest, MakePathHandlesSeparatorsAndSpaces) {
  // Doubled and trailing separators collapse, and spaces around each part are trimmed while inner
  // ones stay. Paths with no part at all, empty or only separators and spaces, still return true.
  struct Case {
    const char* path;
    const char* made;
  } cases[] = {
      {"one", "one/"},
      {"two/", "two/"},
      {"three//four\\\\", "three/four/"},
      {"  five \\ six  ", "five/six/"},
      {"My Saves\\Old Ones", "My Saves/Old Ones/"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(MakePath(c.path)) << c.path;
    EXPECT_TRUE(fs::is_directory(c.made)) << c.path;
  }
  EXPECT_TRUE(MakePath(""));
  EXPECT_TRUE(MakePath("\\ \\"));
}

TEST_F(FileUtilTest, MakePathBelowAnExistingFolderFoundIgnoringCase) {
  fs::create_directory("Data");
  EXPECT_TRUE(MakePath("DATA\\Mechanics"));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"Data/", "Data/Mechanics/"}));
}

TEST_F(FileUtilTest, MakePathOfAnAbsolutePath) {
  // Mixed separators after an absolute root still make x and y inside it.
  std::string absolute = root + "/x\\y";
  EXPECT_TRUE(MakePath(absolute.c_str()));
  EXPECT_TRUE(fs::is_directory(root + "/x/y"));
}

// A part that exists as a file gives false, as does C:\\Games, and the final tree shows none of
// these calls left a folder behind.
TEST_F(FileUtilTest, MakePathFailsWhenAFolderCannotBeMade) {
  MakeFile("file");
  MakeFile("dir/file");
  EXPECT_FALSE(MakePath("file"));
  EXPECT_FALSE(MakePath("file\\below"));
  EXPECT_FALSE(MakePath("dir\\file\\below\\deeper"));
  EXPECT_FALSE(MakePath("C:\\Games"));
  EXPECT_EQ(Tree(), (std::vector<std::string>{"dir/", "dir/file", "file"}));
}

}  // namespace
