/*
 * Tests the platform file layer, which takes game paths written with '\' separators in any letter
 * case and maps them onto the real, case-sensitive folders on disk. The FilesTest fixture gives
 * each test its own temporary root, builds files and folders there with std::filesystem, and reads
 * results back straight from disk. Each check therefore compares what the layer did with the real
 * tree. The tests cover path resolution, reading and writing files, wildcard existence checks and
 * listings, folder creation, and replacement that keeps the old file whole on failure. They also
 * cover removal and the cleanup of temporary files left by processes that have ended.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a fresh folder of its own, removed afterwards.
class FilesTest : public testing::Test {
 protected:
  // A game-style path below the test folder: '\' separators.
  std::string Game(const std::string& relative) const { return root + "\\" + relative; }
  // The same relative path as it lies on disk with '/' separators; every expected result of the
  // layer is written in this form.
  std::string Disk(const std::string& relative) const { return root + "/" + relative; }

  // Missing parent folders are created first; the default contents make the file non-empty.
  void MakeFile(const std::string& relative, const std::string& contents = "x") const {
    fs::path p = Disk(relative);
    fs::create_directories(p.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the test goes on.
    std::ofstream(p, std::ios::binary) << contents;
  }
  void MakeFolder(const std::string& relative) const { fs::create_directories(Disk(relative)); }

  // Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
  std::string ReadDisk(const std::string& relative) const {
    std::ifstream in(Disk(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Names are sorted so comparisons do not depend on directory order; an empty argument lists the
  // root itself rather than Disk(""), which would end in '/'.
  std::vector<std::string> Listing(const std::string& relative = "") const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(relative.empty() ? root : Disk(relative))) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Members initialise in declaration order, so folder must stay declared before root, which reads
  // its path.
  TempFolder folder;
  std::string root = folder.Path();
};

// Mixed, doubled and trailing separators all resolve; doubled ones collapse to one, while "." and
// ".." stay as written and the folders around them take their disk spelling.
TEST_F(FilesTest, ResolveMatchesEveryComponentIgnoringCase) {
  MakeFile("Data/GfxDemo/Pal.bmp");
  struct Case {
    const char* game;
    const char* disk;
  } cases[] = {
      {"Data\\GfxDemo\\Pal.bmp", "Data/GfxDemo/Pal.bmp"},
      {"DATA\\GfxDemo\\Pal.bmp", "Data/GfxDemo/Pal.bmp"},
      {"Data\\gfxdemo\\Pal.bmp", "Data/GfxDemo/Pal.bmp"},
      {"Data\\GfxDemo\\PAL.BMP", "Data/GfxDemo/Pal.bmp"},
      {"data\\GFXDEMO\\pal.Bmp", "Data/GfxDemo/Pal.bmp"},
      {"data/gfxdemo\\pal.bmp", "Data/GfxDemo/Pal.bmp"},
      {"data\\\\gfxdemo//pal.bmp", "Data/GfxDemo/Pal.bmp"},
      {"data\\gfxdemo\\", "Data/GfxDemo/"},
      {"data\\.\\gfxdemo\\..\\GFXDEMO\\pal.bmp", "Data/./GfxDemo/../GfxDemo/Pal.bmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::ResolvePath(Game(c.game)), Disk(c.disk)) << c.game;
  }
}

// From the first component with no match onward, the game's spelling is kept: "New" is missing, so
// "mechanics" after it stays lower case although Data/Mechanics exists.
TEST_F(FilesTest, ResolveKeepsTheGameSpellingFromTheFirstMissingComponent) {
  MakeFolder("Data/Mechanics");
  EXPECT_EQ(plat::ResolvePath(Game("DATA\\MECHANICS\\0.Mek")), Disk("Data/Mechanics/0.Mek"));
  EXPECT_EQ(plat::ResolvePath(Game("data\\New\\mechanics\\x")), Disk("Data/New/mechanics/x"));
}

// Three entries differ only in case; an exact spelling wins, and otherwise the byte-wise smallest
// is taken, since 'A' (0x41) sorts before 'a' (0x61).
TEST_F(FilesTest, ResolvePrefersTheExactNameThenTheSmallestMatch) {
  MakeFile("abc", "lower");
  MakeFile("ABC", "upper");
  MakeFile("aBc", "mixed");
  EXPECT_EQ(plat::ResolvePath(Game("abc")), Disk("abc"));
  EXPECT_EQ(plat::ResolvePath(Game("aBc")), Disk("aBc"));
  // No exact entry: the byte-wise smallest of ABC, aBc and abc.
  EXPECT_EQ(plat::ResolvePath(Game("Abc")), Disk("ABC"));
}

// The file DATA sorts before the folder data but is skipped for a middle component, because only
// folders can be descended into.
TEST_F(FilesTest, ResolveOnlyWalksIntoFolders) {
  MakeFile("DATA", "a file");
  MakeFile("data/inside");
  EXPECT_EQ(plat::ResolvePath(Game("Data\\Inside")), Disk("data/inside"));
  // As the last component the smallest match wins, file or not.
  EXPECT_EQ(plat::ResolvePath(Game("Data")), Disk("DATA"));
}

// A relative game path gives a relative disk path, resolved against the working folder, and an
// empty path gives an empty result.
TEST_F(FilesTest, ResolveRelativePathsAgainstTheWorkingFolder) {
  MakeFile("Data/GfxDemo/Pal.bmp");
  fs::path before = fs::current_path();
  // The working folder is process-wide, so it is put back before any check runs.
  fs::current_path(root);
  std::string resolved = plat::ResolvePath("data\\gfxdemo\\pal.bmp");
  std::string missing = plat::ResolvePath("data\\Nothing");
  fs::current_path(before);
  EXPECT_EQ(resolved, "Data/GfxDemo/Pal.bmp");
  EXPECT_EQ(missing, "Data/Nothing");
  EXPECT_EQ(plat::ResolvePath(""), "");
}

// Size and Tell report bytes; a Read past the end returns only what is left, here 2 of 16.
TEST_F(FilesTest, InputFileReadsSeeksAndReportsSize) {
  MakeFile("Data/Text.bin", "0123456789");
  plat::InputFile file(Game("DATA\\text.BIN"));
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 10);
  char buf[16] = {};
  EXPECT_EQ(file.Read(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(file.Tell(), 4);
  EXPECT_TRUE(file.Seek(-2, plat::SeekFrom::End));
  EXPECT_EQ(file.Read(buf, sizeof buf), 2u);
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_TRUE(file.Seek(-3, plat::SeekFrom::Current));
  EXPECT_EQ(file.Tell(), 7);
  // A seek before the start is refused and the position stays at 7.
  EXPECT_FALSE(file.Seek(-1, plat::SeekFrom::Start));
  EXPECT_EQ(file.Tell(), 7);
  EXPECT_TRUE(file.Seek(0, plat::SeekFrom::Start));
  EXPECT_EQ(file.Read(buf, 1), 1u);
  EXPECT_EQ(buf[0], '0');

  // A move leaves the source closed; once closed, Read gives 0, Tell and Size give -1, and Seek
  // fails.
  plat::InputFile moved(std::move(file));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  moved.Close();
  EXPECT_FALSE(moved.IsOpen());
  EXPECT_EQ(moved.Read(buf, 1), 0u);
  EXPECT_EQ(moved.Tell(), -1);
  EXPECT_EQ(moved.Size(), -1);
  EXPECT_FALSE(moved.Seek(0, plat::SeekFrom::Start));
}

// Open fails both for a missing file and for a folder found under the game path.
TEST_F(FilesTest, InputFileRefusesMissingFilesAndFolders) {
  MakeFolder("Data/Folder");
  plat::InputFile file;
  EXPECT_FALSE(file.Open(Game("Data\\Missing.bin")));
  EXPECT_FALSE(file.Open(Game("Data\\Folder")));
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(FilesTest, InputFileRefusesPipesAndDevicesWithoutWaiting) {
  // Opening a pipe for reading waits for a writer that never comes; the
  // child ends itself if that happens.
  MakeFolder("Data");
  // The pipe gets a mixed-case name that the game path below finds only by ignoring case.
  ASSERT_EQ(mkfifo(Disk("Data/Shot.bmp").c_str(), 0600), 0);
  // EXPECT_EXIT runs the block in a child process; if an Open blocks, the alarm's default action
  // kills the child, so the exit-code check fails instead of the test hanging.
  EXPECT_EXIT(
      {
        alarm(10);
        plat::InputFile file;
        const bool refused = !file.Open(Game("Data\\shot.BMP")) && !file.Open("/dev/null") && !file.IsOpen();
        _exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // A regular file beside it still opens and reads whole.
  MakeFile("Data/Plain.bin", "abc");
  // The reads hold a 4-byte buffer, so 3 bytes come back and the zeroed fourth byte ends the
  // string for EXPECT_STREQ.
  plat::InputFile plain(Game("Data\\Plain.bin"));
  char buffer[4] = {};
  EXPECT_EQ(plain.Read(buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "abc");
}

// Append finds the existing file by ignoring case rather than creating a second spelling, and the
// listing confirms a single entry. The second writer is never closed by hand, so its data reaches
// disk through its destructor.
TEST_F(FilesTest, OutputFileTruncatesOrAppends) {
  MakeFolder("Data");
  {
    plat::OutputFile out(Game("DATA\\Output.log"), plat::OutputMode::Truncate);
    ASSERT_TRUE(out.IsOpen());
    EXPECT_TRUE(out.Write("first\n"));
    EXPECT_TRUE(out.Sync());
    EXPECT_TRUE(out.Close());
  }
  {
    plat::OutputFile out(Game("data\\output.LOG"), plat::OutputMode::Append);
    EXPECT_TRUE(out.Write("second\n"));
  }
  EXPECT_EQ(ReadDisk("Data/Output.log"), "first\nsecond\n");
  EXPECT_EQ(Listing("Data"), std::vector<std::string>{"Output.log"});

  plat::OutputFile again(Game("Data\\Output.log"), plat::OutputMode::Truncate);
  EXPECT_TRUE(again.Write("third"));
  EXPECT_TRUE(again.Close());
  // Writes after Close fail.
  EXPECT_FALSE(again.Write("x"));
  EXPECT_EQ(ReadDisk("Data/Output.log"), "third");

  plat::OutputFile blocked;
  // A path that continues below a regular file cannot be opened.
  EXPECT_FALSE(blocked.Open(Game("Data\\Output.log\\x"), plat::OutputMode::Truncate));
}

// A trailing separator demands a folder, and wildcards match ignoring case in the last component
// only, so "Data\*\Flames.dpk" is false. "readme.*" matches a name with no dot, and "read*\" is
// false because readme is a file. An empty folder matches neither "*" nor "*.*", and an empty path
// never exists.
TEST_F(FilesTest, PathExistsWithAndWithoutWildcards) {
  MakeFile("Data/Decals/Flames.dpk");
  MakeFile("Data/Decals/stripes.DPK");
  MakeFile("Data/Decals/readme");
  MakeFolder("Data/Decals/Sub.dir");
  MakeFolder("Data/Empty");
  struct Case {
    const char* pattern;
    bool exists;
  } cases[] = {
      {"Data\\Decals\\Flames.dpk", true},
      {"data\\decals\\FLAMES.DPK", true},
      {"Data\\Decals\\Missing.dpk", false},
      {"Data\\Decals", true},
      {"Data\\Decals\\", true},
      {"Data\\Decals\\readme\\", false},
      {"Data\\Decals\\*.dpk", true},
      {"Data\\Decals\\F*.DPK", true},
      {"Data\\Decals\\fl?mes.dpk", true},
      {"Data\\Decals\\fl?mes.dpkx", false},
      {"Data\\Decals\\*.bmp", false},
      {"Data\\Decals\\Sub*", true},
      {"Data\\Decals\\*.dir\\", true},
      {"Data\\Decals\\read*\\", false},
      {"Data\\Decals\\readme.*", true},
      {"Data\\Empty\\*", false},
      {"Data\\Empty\\*.*", false},
      {"Data\\*\\Flames.dpk", false},
      {"Data\\Nothing\\*.dpk", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::PathExists(Game(c.pattern)), c.exists) << c.pattern;
  }
  EXPECT_FALSE(plat::PathExists(""));
}

// Results come sorted ignoring case, with names equal apart from case ordered byte-wise, so
// "B.dpk" precedes "b.dpk", and both precede "Flames.dpk". Folders that match are included and
// flagged.
TEST_F(FilesTest, FindEntriesListsMatchesSortedWithTheirKind) {
  MakeFile("Decals/stripes.DPK");
  MakeFile("Decals/Flames.dpk");
  MakeFile("Decals/b.dpk");
  MakeFile("Decals/B.dpk");
  MakeFile("Decals/notes.txt");
  MakeFolder("Decals/Folder.dpk");
  std::vector<plat::DirEntry> found = plat::FindEntries(Game("decals\\*.dpk"));
  std::vector<std::string> names;
  for (const plat::DirEntry& e : found) {
    names.push_back(e.name);
    EXPECT_EQ(e.isDirectory, e.name == "Folder.dpk") << e.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"B.dpk", "b.dpk", "Flames.dpk", "Folder.dpk",
                                             "stripes.DPK"}));

  std::vector<plat::DirEntry> all = plat::FindEntries(Game("Decals\\*.*"));
  // "*.*" matches all six entries, including the folder and notes.txt.
  EXPECT_EQ(all.size(), 6u);

  // A pattern with no wildcards gives one entry named in its disk spelling.
  std::vector<plat::DirEntry> one = plat::FindEntries(Game("DECALS\\NOTES.TXT"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].name, "notes.txt");
  EXPECT_FALSE(one[0].isDirectory);
}

// The path is resolved first; a missing path or a file gives false.
TEST_F(FilesTest, IsDirectoryFollowsTheLookup) {
  MakeFile("Data/file");
  EXPECT_TRUE(plat::IsDirectory(Game("DATA")));
  EXPECT_FALSE(plat::IsDirectory(Game("data\\FILE")));
  EXPECT_FALSE(plat::IsDirectory(Game("data\\none")));
}

// Creating an existing folder, with or without a trailing separator, reports AlreadyExists rather
// than Failed, and new folders are made inside the resolved spelling.
TEST_F(FilesTest, MakeDirectoryReportsWhatHappened) {
  std::string why;
  EXPECT_EQ(plat::MakeDirectory(Game("Data"), &why), plat::MakeDirResult::Created);
  EXPECT_TRUE(fs::is_directory(Disk("Data")));
  EXPECT_EQ(plat::MakeDirectory(Game("Data"), &why), plat::MakeDirResult::AlreadyExists);
  EXPECT_EQ(plat::MakeDirectory(Game("DATA\\"), &why), plat::MakeDirResult::AlreadyExists);
  EXPECT_EQ(plat::MakeDirectory(Game("data\\Screenshots"), &why), plat::MakeDirResult::Created);
  EXPECT_TRUE(fs::is_directory(Disk("Data/Screenshots")));

  MakeFile("Data/plain");
  why.clear();
  // Failures fill the reason with a system error message: an existing file, a parent that is a
  // file, and a missing parent all fail, and a null reason pointer is allowed.
  EXPECT_EQ(plat::MakeDirectory(Game("Data\\plain"), &why), plat::MakeDirResult::Failed);
  EXPECT_FALSE(why.empty());
  why.clear();
  EXPECT_EQ(plat::MakeDirectory(Game("Data\\plain\\below"), &why), plat::MakeDirResult::Failed);
  EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
  why.clear();
  EXPECT_EQ(plat::MakeDirectory(Game("Missing\\below"), &why), plat::MakeDirResult::Failed);
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;
  EXPECT_EQ(plat::MakeDirectory("", nullptr), plat::MakeDirResult::Failed);
}

// Writes a new file, then replaces it through a differently cased path, then writes zero bytes,
// and the result stays readable by its owner.
TEST_F(FilesTest, ReplaceFileWritesNewAndReplacesExistingFiles) {
  MakeFolder("Data/Mechanics");
  std::string why;
  ASSERT_TRUE(plat::ReplaceFile(Game("data\\mechanics\\0.mek"), "one", 3, &why)) << why;
  EXPECT_EQ(ReadDisk("Data/Mechanics/0.mek"), "one");

  // The existing file is found ignoring case and replaced, not joined by a
  // second spelling of it.
  ASSERT_TRUE(plat::ReplaceFile(Game("DATA\\MECHANICS\\0.MEK"), "second", 6, &why)) << why;
  EXPECT_EQ(ReadDisk("Data/Mechanics/0.mek"), "second");
  EXPECT_EQ(Listing("Data/Mechanics"), std::vector<std::string>{"0.mek"});

  ASSERT_TRUE(plat::ReplaceFile(Game("Data\\Mechanics\\0.mek"), "", 0, &why)) << why;
  EXPECT_EQ(ReadDisk("Data/Mechanics/0.mek"), "");
  EXPECT_EQ(fs::status(Disk("Data/Mechanics/0.mek")).permissions() & fs::perms::owner_read,
            fs::perms::owner_read);
}

// Each failure leaves the disk as it was: the old file keeps its contents and no other entry
// appears.
TEST_F(FilesTest, ReplaceFileFailsWithoutTouchingAnything) {
  MakeFile("Data/plain", "keep");
  MakeFolder("Data/Folder");
  std::string why;
  EXPECT_FALSE(plat::ReplaceFile(Game("Data\\plain\\0.mek"), "new", 3, &why));
  EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
  // The reason names the file asked for, not a temporary name of the layer's.
  EXPECT_EQ(why.rfind(Disk("Data/plain/0.mek: "), 0), 0u) << why;
  why.clear();
  EXPECT_FALSE(plat::ReplaceFile(Game("Data\\Folder"), "new", 3, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(fs::is_directory(Disk("Data/Folder")));
  // A path ending in a separator names no file and fails, with a null reason pointer allowed.
  EXPECT_FALSE(plat::ReplaceFile(Game("Data\\"), "new", 3, nullptr));
  EXPECT_EQ(ReadDisk("Data/plain"), "keep");
  EXPECT_EQ(Listing("Data"), (std::vector<std::string>{"Folder", "plain"}));
}

TEST_F(FilesTest, ReplaceFileThatFailsMidWriteKeepsTheOldFileWhole) {
  // The old file is 3000 bytes, already above the child's 1024-byte limit, so only new writes are
  // stopped.
  const std::string old(3000, 'o');
  MakeFile("Data/save.mek", old);
  // A file-size limit makes the write fail part-way, and binds root too. The
  // limit is set in a child so that this process keeps writing freely.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the child;
  // 8192 bytes cannot fit under 1024, so the replacement fails part-way and its reason must
  // mention "too large".
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string data(8192, 'n');
    std::string why;
    bool replaced = plat::ReplaceFile(Game("DATA\\SAVE.MEK"), data.data(), data.size(), &why);
    ::_exit(!replaced && why.find("too large") != std::string::npos ? 0 : 1);
  }
  // The parent then checks that the old contents are intact and that no temporary file is left in
  // the folder.
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadDisk("Data/save.mek"), old);
  EXPECT_EQ(Listing("Data"), std::vector<std::string>{"save.mek"});
}

// Removal resolves the path ignoring case; a second removal fails with a "No such file" reason,
// and a folder is refused and kept.
TEST_F(FilesTest, RemoveFileDeletesFilesOnly) {
  MakeFile("Data/Mechanics/3.mek");
  std::string why;
  EXPECT_TRUE(plat::RemoveFile(Game("data\\MECHANICS\\3.MEK"), &why)) << why;
  EXPECT_FALSE(fs::exists(Disk("Data/Mechanics/3.mek")));
  EXPECT_FALSE(plat::RemoveFile(Game("Data\\Mechanics\\3.mek"), &why));
  EXPECT_NE(why.find("No such file"), std::string::npos) << why;
  EXPECT_FALSE(plat::RemoveFile(Game("Data\\Mechanics"), &why));
  EXPECT_TRUE(fs::is_directory(Disk("Data/Mechanics")));
}

}  // namespace

namespace {

// The id of a process that has ended.
pid_t EndedProcess() {
  // The child exits at once and is reaped, so its id no longer names a running process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A save killed part-way leaves its temporary file; the next run removes it,
// and leaves alone what a running process is writing and every other name.
TEST_F(FilesTest, StaleReplacementsAreRemovedAndOthersKept) {
  const pid_t ended = EndedProcess();
  // This child waits in pause() until it is killed after the cleanup, so its pid stays live
  // throughout.
  const pid_t running = ::fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string own = std::to_string(::getpid()), gone = std::to_string(ended);
  const std::string live = std::to_string(running);
  const std::vector<std::string> stale = {"1.mek.tmp-" + gone + "-0", "2.MEK.tmp-" + own + "-12"};
  const std::vector<std::string> kept = {"1.mek",
                                         "3.mek.tmp-" + live + "-0",
                                         "notes.tmp-" + gone,
                                         "4.mek.tmp-" + gone + "-",
                                         "5.mek.tmp-x" + gone + "-0",
                                         ".tmp-" + gone + "-0"};
  for (const std::string& name : stale) MakeFile("Data/Mechanics/" + name);
  for (const std::string& name : kept) MakeFile("Data/Mechanics/" + name);
  MakeFolder("Data/Mechanics/6.mek.tmp-" + gone + "-0");

  std::vector<std::string> expected;
  for (const std::string& name : stale) expected.push_back(Disk("Data/Mechanics/" + name));
  // The call returns the full disk paths of the files it removed, in the order listed in stale,
  // and a missing folder gives an empty list.
  EXPECT_EQ(plat::RemoveStaleReplacements(Game("DATA\\mechanics")), expected);
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);

  // The folder with a stale-looking name must survive along with every kept file.
  std::vector<std::string> left = kept;
  left.push_back("6.mek.tmp-" + gone + "-0");
  std::sort(left.begin(), left.end());
  std::vector<std::string> listed = Listing("Data/Mechanics");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, left);
  EXPECT_TRUE(plat::RemoveStaleReplacements(Game("Data\\Missing")).empty());
}

}  // namespace
