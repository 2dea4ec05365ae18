/*
 * Tests plat::SettingsFile, which stores registry-style values in a text file: a bracketed key
 * line, then name=dword:N or name=sz:text lines under it. Each test gets a fresh folder, with the
 * file two levels below it. Reads of a missing, oversized, folder or pipe path return empty
 * optionals. Writes keep every line they do not change, refuse names the format cannot hold, and
 * leave no extra files. The last test checks how UserConfigFolder chooses between XDG_CONFIG_HOME
 * and HOME.
 */
#include "platform/settingsfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "common/temp_folder.h"

namespace {

const std::string kKey = "\\Software\\Vendor\\Program\\";

class SettingsFileTest : public ::testing::Test {
 protected:
  // Only the folders are created; the settings file does not exist until a test writes it.
  void SetUp() override { std::filesystem::create_directories(dir / "sub/folder"); }

  TempFolder dir;
  std::string path = dir / "sub/folder/settings";
  // file is constructed after path, relying on declaration order.
  plat::SettingsFile file{path};
};

TEST_F(SettingsFileTest, MissingFileReadsNothingAndFirstWriteCreatesItWithItsFolders) {
  const std::string fresh = dir / "new/deeper/settings";
  plat::SettingsFile file{fresh};
  EXPECT_FALSE(file.ReadDword(kKey, "Mode"));
  EXPECT_FALSE(file.ReadString(kKey, "Text"));
  // Reading creates nothing, not even the missing folders.
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));

  ASSERT_TRUE(file.WriteDword(kKey, "Mode", 2));
  EXPECT_EQ(file.ReadDword(kKey, "Mode"), 2u);
  // Folders made by the first write get owner-only permissions, 0700.
  EXPECT_EQ(std::filesystem::status(dir / "new").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST_F(SettingsFileTest, WritesTheDocumentedLayout) {
  ASSERT_TRUE(file.WriteDword(kKey, "DisplayMode", 2));
  // Backslash, line feed and carriage return are escaped as \\, \n and \r, so every value stays on
  // a single line.
  ASSERT_TRUE(file.WriteString(kKey, "Body", "a\\b\nc\rd"));
  // The largest 32-bit value is written in plain decimal.
  ASSERT_TRUE(file.WriteDword("\\Other\\", "X", 4294967295u));
  // Values follow their key in the order they were written, and a blank line separates one key
  // from the next.
  EXPECT_EQ(ReadWholeFile(path),
            "[\\Software\\Vendor\\Program\\]\n"
            "DisplayMode=dword:2\n"
            "Body=sz:a\\\\b\\nc\\rd\n"
            "\n"
            "[\\Other\\]\n"
            "X=dword:4294967295\n");
}

TEST_F(SettingsFileTest, TextsComeBackExactly) {
  // Every text must come back byte for byte, including a trailing backslash, a literal backslash-n
  // pair, blanks at either end, and non-ASCII bytes.
  const std::string texts[] = {
      "",
      "plain",
      "line one\nline two\n\n",
      "carriage\r\nreturn",
      "back\\slash \\n not a line feed",
      "ends with a backslash\\",
      "  leading and trailing blanks  ",
      "equals = sign; [brackets] # hash",
      "caf\xc3\xa9 \xe2\x82\xac",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(file.WriteString(kKey, "Text", text));
    EXPECT_EQ(file.ReadString(kKey, "Text"), text);
  }
}

TEST_F(SettingsFileTest, NamesAndKeysIgnoreAsciiCase) {
  ASSERT_TRUE(file.WriteDword(kKey, "DisplayMode", 1));
  EXPECT_EQ(file.ReadDword("\\SOFTWARE\\vendor\\Program\\", "displaymode"), 1u);
  ASSERT_TRUE(file.WriteDword(kKey, "DISPLAYMODE", 0));
  EXPECT_EQ(file.ReadDword(kKey, "DisplayMode"), 0u);
  // The write under DISPLAYMODE replaced the existing line rather than adding a second one.
  EXPECT_EQ(ReadWholeFile(path).find("DisplayMode="), std::string::npos);  // replaced in place
}

TEST_F(SettingsFileTest, AValueOfTheOtherKindOrBadNumberReadsAsMissing) {
  // A dword must be decimal digits that fit in 32 bits, with blanks around them allowed, so
  // 4294967296 is one too many. A value without a kind prefix, or a line without '=', reads as
  // missing.
  struct Case {
    const char* line;
    bool dword;
  } cases[] = {
      {"V=sz:12", false},
      {"V=dword:", false},
      {"V=dword:12x", false},
      {"V=dword:-1", false},
      {"V=dword:4294967296", false},
      {"V=dword:99999999999", false},
      {"V=dword: 17 ", true},
      {"V=12", false},
      {"V", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteWholeFile(path, "[" + kKey + "]\n" + c.line + "\n");
    EXPECT_EQ(file.ReadDword(kKey, "V").has_value(), c.dword);
  }
  WriteWholeFile(path, "[" + kKey + "]\nV=dword:5\n");
  // A dword value cannot be read as a string either.
  EXPECT_FALSE(file.ReadString(kKey, "V"));
}

TEST_F(SettingsFileTest, BlanksAroundTheEqualsSignAreLayout) {
  // Blanks around '=' and before the kind are skipped, and a dword may also be followed by blanks.
  // "sz:" starts the text itself, so a text keeps every blank after it.
  struct Case {
    const char* line;
    std::optional<std::uint32_t> dword;
    std::optional<std::string> text;
  } cases[] = {
      {"DisplayMode = dword: 0", 0u, std::nullopt},
      {"DisplayMode =dword:1", 1u, std::nullopt},
      {"DisplayMode=\t dword:2\t", 2u, std::nullopt},
      {"DisplayMode = sz:Hello", std::nullopt, "Hello"},
      // A text's own blanks after "sz:" are part of it.
      {"DisplayMode = sz: two  ", std::nullopt, " two  "},
      {"DisplayMode =   ", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteWholeFile(path, "[" + kKey + "]\n" + std::string(c.line) + "\n");
    EXPECT_EQ(file.ReadDword(kKey, "DisplayMode"), c.dword);
    EXPECT_EQ(file.ReadString(kKey, "DisplayMode"), c.text);
  }
  // Rewriting such a value replaces that line, not a second one beside it.
  WriteWholeFile(path, "[" + kKey + "]\nDisplayMode = dword: 0\n");
  ASSERT_TRUE(file.WriteDword(kKey, "DisplayMode", 1));
  // The rewritten line takes the plain name=kind:value form, with no blanks.
  EXPECT_EQ(ReadWholeFile(path), "[" + kKey + "]\nDisplayMode=dword:1\n");
}

TEST_F(SettingsFileTest, WritingKeepsEveryOtherLineAndAddsToTheRightKey) {
  WriteWholeFile(path,
                 "# written by hand\n"
                 "[" +
                     kKey +
                     "]\n"
                     "A=dword:1\n"
                     "this line means nothing\n"
                     "\n"
                     "[\\Other\\]\n"
                     "B=sz:kept\n");
  // A new name goes at the end of its key's section: after any unrecognised lines but before the
  // blank line that separates keys. The hand-written comment and the meaningless line both
  // survive.
  ASSERT_TRUE(file.WriteDword(kKey, "A", 7));
  ASSERT_TRUE(file.WriteString(kKey, "New", "value"));
  EXPECT_EQ(ReadWholeFile(path),
            "# written by hand\n"
            "[" +
                kKey +
                "]\n"
                "A=dword:7\n"
                "this line means nothing\n"
                "New=sz:value\n"
                "\n"
                "[\\Other\\]\n"
                "B=sz:kept\n");
}

TEST_F(SettingsFileTest, ReadsFilesWithWindowsLineEnds) {
  WriteWholeFile(path, "[" + kKey + "]\r\nN=dword:3\r\nT=sz:text\r\n");
  EXPECT_EQ(file.ReadDword(kKey, "N"), 3u);
  EXPECT_EQ(file.ReadString(kKey, "T"), "text");
}

TEST_F(SettingsFileTest, RefusesNamesTheFileCannotHold) {
  ASSERT_TRUE(file.WriteDword(kKey, "Good", 1));
  const std::string before = ReadWholeFile(path);
  // Key names containing ']' or a line break are refused, and so are value names containing '=' or
  // a line break or starting with '[' or '#'.
  EXPECT_FALSE(file.WriteDword("bad]key", "N", 1));
  EXPECT_FALSE(file.WriteDword("bad\nkey", "N", 1));
  EXPECT_FALSE(file.WriteDword(kKey, "a=b", 1));
  EXPECT_FALSE(file.WriteDword(kKey, "line\nbreak", 1));
  EXPECT_FALSE(file.WriteDword(kKey, "[looks like a key", 1));
  EXPECT_FALSE(file.WriteDword(kKey, "#comment", 1));
  // Refused writes leave the file unchanged byte for byte.
  EXPECT_EQ(ReadWholeFile(path), before);
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeitherReadNorReplaced) {
  // A folder where the file should be.
  std::filesystem::create_directories(path);
  EXPECT_FALSE(file.ReadDword(kKey, "N"));
  EXPECT_FALSE(file.WriteDword(kKey, "N", 1));
  std::filesystem::remove(path);

  // Something far too large to be a settings file.
  WriteWholeFile(path, "[" + kKey + "]\nN=dword:1\n" + std::string(2 << 20, '#'));
  const auto size = std::filesystem::file_size(path);
  EXPECT_FALSE(file.ReadDword(kKey, "N"));
  EXPECT_FALSE(file.WriteDword(kKey, "N", 2));
  EXPECT_EQ(std::filesystem::file_size(path), size);
}

TEST_F(SettingsFileTest, APipeWhereTheFileShouldBeIsRefusedWithoutWaiting) {
  // Opening a pipe for reading waits for a writer that never comes; the
  // child ends itself if that happens.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EXIT(
      {
        alarm(10);
        const bool refused =
            !file.ReadDword(kKey, "N") && !file.ReadString(kKey, "T") && !file.WriteDword(kKey, "N", 1);
        _exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The pipe is still a pipe afterwards: the write did not replace it.
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST_F(SettingsFileTest, LeavesNoTemporaryFilesBehind) {
  // Five writes in a row, each of them changing the same value.
  for (std::uint32_t i = 0; i < 5; ++i) ASSERT_TRUE(file.WriteDword(kKey, "N", i));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "sub/folder")) {
    // Only the settings file itself is left in its folder.
    EXPECT_EQ(entry.path().filename(), "settings");
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(UserConfigFolderTest, FollowsXdgConfigHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

  setenv("HOME", "/home/player", 1);
  setenv("XDG_CONFIG_HOME", "/custom/config", 1);
  // An absolute XDG_CONFIG_HOME is used exactly as given.
  EXPECT_EQ(plat::UserConfigFolder(), "/custom/config");
  setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
  EXPECT_EQ(plat::UserConfigFolder(), "/home/player/.config");
  unsetenv("XDG_CONFIG_HOME");
  // With XDG_CONFIG_HOME unset, the result falls back to HOME plus /.config.
  EXPECT_EQ(plat::UserConfigFolder(), "/home/player/.config");

  // Restores both variables; HOME is unset again if it was unset before.
  if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
