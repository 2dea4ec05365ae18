/*
 * Tests the jukebox against music files written into a working folder. Each file holds
 * recognisable sample values, so the samples pulled from the sound output show which sound plays
 * and from which point. TestSounds is handed to every box. It loads each sound from disk, records
 * every path asked for and counts the shared loads. The tests can then check how often a file was
 * loaded and whether the box gave its shared jingles back. Tracks are checked for loading when
 * played, looping, restarting, unloading on stop and being kept; jingles are checked for playing
 * in turn.
 */
#include "Src/jukebox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Src/resourcer.h"
#include "Src/sound_fixture.h"
#include "Src/vsound.h"
#include "common/temp_folder.h"

namespace {

using namespace wavetest;

// Sounds from Data/Sound8 as the resource manager hands them out: private
// ones belong to the caller, shared ones are loaded once and counted.
class TestSounds : public TJukeSoundSource {
 public:
  // Only shared sounds are deleted here; each private sound goes to the caller that asked for it.
  ~TestSounds() override {
    for (auto& [name, shared] : sharedSounds) delete shared.sound;
  }

  TVSound* LoadSound(const char* name, bool inSoundFolder, bool shared) override {
    // Names in the sound folder become full paths through TResourcer::SoundPath, which is why the
    // tests compare against paths such as "Data\\Sound8\\music\\loop2.wav".
    const std::string path = inSoundFolder ? TResourcer::SoundPath(name) : name;
    loads.push_back(path);
    // The first request for a shared path loads it; later requests return the same TVSound and
    // raise its count, so two requests give one sound with count 2.
    if (shared) {
      Shared& entry = sharedSounds[path];
      if (!entry.sound) {
        entry.sound = new TVSound;
        entry.sound->Load(path.c_str());
      }
      ++entry.count;
      return entry.sound;
    }
    // A private request loads a new TVSound every time, so playing a track again adds a second
    // entry to loads.
    auto* sound = new TVSound;
    sound->Load(path.c_str());
    return sound;
  }

  // Lowers the count of the shared entry holding this pointer and reports true; a private sound is
  // not found and gives false. A count reaching zero deletes nothing, since only the destructor
  // frees shared sounds.
  bool Unref(const void* sound) override {
    for (auto& [name, shared] : sharedSounds)
      if (shared.sound == sound) {
        --shared.count;
        return true;
      }
    return false;
  }

  // operator[] inserts an empty entry for an unknown path, so a path never loaded reads as 0.
  int CountOf(const std::string& path) { return sharedSounds[path].count; }

  struct Shared {
    TVSound* sound = nullptr;
    int count = 0;
  };
  std::vector<std::string> loads;
  std::map<std::string, Shared> sharedSounds;
};

class JukeBoxTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    std::filesystem::create_directories(folder / "Data/Sound8/music");
    // Each file holds one value, so what plays can be told by its samples;
    // the tracks are ramps up from it, so their start can be told too.
    WriteTrack("loop1.wav", 1000);
    WriteTrack("loop2.wav", 2000);
    WriteTrack("loop4.wav", 4000);
    // The tests read these jingles as 20 and 30. LoadMusic is expected to find exactly two
    // jingles.
    WriteWholeFile(folder / "Data/Sound8/music/victory2.wav", AsString(FlatWave(4, 20)));
    WriteWholeFile(folder / "Data/Sound8/music/victory3.wav", AsString(FlatWave(4, 30)));
  }

  // Three samples: loop2 gives 2000, 2001, 2002, and looping starts again at 2000.
  void WriteTrack(const std::string& name, std::int16_t base) {
    WriteWholeFile(folder / ("Data/Sound8/music/" + name),
                   AsString(Wave({}, Samples16({base, std::int16_t(base + 1), std::int16_t(base + 2)}))));
  }

  WorkingFolder folder;
  TestSounds sounds;
};

TEST_F(JukeBoxTest, LoadMusicListsTheGamesTracksAndJingles) {
  TJukeBox box(sounds);
  EXPECT_EQ(box.currentTrack, -1);
  EXPECT_EQ(box.currentJingle, -1);
  box.LoadMusic();
  ASSERT_EQ(box.tracks.GetCount(), 3u);
  EXPECT_STREQ(box.tracks[0]->path.GetText(), "music\\loop1.wav");
  EXPECT_STREQ(box.tracks[1]->path.GetText(), "music\\loop2.wav");
  EXPECT_STREQ(box.tracks[2]->path.GetText(), "music\\loop4.wav");
  for (TJukeTrack* track : box.tracks) {
    EXPECT_EQ(track->mode, 0);
    EXPECT_EQ(track->sound, nullptr) << "tracks load when they play";
  }
  ASSERT_EQ(box.jingles.GetCount(), 2u);
  EXPECT_EQ(sounds.loads, (std::vector<std::string>{"Data\\Sound8\\music\\victory2.wav",
                                                    "Data\\Sound8\\music\\victory3.wav"}));
  EXPECT_EQ(sounds.CountOf("Data\\Sound8\\music\\victory2.wav"), 1);
}

