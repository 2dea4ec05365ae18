/*
 * Tests plat::MailSend and its helpers against a script written as xdg-email. The script appends
 * every argument it receives to a record file and then ends as each test asks. MailSend starts the
 * program when it is constructed, Result is polled until it holds a value, and StopWaiting gives
 * up waiting for the outcome. Attachments are copied into a per-send folder under TMPDIR, which
 * the fixture points inside its own folder so that copy folders can be counted. Address checking,
 * attachment-name cleaning and finding the mail program through xdg-mime on PATH are tested
 * directly.
 */
#include "platform/sendmail.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_folder.h"
#include "platform/mailfolder.h"

namespace {

using namespace std::chrono_literals;

// Waits for `done` however long it takes; a stand-in that never gets there
// fails the test after a while.
bool WaitFor(const std::function<bool()>& done) {
  // Polls every 5 ms until a 120 s deadline. The deadline only stops a hang; a normal run ends
  // long before it.
  for (const auto end = std::chrono::steady_clock::now() + 120s; !done();) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

int ResultOf(plat::MailSend& send) {
  // Each poll stores Result into result, so the last value seen is returned. After a timeout the
  // EXPECT has already recorded the failure and -1 comes back.
  std::optional<int> result;
  EXPECT_TRUE(WaitFor([&] { return (result = send.Result()).has_value(); }))
      << "the mail program did not end";
  return result.value_or(-1);
}

int SendMail(const std::string& program, const plat::MailMessage& message) {
  plat::MailSend send(program, message);
  return ResultOf(send);
}

// A stand-in xdg-email that writes its arguments, each ended by a zero byte,
// and ends with the code asked for.
class SendMailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    // A marker value records that TMPDIR was unset, so TearDown unsets it again instead of setting
    // it to an empty string.
    savedTmp = old ? old : "\x01";
    std::filesystem::create_directories(tmp);
    // With TMPDIR inside dir, each send's copy folder appears directly under tmp, where FoldersIn
    // can count it.
    setenv("TMPDIR", tmp.c_str(), 1);
    // Every test starts with a mailer that records its arguments and exits 0. Tests that need
    // another ending call Mailer again.
    Mailer("exit 0\n");
  }
  void TearDown() override {
    if (savedTmp == "\x01")
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", savedTmp.c_str(), 1);
  }
  // A stand-in script's ending that waits for Release first (or for the
  // test's folder to go: none is left behind).
  std::string WhenReleased(const std::string& then) const {
    // The loop checks every 10 ms, and the asked-for ending runs only after the release file
    // exists.
    return "while [ -d '" + dir.Path() + "' ] && [ ! -e '" + release + "' ]; do sleep 0.01; done\n" + then +
           "\n";
  }
  void Release() const { WriteWholeFile(release, ""); }
  void Mailer(const std::string& then) {
    // Appending with >> lets several sends within one test add to one record. printf '%s\0' ends
    // each argument with a zero byte, so line feeds inside a body come through intact.
    WriteScript(program, "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '" + record + "'; done\n" + then);
  }
  std::vector<std::string> Arguments() const {
    std::vector<std::string> args;
    const std::string data = ReadWholeFile(record);
    // Splits the record at each zero byte: for example, "--utf8\0--subject\0" yields two entries.
    for (size_t start = 0; start < data.size();) {
      const size_t end = data.find('\0', start);
      args.push_back(data.substr(start, end - start));
      start = end + 1;
    }
    return args;
  }
  int FoldersIn(const std::string& folder) const {
    int n = 0;
    // Only subfolders are counted, because each send makes one folder under tmp for its copies.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_directory();
    return n;
  }
  // A message with one attachment.
  plat::MailMessage WithAttachment() {
    WriteWholeFile(dir / "shot1.jpg", "JPEG bytes");
    plat::MailMessage message;
    message.recipients = {"a@b.cd"};
    // An empty second field keeps the file's own name for the copy, which is why the copy is still
    // called shot1.jpg.
    message.attachments = {{dir / "shot1.jpg", ""}};
    return message;
  }

  TempFolder dir;
  // These paths are built from dir, so dir must stay declared before them: members are initialised
  // in declaration order.
  std::string program = dir / "xdg-email";
  std::string record = dir / "args";
  std::string release = dir / "release";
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
  ASSERT_EQ(SendMail(program, message), plat::kMailSuccess);

