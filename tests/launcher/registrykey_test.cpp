/*
 * Exercises TRegistryKey, which reads and writes named values under a normalised key path in a
 * settings file. Each test gets a file in a temporary folder. The fixture opens a
 * plat::SettingsFile on the same path, so a test can plant values behind the key's back or inspect
 * what it stored. A missing, oversized or wrongly typed value reads as the default, and that
 * default is written back. A key whose file cannot be opened gives defaults and writes nothing.
 */
#include "launcher/registrykey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "launcher/regvalues.h"
#include "common/temp_folder.h"

namespace {

class RegistryKeyTest : public ::testing::Test {
 protected:
  // Every fixture test reads and writes under the launcher key path, so it is set before any Get
  // or Set call.
  void SetUp() override { key.NormaliseKeyPath(kLauncherKeyPath); }

  // Members initialise in declaration order, so dir must come first: path is built from it, and
  // key and file are both built from path.
  TempFolder dir;
  std::string path = dir / "registry";
  TRegistryKey key{path};
  plat::SettingsFile file{path};
};

// Slashes become backslashes, and one trailing backslash is ensured without doubling an existing
// one. An empty path becomes a lone backslash. A leading separator is kept only if given.
TEST(NormaliseKeyPathTest, TurnsSlashesAndEndsWithABackslash) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\\Software\\Vantrel\\Quillfen\\", "\\Software\\Vantrel\\Quillfen\\"},
      {"\\Software\\Vantrel\\Quillfen", "\\Software\\Vantrel\\Quillfen\\"},
      {"/Software/Vantrel/Quillfen", "\\Software\\Vantrel\\Quillfen\\"},
      {"Software/Mixed\\Path/", "Software\\Mixed\\Path\\"},
      {"", "\\"},
  };
  // One key serves every row, so each call replaces the previous path rather than building on it.
  TRegistryKey key{""};
  for (const Case& c : cases) {
    key.NormaliseKeyPath(c.in);
    EXPECT_EQ(key.KeyPath(), c.out) << c.in;
  }
}

TEST_F(RegistryKeyTest, AMissingNumberIsStoredWithItsDefaultOnFirstRead) {
  EXPECT_EQ(key.GetRegDword(kDisplayModeValue, kDefaultDisplayMode), 2u);
  // The default is stored in the file as a section named by the key path and a dword line.
  EXPECT_EQ(ReadWholeFile(path), "[\\Software\\Vantrel\\Quillfen\\]\nDisplayMode=dword:2\n");
  // Once stored, the value read wins over any other default.
  EXPECT_EQ(key.GetRegDword(kDisplayModeValue, 0), 2u);
}

TEST_F(RegistryKeyTest, AHandWrittenValueWithBlanksIsReadAndLeftAsItIs) {
  // Blanks around the equals sign and after the type are accepted when reading. Because the value
  // is present nothing is rewritten, and the file stays byte for byte as written.
  const std::string written = "[" + key.KeyPath() + "]\nDisplayMode = dword: 0\n";
  WriteWholeFile(path, written);
  EXPECT_EQ(key.GetRegDword(kDisplayModeValue, kDefaultDisplayMode), 0u);
  EXPECT_EQ(ReadWholeFile(path), written);
}

TEST_F(RegistryKeyTest, SetThenGetGivesTheValueBack) {
  key.SetRegDword(kDisplayModeValue, 1);
  EXPECT_EQ(key.GetRegDword(kDisplayModeValue, 2), 1u);
  key.SetRegDword(kDisplayModeValue, 7);
  EXPECT_EQ(key.GetRegDword(kDisplayModeValue, 2), 7u);
}

TEST_F(RegistryKeyTest, AMissingTextIsStoredWholeOnFirstRead) {
  EXPECT_EQ(key.GetRegString(kMsgBodyValue, kDefaultMsgBody), kDefaultMsgBody);
  EXPECT_EQ(file.ReadString(key.KeyPath(), kMsgBodyValue), kDefaultMsgBody);
  EXPECT_EQ(key.GetRegString(kMsgBodyValue, "other"), kDefaultMsgBody);
}

