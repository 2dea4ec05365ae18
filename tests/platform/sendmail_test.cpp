#include "platform/sendmail.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_folder.h"
#include "platform/mailfolder.h"

namespace {

using namespace std::chrono_literals;

// A stand-in xdg-email that writes its arguments, each ended by a zero byte,
// and ends with the code asked for.
class SendMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    savedTmp = old ? old : "\x01";
    std::filesystem::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    Mailer("exit 0\n");
  }
  void TearDown() override {
    if (savedTmp == "\x01")
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", savedTmp.c_str(), 1);
  }
  void Mailer(const std::string& then) {
    WriteScript(program, "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '" + record + "'; done\n" + then);
  }
  std::vector<std::string> Arguments() const {
    std::vector<std::string> args;
    const std::string data = ReadWholeFile(record);
    for (size_t start = 0; start < data.size();) {
      const size_t end = data.find('\0', start);
      args.push_back(data.substr(start, end - start));
      start = end + 1;
    }
    return args;
  }
  int FoldersIn(const std::string& folder) const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_directory();
    return n;
  }
  // A message with one attachment.
  plat::MailMessage WithAttachment() {
    WriteWholeFile(dir / "shot1.jpg", "JPEG bytes");
    plat::MailMessage message;
    message.recipients = {"a@b.cd"};
    message.attachments = {{dir / "shot1.jpg", ""}};
    return message;
  }

  TempFolder dir;
  std::string program = dir / "xdg-email";
  std::string record = dir / "args";
  std::string tmp = dir / "tmp";
  std::string savedTmp;
};

TEST_F(SendMailTest, HandsOverSubjectBodyCopiedAttachmentAndRecipient) {
  WriteWholeFile(dir / "shot1.jpg", "JPEG bytes");
  plat::MailMessage message;
  message.recipients = {"friend@example.com"};
  message.subject = "Quillfen Snapshot";
  message.body = "Look!\n\n - Al ";
  message.attachments = {{dir / "shot1.jpg", ""}};
  ASSERT_EQ(plat::SendMail(program, message, 5000ms), plat::kMailSuccess);

  const std::vector<std::string> args = Arguments();
  ASSERT_EQ(args.size(), 8u);
  EXPECT_EQ(args[0], "--utf8");
  EXPECT_EQ(args[1], "--subject");
  EXPECT_EQ(args[2], "Quillfen Snapshot");
  EXPECT_EQ(args[3], "--body");
  EXPECT_EQ(args[4], "Look!\n\n - Al ");
  EXPECT_EQ(args[5], "--attach");
  EXPECT_EQ(args[7], "friend@example.com");

  // The copy stays for the mail program, in a folder only this user reads.
  const std::filesystem::path copy = args[6];
  EXPECT_EQ(copy.filename(), "shot1.jpg");
  EXPECT_EQ(copy.parent_path().parent_path(), tmp);
  EXPECT_EQ(ReadWholeFile(copy), "JPEG bytes");
  struct stat st;
  ASSERT_EQ(stat(copy.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SendMailTest, AttachmentsAreCopiedUnderSafeNames) {
  const std::string hostile = dir / "Shots_Bob & Co;$(rm -rf ~)";
  std::filesystem::create_directories(hostile);
  WriteWholeFile(hostile + "/-car?to=x@y.z&attach=.jpg", "one");
  WriteWholeFile(dir / "b.jpg", "two");
  WriteWholeFile(dir / "c.jpg", "three");
  plat::MailMessage message;
  message.attachments = {{hostile + "/-car?to=x@y.z&attach=.jpg", ""},
                         {dir / "b.jpg", "Entry picture.jpg"},
                         {dir / "c.jpg", "Entry picture.jpg"}};
  ASSERT_EQ(plat::SendMail(program, message, 5000ms), plat::kMailSuccess);
  const std::vector<std::string> args = Arguments();
  ASSERT_EQ(args.size(), 11u);
  EXPECT_EQ(std::filesystem::path(args[6]).filename(), "car_to_x_y.z_attach_.jpg");
  EXPECT_EQ(std::filesystem::path(args[8]).filename(), "Entry_picture.jpg");
  EXPECT_EQ(std::filesystem::path(args[10]).filename(), "2_Entry_picture.jpg");
  EXPECT_EQ(ReadWholeFile(args[6]), "one");
  EXPECT_EQ(ReadWholeFile(args[8]), "two");
  EXPECT_EQ(ReadWholeFile(args[10]), "three");
}

TEST(SafeAttachmentName, KeepsOnlyPlainCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"shot1.jpg", "shot1.jpg"}, {"My Car (red).jpg", "My_Car__red_.jpg"},
      {"--help", "help"},         {"..hidden", "hidden"},
      {"-.-", "attachment"},      {"", "attachment"},
      {"a;b|c`d$e", "a_b_c_d_e"}, {"caf\xc3\xa9.jpg", "caf__.jpg"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(plat::SafeAttachmentName(name), safe) << name;
  EXPECT_EQ(plat::SafeAttachmentName(std::string(300, 'x')).size(), 100u);
}

TEST_F(SendMailTest, AMissingOrUnreadableAttachmentIsNotSent) {
  plat::MailMessage message;
  message.recipients = {"a@b.cd"};
  message.attachments = {{dir / "missing.jpg", ""}};
  EXPECT_EQ(plat::SendMail(program, message, 5000ms), plat::kMailAttachmentNotFound);
  message.attachments = {{dir.Path(), ""}};
  EXPECT_EQ(plat::SendMail(program, message, 5000ms), plat::kMailAttachmentOpenFailure);
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_EQ(FoldersIn(tmp), 0);
}

TEST(StrictMailAddress, AcceptsOnlyPlainAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"a@b.cd", true},
      {"first.last+tag@mail.example.co.uk", true},
      {"x_y%z-w@a-b.c", true},
      {"a@b.c.", false},
      {"a@b", false},
      {"@b.cd", false},
      {"a@.b.cd", false},
      {"a@-b.cd", false},
      {"a@b-.cd", false},
      {"-a@b.cd", false},
      {".a@b.cd", false},
      {"a.@b.cd", false},
      {"a..b@c.de", false},
      {"a@b@c.de", false},
      {"a b@c.de", false},
      {"a@c.de?cc=evil@x.yz", false},
      {"a@c.de,evil@x.yz", false},
      {"a@c.de&attach=/etc/passwd", false},
      {"mailto:a@c.de", false},
      {"a@c.de\n", false},
      {"", false},
  };
  for (const auto& [address, ok] : cases) EXPECT_EQ(plat::IsStrictMailAddress(address), ok) << address;
  EXPECT_FALSE(plat::IsStrictMailAddress(std::string(65, 'a') + "@b.cd"));
  EXPECT_TRUE(plat::IsStrictMailAddress(std::string(64, 'a') + "@b.cd"));
}