  const std::vector<std::string> args = Arguments();
  // The eight arguments in order: --utf8, --subject and its text, --body and its text, --attach
  // and the path of the copy, and the recipient last.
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
  // The copy is not the original file: it sits in a fresh folder directly under TMPDIR.
  EXPECT_EQ(copy.parent_path().parent_path(), tmp);
  EXPECT_EQ(ReadWholeFile(copy), "JPEG bytes");
  struct stat st;
  ASSERT_EQ(stat(copy.parent_path().c_str(), &st), 0);
  // With mode 0700, only the owner can list or enter the copy folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SendMailTest, AttachmentsAreCopiedUnderSafeNames) {
  // The folder name is full of shell characters, but only the file's own name shapes the copy's
  // name. That name begins with a dash and holds query-like text.
  const std::string hostile = dir / "Shots_Bob & Co;$(rm -rf ~)";
  std::filesystem::create_directories(hostile);
  WriteWholeFile(hostile + "/-car?to=x@y.z&attach=.jpg", "one");
  WriteWholeFile(dir / "b.jpg", "two");
  WriteWholeFile(dir / "c.jpg", "three");
  plat::MailMessage message;
  message.attachments = {{hostile + "/-car?to=x@y.z&attach=.jpg", ""},
                         {dir / "b.jpg", "Entry picture.jpg"},
                         {dir / "c.jpg", "Entry picture.jpg"}};
  ASSERT_EQ(SendMail(program, message), plat::kMailSuccess);
  const std::vector<std::string> args = Arguments();
  ASSERT_EQ(args.size(), 11u);
  // The leading dash is dropped and '?', '=', '@' and '&' each become '_', while dots are kept.
  EXPECT_EQ(std::filesystem::path(args[6]).filename(), "car_to_x_y.z_attach_.jpg");
  EXPECT_EQ(std::filesystem::path(args[8]).filename(), "Entry_picture.jpg");
  // Two attachments asking for the same name get separate copies: the second one is prefixed with
  // "2_", and spaces become '_'.
  EXPECT_EQ(std::filesystem::path(args[10]).filename(), "2_Entry_picture.jpg");
  EXPECT_EQ(ReadWholeFile(args[6]), "one");
  EXPECT_EQ(ReadWholeFile(args[8]), "two");
  EXPECT_EQ(ReadWholeFile(args[10]), "three");
}

TEST(SafeAttachmentName, KeepsOnlyPlainCharacters) {
  // Leading dashes and dots are stripped, and every other byte outside the kept set becomes one
  // '_': é is two bytes, so it gives two underscores. A name left empty becomes "attachment", as
  // "-.-" shows.
  const std::pair<const char*, const char*> cases[] = {
      {"shot1.jpg", "shot1.jpg"}, {"My Car (red).jpg", "My_Car__red_.jpg"},
      {"--help", "help"},         {"..hidden", "hidden"},
      {"-.-", "attachment"},      {"", "attachment"},
      {"a;b|c`d$e", "a_b_c_d_e"}, {"caf\xc3\xa9.jpg", "caf__.jpg"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(plat::SafeAttachmentName(name), safe) << name;
  // A 300-character name is cut to 100 characters.
  EXPECT_EQ(plat::SafeAttachmentName(std::string(300, 'x')).size(), 100u);
}

TEST_F(SendMailTest, AMissingOrUnreadableAttachmentIsNotSent) {
  plat::MailMessage message;
  message.recipients = {"a@b.cd"};
  message.attachments = {{dir / "missing.jpg", ""}};
  // A missing file and a folder given as the attachment fail with different codes.
  EXPECT_EQ(SendMail(program, message), plat::kMailAttachmentNotFound);
  message.attachments = {{dir.Path(), ""}};
  EXPECT_EQ(SendMail(program, message), plat::kMailAttachmentOpenFailure);
  // Neither failure starts the mail program or leaves a copy folder behind.
  EXPECT_FALSE(std::filesystem::exists(record));
  EXPECT_EQ(FoldersIn(tmp), 0);
}

TEST(StrictMailAddress, AcceptsOnlyPlainAddresses) {
  // Both parts need characters between their dots and may not start or end with a dot or hyphen,
  // and the domain needs at least one dot. Spaces, a second '@', commas, query text, a scheme and
  // a trailing line feed are all refused.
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
  // The local part may have at most 64 characters: 64 passes and 65 fails.
  EXPECT_FALSE(plat::IsStrictMailAddress(std::string(65, 'a') + "@b.cd"));
  EXPECT_TRUE(plat::IsStrictMailAddress(std::string(64, 'a') + "@b.cd"));
}

TEST_F(SendMailTest, AnAddressThatIsNotPlainIsRefusedBeforeAnythingRuns) {
  plat::MailMessage message;
  // One bad recipient refuses the whole message, even though the other address is valid.
  message.recipients = {"ok@example.com", "--help"};
  EXPECT_EQ(SendMail(program, message), plat::kMailInvalidRecipients);
  // No record file exists, so the address check happened before any program was started.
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.then);
    // Each ends only once the first look for its verdict has found none.
    Mailer(WhenReleased(c.then));
    // Copies kept by earlier successful cases stay, so each case counts against the number it
    // started with.
    const int before = FoldersIn(tmp);
    plat::MailSend send(program, WithAttachment());
    // The script is still held, so the first Result is empty, yet the copy folder already exists.
    EXPECT_EQ(send.Result(), std::nullopt);
    EXPECT_EQ(FoldersIn(tmp), before + 1);
    Release();
    // Exit codes 0, 2 and 5 map to their own results; any other exit code, and death by a signal,
    // give kMailFailure.
    EXPECT_EQ(ResultOf(send), c.result);
    // The copies of a failed send are removed at once; those of one handed
    // over stay for the mail program.
    EXPECT_EQ(FoldersIn(tmp), before + (c.result == plat::kMailSuccess ? 1 : 0));
    // Removing the release file makes the next case's script wait again.
    std::filesystem::remove(release);
  }
}