TEST_F(RegistryKeyTest, DefaultsOfTheLauncherValues) {
  EXPECT_EQ(key.GetRegString(kMsgSubjectValue, kDefaultMsgSubject), "Quillfen Snapshot");
  const std::string body = key.GetRegString(kMsgBodyValue, kDefaultMsgBody);
  EXPECT_EQ(body.rfind("Check out this snapshot from my virtual workshop in \"Brackwater "
                       "Quillfen\", a computer game for hobby auto mechanics. \n\nVisit ",
                       0),
            0u);
  EXPECT_NE(body.find(" for more info! \n\n - %n"), std::string::npos);
  EXPECT_NE(std::string(kDefaultContestURL).find("contests.htm"), std::string::npos);
  EXPECT_NE(std::string(kDefaultManualUpdateURL).find("updates.htm"), std::string::npos);
}

// 511 bytes is the longest text kept. From 512 bytes on, the read gives the default, and the
// second check shows the default also overwrote the stored text.
TEST_F(RegistryKeyTest, TextsLongerThan511BytesReadAsMissing) {
  struct Case {
    size_t length;
    bool kept;
  } cases[] = {{0, true}, {511, true}, {512, false}, {600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string stored(c.length, 'x');
    ASSERT_TRUE(file.WriteString(key.KeyPath(), "Text", stored));
    EXPECT_EQ(key.GetRegString("Text", "default"), c.kept ? stored : "default");
    EXPECT_EQ(file.ReadString(key.KeyPath(), "Text"), c.kept ? stored : "default");
  }
}

// A string where a number is expected counts as missing, so the default is returned and then
// stored as a dword.
TEST_F(RegistryKeyTest, AValueOfTheWrongKindIsReplacedByTheDefault) {
  ASSERT_TRUE(file.WriteString(key.KeyPath(), kDisplayModeValue, "fast"));
  EXPECT_EQ(key.GetRegDword(kDisplayModeValue, 2), 2u);
  EXPECT_EQ(file.ReadDword(key.KeyPath(), kDisplayModeValue), 2u);
}

// Two unusable paths: an empty one, and one under a regular file where no folder can exist. Here
// Set is dropped without error, since the next Get still gives the default.
TEST(RegistryKeyUnopenableTest, AKeyThatCannotBeOpenedGivesDefaultsAndStoresNothing) {
  TempFolder dir;
  WriteWholeFile(dir / "plain", "a file where a folder should be");
  for (const std::string& path : {std::string(), dir / "plain/registry"}) {
    SCOPED_TRACE(path);
    TRegistryKey key{path};
    key.NormaliseKeyPath(kLauncherKeyPath);
    EXPECT_EQ(key.GetRegDword(kDisplayModeValue, 2), 2u);
    key.SetRegDword(kDisplayModeValue, 1);
    EXPECT_EQ(key.GetRegDword(kDisplayModeValue, 2), 2u);
    EXPECT_EQ(key.GetRegString(kMsgSubjectValue, "subject"), "subject");
  }
  // The plain file was neither replaced nor appended to.
  EXPECT_EQ(ReadWholeFile(dir / "plain"), "a file where a folder should be");
}

TEST(RegistryFilePathTest, TakesQuillfenRegistryElseTheUserSettingsFolder) {
  const char* oldReg = std::getenv("QUILLFEN_REGISTRY");
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // The strings are copied because the pointers getenv returned may not survive the setenv calls
  // that follow.
  const std::string savedReg = oldReg ? oldReg : "", savedXdg = oldXdg ? oldXdg : "";

  // QUILLFEN_REGISTRY wins when set. Otherwise the path is XDG_CONFIG_HOME plus
  // "/Quillfen/registry".
  setenv("QUILLFEN_REGISTRY", "/somewhere/reg.txt", 1);
  EXPECT_EQ(RegistryFilePath(), "/somewhere/reg.txt");
  unsetenv("QUILLFEN_REGISTRY");
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(RegistryFilePath(), "/cfg/Quillfen/registry");

  // Variables are process-wide, so earlier values are restored. QUILLFEN_REGISTRY stays unset if
  // it was unset, since it was already removed above.
  if (oldReg) setenv("QUILLFEN_REGISTRY", savedReg.c_str(), 1);
  if (oldXdg)
    setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
