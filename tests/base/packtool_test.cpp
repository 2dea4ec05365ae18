// The pack tool from its command line: the flags apply to the paths after
// them, folders add every file below them, and what the tool writes reads
// back through the stream. Bad command lines write nothing.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pack_fixture.h"

namespace packtest {
namespace {

// Runs the tool with the arguments and returns its exit code (-1 when it did
// not exit by itself). Its output is not wanted here.
int RunPackTool(std::vector<std::string> args) {
  std::string tool = PACKTOOL_PATH;
  std::vector<char*> argv{tool.data()};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
    }
    ::execv(tool.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct TListed {
  std::string name;
  std::uint32_t flags;  // as the listing gives them: bit 0 compressed, bit 1 enciphered
};

bool operator==(const TListed& a, const TListed& b) { return a.name == b.name && a.flags == b.flags; }

void PrintTo(const TListed& e, std::ostream* os) { *os << e.name << " flags " << e.flags; }

class PackToolTest : public PackTestBase {
 protected:
  // The listing of the pack that the path's entry lives in.
  static std::vector<TListed> ListingOf(const std::string& entryPath) {
    lstream s(entryPath.c_str());
    const TPackListing* listing = s.ListPackEntries();
    std::vector<TListed> out;
    if (!listing) return out;
    for (const TPackListEntry& e : *listing) out.push_back({e.name.get(), e.flags});
    return out;
  }
};

TEST_F(PackToolTest, EveryFlagCombinationReadsBackThroughTheStream) {
  const Bytes plain = TextBytes("plain text");
  const Bytes compressed = PatternBytes(3000);
  const Bytes both = RandomBytes(1001, 7);
  const Bytes enciphered = RandomBytes(13, 8);
  WriteFile("src/plain.txt", plain);
  WriteFile("src/z/one.bin", compressed);
  WriteFile("src/ze/three.bin", both);
  WriteFile("src/e/two.bin", enciphered);

  ASSERT_EQ(RunPackTool({"-C", Path("src"), Path("Data.dat"), "plain.txt", "-z", "z", "--encipher", "ze",
                         "--no-compress", "e"}),
            0);

  EXPECT_FALSE(ReadFile("Data.dat").empty());
  const struct {
    const char* path;
    const Bytes* content;
  } entries[] = {{"Data\\plain.txt", &plain},
                 {"Data\\Z\\one.bin", &compressed},
                 {"Data\\ze\\THREE.bin", &both},
                 {"Data\\e\\two.bin", &enciphered}};
  for (const auto& e : entries) {
    lstream s((dir.string() + "\\" + e.path).c_str());
    ASSERT_TRUE(s.is_open()) << e.path;
    EXPECT_TRUE(s.InMemory()) << e.path;
    EXPECT_EQ(ReadAll(s), *e.content) << e.path;
  }
  EXPECT_EQ(ListingOf(Path("Data/plain.txt")),
            (std::vector<TListed>{{"plain.txt", 0}, {"z/one.bin", 1}, {"ze/three.bin", 3}, {"e/two.bin", 2}}));
}

TEST_F(PackToolTest, FolderAddsEveryFileBelowItInNameOrderButNotThePackItself) {
  WriteFile("src/b/2.txt", TextBytes("two"));
  WriteFile("src/b/1.txt", TextBytes("one"));
  WriteFile("src/a.txt", TextBytes("a"));
  ASSERT_EQ(RunPackTool({"-C", Path("src"), Path("src/all.dat"), "."}), 0);
  // Again, now that the pack lies in the folder it packs.
  ASSERT_EQ(RunPackTool({"-C", Path("src"), Path("src/all.dat"), "-e", "."}), 0);
  EXPECT_EQ(ListingOf(Path("src/all/a.txt")),
            (std::vector<TListed>{{"a.txt", 2}, {"b/1.txt", 2}, {"b/2.txt", 2}}));
  lstream s(Path("src/all/b/2.txt").c_str());
  EXPECT_EQ(ReadAll(s), TextBytes("two"));
}

TEST_F(PackToolTest, BadCommandLinesWriteNoPack) {
  WriteFile("src/file.txt", TextBytes("x"));
  WriteFile("outside.txt", TextBytes("y"));
  const struct {
    const char* what;
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {"no arguments", {}, 2},
      {"no paths", {"-C", Path("src"), Path("p.dat")}, 2},
      {"only flags", {"-C", Path("src"), Path("p.dat"), "-z"}, 2},
      {"unknown option", {"-C", Path("src"), Path("p.dat"), "-x", "file.txt"}, 2},
      {"missing file", {"-C", Path("src"), Path("p.dat"), "file.txt", "missing.txt"}, 1},
      {"file outside the folder", {"-C", Path("src"), Path("p.dat"), "../outside.txt"}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunPackTool(c.args), c.code) << c.what;
    EXPECT_FALSE(std::filesystem::exists(Path("p.dat"))) << c.what;
  }
}

}  // namespace
}  // namespace packtest