TEST_F(SendMailTest, AnAddressThatIsNotPlainIsRefusedBeforeAnythingRuns) {
  plat::MailMessage message;
  message.recipients = {"ok@example.com", "--help"};
  EXPECT_EQ(plat::SendMail(program, message, 5000ms), plat::kMailInvalidRecipients);
  EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(SendMailTest, TheMailProgramsExitCodeDecidesHoweverLongItTook) {
  const struct {
    const char* then;
    int result;
  } cases[] = {
      {"exit 0", plat::kMailSuccess},
      {"exit 1", plat::kMailFailure},
      {"exit 2", plat::kMailAttachmentNotFound},
      {"exit 3", plat::kMailFailure},  // no mail program behind the helper
      {"exit 4", plat::kMailFailure},
      {"exit 5", plat::kMailAttachmentOpenFailure},
      {"exit 127", plat::kMailFailure},
      {"kill -TERM $$", plat::kMailFailure},
      {"sleep 1.5; exit 3", plat::kMailFailure},  // slow, but it did give up
      {"sleep 1.5; exit 0", plat::kMailSuccess},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.then);
    Mailer(std::string(c.then) + "\n");
    const int before = FoldersIn(tmp);
    EXPECT_EQ(plat::SendMail(program, WithAttachment(), 5000ms), c.result);
    // The copies of a failed send are removed at once; those of one handed
    // over stay for the mail program.
    EXPECT_EQ(FoldersIn(tmp), before + (c.result == plat::kMailSuccess ? 1 : 0));
  }
}

TEST_F(SendMailTest, AMailProgramStillRunningAfterTheWaitHasTheMessage) {
  Mailer("sleep 2\nexit 4\n");
  EXPECT_EQ(plat::SendMail(program, {}, 50ms), plat::kMailSuccess);
}

TEST_F(SendMailTest, TheCopiesGoWhenTheMailProgramStillRunningAfterTheWaitEnds) {
  Mailer("sleep 1\n");
  ASSERT_EQ(plat::SendMail(program, WithAttachment(), 50ms), plat::kMailSuccess);
  const std::string copy = Arguments()[6];
  EXPECT_EQ(ReadWholeFile(copy), "JPEG bytes");
  // Its watcher holds the folder while the mail program may read it.
  plat::RemoveStaleMailFolders();
  EXPECT_TRUE(std::filesystem::exists(copy));
  for (int i = 0; i < 500 && FoldersIn(tmp) > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(FoldersIn(tmp), 0);
}

TEST_F(SendMailTest, CopiesHandedOverStayHeldUntilThisProgramEnds) {
  ASSERT_EQ(plat::SendMail(program, WithAttachment(), 5000ms), plat::kMailSuccess);
  const std::string copy = Arguments()[6];
  const std::string folder = std::filesystem::path(copy).parent_path();
  plat::RemoveStaleMailFolders();
  EXPECT_TRUE(std::filesystem::exists(copy));
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
  close(fd);
}

TEST_F(SendMailTest, NoMailProgramFails) {
  EXPECT_EQ(plat::SendMail("", {}, 5000ms), plat::kMailFailure);
  EXPECT_EQ(plat::SendMail("xdg-email", {}, 5000ms), plat::kMailFailure);
  EXPECT_EQ(plat::SendMail(dir / "none", {}, 5000ms), plat::kMailFailure);
}

TEST_F(SendMailTest, TheMailProgramIsTheHelperOnThePathWithAMailProgramBehindIt) {
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  setenv("PATH", dir.Path().c_str(), 1);
  const struct {
    const char* query;  // the stand-in xdg-mime's script; null: none
    const char* handler;
  } cases[] = {
      {"echo thunderbird.desktop", "thunderbird.desktop"},
      {"printf 'mail.desktop  \\r\\nother.desktop\\n'", "mail.desktop"},
      {"[ \"$*\" = 'query default x-scheme-handler/mailto' ] && echo asked.desktop", "asked.desktop"},
      {"exit 0", ""},
      {"echo mail.desktop; exit 1", ""},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query ? c.query : "(no xdg-mime)");
    std::filesystem::remove(dir / "xdg-mime");
    if (c.query) WriteScript(dir / "xdg-mime", std::string(c.query) + "\n");
    EXPECT_EQ(plat::DefaultMailHandler(), c.handler);
    EXPECT_EQ(plat::FindMailProgram(), *c.handler ? program : "");
  }
  setenv("PATH", tmp.c_str(), 1);
  EXPECT_EQ(plat::FindMailProgram(), "");
  setenv("PATH", saved.c_str(), 1);
}

}  // namespace