TEST_F(JukeBoxTest, ATrackPlaysLoopedAndPlayingItAgainReloadsItFromTheStart) {
  TJukeBox box(sounds);
  box.LoadMusic();
  // Clearing the record leaves only the loads made by PlayTrack.
  sounds.loads.clear();
  box.PlayTrack(1);
  EXPECT_EQ(box.currentTrack, 1);
  EXPECT_EQ(PullLeft(5), (Samples{2000, 2001, 2002, 2000, 2001})) << "looped";
  TVSound* first = box.tracks[1]->sound;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->looping);

  box.PlayTrack(1);
  // Two identical entries: the replay loaded a new private sound rather than rewinding the old
  // one.
  EXPECT_EQ(sounds.loads, (std::vector<std::string>(2, "Data\\Sound8\\music\\loop2.wav")));
  EXPECT_EQ(PullLeft(2), (Samples{2000, 2001})) << "from the beginning, and only once";
  EXPECT_EQ(PlayingCount(), 1u);
}

TEST_F(JukeBoxTest, AnotherTrackStopsAndUnloadsTheCurrentOne) {
  TJukeBox box(sounds);
  box.LoadMusic();
  box.PlayTrack(0);
  box.PlayTrack(2);
  EXPECT_EQ(box.tracks[0]->sound, nullptr);
  EXPECT_NE(box.tracks[2]->sound, nullptr);
  EXPECT_EQ(PullLeft(3), (Samples{4000, 4001, 4002}));
  box.StopTrack();
  EXPECT_EQ(box.tracks[2]->sound, nullptr) << "mode 0 unloads";
  EXPECT_EQ(box.currentTrack, 2) << "the index stays";
  // Once the track is stopped, the output reads as zeros.
  EXPECT_EQ(PullLeft(2), Samples(2, 0));
}

TEST_F(JukeBoxTest, AnIndexOutOfRangeChangesNothing) {
  TJukeBox box(sounds);
  box.LoadMusic();
  box.PlayTrack(0);
  sounds.loads.clear();
  // Indices past either end load nothing and leave track 0 playing.
  EXPECT_EQ(box.PlayTrack(3), 3);
  EXPECT_EQ(box.PlayTrack(-1), 3);
  EXPECT_EQ(box.currentTrack, 0);
  EXPECT_TRUE(sounds.loads.empty());
  EXPECT_TRUE(box.tracks[0]->sound->IsPlaying());
}

TEST_F(JukeBoxTest, StopTrackBeforeAnyTrackDoesNothing) {
  TJukeBox box(sounds);
  box.LoadMusic();
  box.StopTrack();
  EXPECT_EQ(box.currentTrack, -1);
  // A box without LoadMusic has no tracks or jingles, yet all three calls are harmless, and
  // currentJingle still moves to 0.
  TJukeBox empty(sounds);
  empty.StopTrack();
  EXPECT_EQ(empty.PlayTrack(0), 0);
  EXPECT_EQ(empty.PlayNextJingle(), 0);
  EXPECT_EQ(empty.currentJingle, 0);
}

TEST_F(JukeBoxTest, JinglesPlayInTurn) {
  TJukeBox box(sounds);
  box.LoadMusic();
  EXPECT_EQ(box.PlayNextJingle(), 1);
  EXPECT_EQ(box.currentJingle, 0);
  EXPECT_EQ(PullLeft(1), Samples{20});
  box.PlayNextJingle();
  EXPECT_EQ(box.currentJingle, 1);
  // Each jingle is loaded from its own file, so 30 here means victory3, not victory2 replayed.
  EXPECT_EQ(PullLeft(1), Samples{30}) << "the first jingle was stopped";
  box.PlayNextJingle();
  EXPECT_EQ(box.currentJingle, 0);
  EXPECT_EQ(PullLeft(1), Samples{20});
  box.StopJingle();
  EXPECT_EQ(PullLeft(1), Samples{0});
}

TEST_F(JukeBoxTest, AKeptTrackReplaysWithoutLoading) {
  TJukeBox box(sounds);
  // Mode 1 keeps the sound loaded after StopTrack, so replaying reuses it and loads stays at one.
  box.AddTrack("music\\loop4.wav", 1);
  box.PlayTrack(0);
  TVSound* kept = box.tracks[0]->sound;
  box.StopTrack();
  EXPECT_EQ(box.tracks[0]->sound, kept);
  EXPECT_FALSE(kept->IsPlaying());
  box.PlayTrack(0);
  EXPECT_EQ(box.tracks[0]->sound, kept);
  EXPECT_EQ(sounds.loads.size(), 1u);
  EXPECT_EQ(PullLeft(1), Samples{4000}) << "stopping rewound it";
}

TEST_F(JukeBoxTest, DeletingGivesTheJinglesBackAndSilencesTheTrack) {
  auto box = std::make_unique<TJukeBox>(sounds);
  box->LoadMusic();
  box->PlayTrack(1);
  box->PlayNextJingle();
  box.reset();
  // Both jingles' counts are back to zero, yet victory2 keeps sounding because stopping it is left
  // to the manager.
  EXPECT_EQ(sounds.CountOf("Data\\Sound8\\music\\victory2.wav"), 0);
  EXPECT_EQ(sounds.CountOf("Data\\Sound8\\music\\victory3.wav"), 0);
  EXPECT_EQ(PullLeft(1), Samples{20}) << "the shared jingle is the manager's to stop";
}

TEST_F(JukeBoxTest, WithoutSoundNothingPlays) {
  // With SoundQuality at 0, sounds still load, since the track's sound is not null, but nothing
  // plays and no output device is opened.
  SoundQuality = 0;
  TJukeBox box(sounds);
  box.LoadMusic();
  EXPECT_EQ(box.PlayTrack(1), 1);
  box.PlayNextJingle();
  EXPECT_FALSE(box.tracks[1]->sound->IsPlaying());
  EXPECT_EQ(SoundDevice.output, nullptr);
}

}  // namespace