TEST_F(SendMailTest, AMailProgramNobodyWaitsForAnyMoreHasTheMessage) {
  const std::string ended = dir / "ended";
  Mailer(WhenReleased(": > '" + ended + "'; exit 4"));
  // An empty message: it has no recipients and no attachments.
  plat::MailSend send(program, {});
  // StopWaiting reports success while the program is still waiting to be released.
  EXPECT_EQ(send.StopWaiting(), plat::kMailSuccess);
  // Its later failure changes nothing.
  Release();
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(ended); }));
  // The program has ended with exit 4, yet Result still gives kMailSuccess.
  EXPECT_EQ(send.Result(), plat::kMailSuccess);
}

TEST_F(SendMailTest, TheCopiesGoWhenTheMailProgramNobodyWaitsForEnds) {
  Mailer(WhenReleased("exit 0"));
  plat::MailSend send(program, WithAttachment());
  ASSERT_EQ(send.StopWaiting(), plat::kMailSuccess);
  // The script records its arguments before it starts waiting, so eight recorded arguments mean it
  // is running and the copy path is known.
  ASSERT_TRUE(WaitFor([&] { return Arguments().size() == 8; }));
  const std::string copy = Arguments()[6];
  EXPECT_EQ(ReadWholeFile(copy), "JPEG bytes");
  // Its watcher holds the folder while the mail program may read it.
  plat::RemoveStaleMailFolders();
  EXPECT_TRUE(std::filesystem::exists(copy));
  Release();
  // Once the released program ends, its copy folder is removed.
  EXPECT_TRUE(WaitFor([&] { return FoldersIn(tmp) == 0; }));
}

TEST_F(SendMailTest, CopiesHandedOverStayHeldUntilThisProgramEnds) {
  // A send that was waited for to success keeps its copy folder locked by this process.
  ASSERT_EQ(SendMail(program, WithAttachment()), plat::kMailSuccess);
  const std::string copy = Arguments()[6];
  const std::string folder = std::filesystem::path(copy).parent_path();
  plat::RemoveStaleMailFolders();
  EXPECT_TRUE(std::filesystem::exists(copy));
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // A second exclusive non-blocking flock fails even within the same process, because it goes
  // through a different open file description.
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
  close(fd);
}

TEST_F(SendMailTest, NoMailProgramFails) {
  // An empty name, a bare name and a path to nothing each give kMailFailure.
  EXPECT_EQ(SendMail("", {}), plat::kMailFailure);
  EXPECT_EQ(SendMail("xdg-email", {}), plat::kMailFailure);
  EXPECT_EQ(SendMail(dir / "none", {}), plat::kMailFailure);
}

TEST_F(SendMailTest, TheMailProgramIsTheHelperOnThePathWithAMailProgramBehindIt) {
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  // PATH is only dir, which holds the xdg-email script, so whatever xdg-mime is in dir decides the
  // handler.
  setenv("PATH", dir.Path().c_str(), 1);
  // Only the first line of output counts, with trailing blanks and \r trimmed. A non-zero exit,
  // empty output or no xdg-mime at all gives no handler, and with no handler FindMailProgram
  // returns empty even though xdg-email is present.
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
    // *c.handler is non-zero exactly when the expected handler is not empty.
    EXPECT_EQ(plat::FindMailProgram(), *c.handler ? program : "");
  }
  // tmp holds no xdg-email, so with PATH set to it nothing is found.
  setenv("PATH", tmp.c_str(), 1);
  EXPECT_EQ(plat::FindMailProgram(), "");
  setenv("PATH", saved.c_str(), 1);
}

}  // namespace
