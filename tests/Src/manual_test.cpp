// The player's manual, Help/index.htm, says what the game does: checked
// against the game's own tables and messages where they exist, and against
// the statements a player tried and found to differ from the game.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Src/mechanic.h"
#include "Src/skills.h"

namespace {

// The manual as a player reads it: tags dropped, the few entities it uses
// turned into their characters, white space collapsed.
std::string ManualText() {
  // If the file does not open, the text comes out empty, so every phrase a test expects the manual
  // to say fails.
  std::ifstream file(PELLMOOR_SOURCE_DIR "/Help/index.htm");
  std::stringstream html;
  html << file.rdbuf();
  std::string text;
  bool inTag = false;
  // The '<' test runs before the append and the '>' test after it, so both brackets go with the
  // tag. Newlines and tabs become spaces before the collapse below.
  for (char c : html.str()) {
    if (c == '<') inTag = true;
    if (!inTag) text += (c == '\n' || c == '\t') ? ' ' : c;
    if (c == '>') inTag = false;
  }
  // Entities are replaced only after the tags are gone. Each search starts again from the front
  // until none of that entity is left.
  const std::pair<const char*, const char*> entities[] = {
      {"&ldquo;", "\""}, {"&rdquo;", "\""}, {"&amp;", "&"}, {"&mdash;", "-"}, {"&times;", "x"}};
  for (const auto& [entity, character] : entities)
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity))
      text.replace(at, std::string(entity).size(), character);
  // A space is dropped when the kept text already ends in one, so "a \n\t b" becomes "a b".
  std::string collapsed;
  for (char c : text)
    if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += c;
  return collapsed;
}

// A plain substring search over the collapsed text, so a phrase can span what were separate lines
// or tags in the HTML.
bool Says(const std::string& text, const std::string& phrase) { return text.find(phrase) != std::string::npos; }

class TListeningMechanic : public TMechanic {
 public:
  TListeningMechanic() : TMechanic("Reader", 1, 5000.0f, 4) {}
  // Keeps each message as "title: text" instead of showing it, so a test can read what the
  // mechanic would have said.
  void ShowMessage(const TString& title, const TString& text) override {
    messages.push_back(std::string(title.GetText()) + ": " + text.GetText());
  }
  std::vector<std::string> messages;
};

TEST(Manual, NamesTheSkillLevelsInOrderAndTheOneANewMechanicStartsAt) {
  const std::string text = ManualText();
  std::string order;
  // Every name is followed by ", ", including the last one.
  for (const TSkillLevel& level : SkillLevels) order += std::string(level.name.GetText()) + ", ";
  // "Learning, Novice, Handy, Expert and Vantrel"
  order.replace(order.rfind(", ", order.size() - 3), 2, " and ");
  order.resize(order.size() - 2);
  EXPECT_TRUE(Says(text, order)) << order;
  // The last table entry is the highest level.
  const std::string top = SkillLevels[SkillLevelCount - 1].name.GetText();
  EXPECT_TRUE(Says(text, "Every new mechanic starts at " + top + ", the highest")) << top;
  EXPECT_TRUE(Says(text, "the level does not change"));
  EXPECT_FALSE(Says(text, "You move up by"));
}

// The first job's congratulation names the mechanic's trade; the manual
// says what the word means.
TEST(Manual, ExplainsTheTradeTheFirstJobsCongratulationNames) {
  TListeningMechanic mechanic;
  mechanic.MarkJobCompleted(0);
  ASSERT_FALSE(mechanic.messages.empty());
  const std::string& congratulation = mechanic.messages.front();
  // The last "as a " is taken, so the trade is whatever follows it; the full stop is dropped
  // below. "...your first job as a Hobwright." gives "Hobwright".
  const std::size_t as = congratulation.rfind("as a ");
  ASSERT_NE(as, std::string::npos) << congratulation;
  std::string trade = congratulation.substr(as + 5);
  if (!trade.empty() && trade.back() == '.') trade.pop_back();
  EXPECT_TRUE(Says(ManualText(), "\"as a " + trade + "\": that is the game's name for a mechanic of your trade"))
      << trade;
}

TEST(Manual, DescribesTheWorkshopAsThePlayerFindsIt) {
  const std::string text = ManualText();
  const struct {
    const char* phrase;
    bool said;
    const char* why;
  } statements[] = {
      {"are not shown", false, "unusable buttons are greyed, not hidden"},
      {"greyed out", true, "unusable buttons are greyed"},
      {"can come off (green)", false, "the car view shows no such square"},
      {"A BUILT badge shows in its top-right corner", true, "the assembly overlay"},
      {"green when every part is perfect", true, "the badge's colours"},
      {"(Cancel or Restart)", false, "the hint offers OK and one of them"},
      {"OK takes you back to work", true, "the hint's first button"},
      {"it is Restart", true, "the hint while jobs come by themselves"},
      {"it is Cancel", true, "the hint for a job asked for"},
      {"Starting the engine needs a working sound device", true, "the engine refuses without one"},
      {"Chassis & Interior", true, "the third view's name"},
      {"The button of the view you are in glows amber with its green lamp on", true, "the chosen view's look"},
      {"Job hints name the views by these buttons", true, "the sample jobs' tips"},
      {"the line under the title says which", true, "the junkyard's heading"},
  };
  // A statement marked false must be absent, so wording a player found wrong cannot come back
  // unnoticed.
  for (const auto& s : statements) EXPECT_EQ(Says(text, s.phrase), s.said) << s.phrase << ": " << s.why;
}

}  // namespace
