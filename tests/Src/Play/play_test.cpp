// The game played from its start to its end through its own entry, by the
// scripted player of the play probe, in a copy of the build's sample data:
// the screens it passes, the money at each of them, the log and the profile
// it leaves on disk.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Src/mechsummary.h"
#include "Src/startup_fixture.h"
#include "platform/spawn.h"

namespace {

std::vector<std::string> Lines(const char* path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every wanted line, in this order, with any others between them.
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    ASSERT_NE(at, lines.end()) << "missing or out of order: " << line;
  }
}

class GamePlay : public testing::Test {
 protected:
  void SetUp() override {
    CopySampleData();
    TGameFolder::InstallDriver(TARNLIT_PLUGIN_PATH);
  }

  // Plays the probe's play to the end; a play that hangs is stopped after a
  // generous while.
  int Play(const std::vector<std::string>& words) {
    std::vector<std::string> args = {PLAY_PROBE_PATH};
    args.insert(args.end(), words.begin(), words.end());
    const plat::SpawnResult started = plat::SpawnProcess(args[0], args, folder.Path());
    EXPECT_GE(started.pid, 0) << "error " << started.error;
    if (started.pid < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(8);
    for (;;) {
      if (const std::optional<int> code = plat::PollExitCode(started.pid)) return *code;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the play did not end; stopped";
        kill(started.pid, SIGKILL);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  TGameFolder folder;
};

TEST_F(GamePlay, ANewMechanicDoesTheTutorialJobAndLeavesDuringTheNext) {
  EXPECT_EQ(Play({"new", "-Vid", "soft", "-MustBeHere"}), 0);

  // The player's stages with the cash on hand as each began.
  const std::vector<std::string> play = Lines("Play.txt");
  const std::vector<std::string> stages = {
      "sign-in -",
      "created -",
      "workshop $5000.00",
      // The tutorial job: the fee of $240 is the budget. The broken starter
      // comes off with the air ratchet in the engine bay, a new one costs
      // $180 in the catalog and goes on in its place; the job is then done
      // and pays the cash put aside, the fee and what is left of the budget:
      // 5000 + 240 + 60.
      "Job Request $5000.00",
      "tutorial job $240.00",
      "view 1 $240.00",
      "remove starter $240.00",
      "unscrew starter $240.00",
      "catalog $240.00",
      "buy starter $240.00",
      "Buy Part $240.00",
      "back $60.00",
      "fit starter $60.00",
      "tighten starter $60.00",
      "Job Complete! $60.00",
      "Congratulations $5300.00",
      "The Future $5300.00",
      // The next job comes by itself: the cab's two bald front tyres come
      // off and are repaired on the repair square, for $30 and $31, and go
      // back on. Leaving during the job keeps the profile as it was saved
      // when the job began.
      "Job Request $5300.00",
      "tyres job $460.00",
      "view 3 $460.00",
      "remove front left tyre $460.00",
      "unscrew front left tyre $460.00",
      "repair front left tyre $460.00",
      "Repair Part $460.00",
      "repaired front left tyre $430.00",
      "fit front left tyre $430.00",
      "tighten front left tyre $430.00",
      "remove front right tyre $430.00",
      "unscrew front right tyre $430.00",
      "repair front right tyre $430.00",
      "Repair Part $430.00",
      "repaired front right tyre $399.00",
      "fit front right tyre $399.00",
      "tighten front right tyre $399.00",
      "quit $399.00",
      "exit 0",
  };
  EXPECT_EQ(play, stages);

  const std::vector<std::string> log = Lines("Output.log");
  ExpectInOrder(log, {"Setting SignIn Active..", "..SignIn Set Active.", "Entering main loop..",
                      "Saving Mechanic \"Kit\" to Disk: Data\\Mechanics\\0.mek", "Setting WorkShop Active..",
                      "..WorkShop Set Active.", "Setting Catalog Active..", "..Catalog Set Active."});
  ExpectInOrder(log, ShutDownLines());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Gracefully exiting program.");

  TMechanicSummary summary;
  ASSERT_TRUE(summary.Load(TString("Data\\Mechanics\\0.mek")));
  EXPECT_STREQ(summary.name.GetText(), "Kit");
  EXPECT_STREQ(summary.cash.GetText(), "5300.00");
  EXPECT_STREQ(summary.carCount.GetText(), "0");
}

// The developer car start has no jobs: the player buys a car at the auction,
// paints it, looks into the catalog, sells it, walks to the car lot and
// leaves. Its mechanic is never saved.
TEST_F(GamePlay, TheDeveloperCarTradesAtTheAuction) {
  EXPECT_EQ(Play({"trade", "-Vid", "soft", "-MustBeHere", "-CarID", "1"}), 0);

  const std::vector<std::string> play = Lines("Play.txt");
  ASSERT_FALSE(play.empty());
  const auto cashAt = [&](const std::string& stage) {
    for (const std::string& line : play)
      if (line.rfind(stage + " ", 0) == 0) return std::stof(line.substr(stage.size() + 2));
    ADD_FAILURE() << "no stage " << stage;
    return -1.0f;
  };
  const std::vector<std::string> names = {"workshop", "auction", "bidding",  "Winning Bid!", "view 2",
                                          "spray can", "paint",  "catalog",  "back",         "sell",
                                          "Auction Car", "Sold!", "car lot", "back",         "quit"};
  ASSERT_EQ(play.size(), names.size() + 1);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(play[i].rfind(names[i] + " ", 0), 0u) << play[i];
  EXPECT_EQ(play.back(), "exit 0");

  // The winning bid is paid in multiples of $5, the sale brings a price in
  // multiples of $5 back; painting and looking cost nothing.
  const float start = cashAt("workshop");
  const float bought = cashAt("Winning Bid!");
  const float sold = cashAt("Sold!");
  EXPECT_FLOAT_EQ(start, 50000.0f);
  EXPECT_LT(bought, start);
  EXPECT_EQ(static_cast<int>(start - bought) % 5, 0);
  EXPECT_FLOAT_EQ(cashAt("sell"), bought);
  EXPECT_GT(sold, bought);
  EXPECT_EQ(static_cast<int>(sold - bought) % 5, 0);
  EXPECT_FLOAT_EQ(cashAt("quit"), sold);

  const std::vector<std::string> log = Lines("Output.log");
  ExpectInOrder(log, {"Setting WorkShop Active..", "Entering main loop..", "Setting Auction Active..",
                      "..Auction Set Active.", "Setting WorkShop Active..", "Setting Catalog Active..",
                      "Setting WorkShop Active..", "Setting Auction Active..", "Setting WorkShop Active..",
                      "Setting CarLot Active..", "..CarLot Set Active.", "Setting WorkShop Active.."});
  ExpectInOrder(log, ShutDownLines());
  // Alt+F4 outside a job writes the developer mechanic too, with the cash
  // it left with.
  ASSERT_TRUE(std::filesystem::exists("Data/Mechanics/666.mek"));
  TMechanicSummary saved;
  ASSERT_TRUE(saved.Load("Data\\Mechanics\\666.mek"));
  EXPECT_EQ(saved.name, "CarDev");
  EXPECT_FLOAT_EQ(std::stof(saved.cash.GetText()), sold);
}

}  // namespace
