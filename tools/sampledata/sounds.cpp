/*
 * Synthesises every sound the game names and writes each as an 8-bit WAVE file. A static table
 * pairs each sound's path inside the sound folder with its loop flag and a maker function.
 * MakeSounds walks that table in order: it calls the maker, normalises the result with 0.9,
 * converts it to 8-bit PCM, encodes it at kSoundRate and writes the file.
 */
#include "tools/sampledata/sounds.h"

#include <cstdio>

#include "tools/sampledata/soundmakers.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/wavewriter.h"

namespace sampledata {

const std::vector<SoundSpec>& SoundSpecs() {
  // A function-local static, built on the first call and then shared. Makers that take arguments
  // are wrapped in captureless lambdas, which convert to the plain `make` function pointer. Two
  // calls to one maker can then give two files, as Klunk(70, 1.0) and Klunk(95, 0.7) do.
  static const std::vector<SoundSpec> plans = {
      {"button\\button10.wav", false, ButtonPress},
      {"button\\button2.wav", false, AttachStart},
      {"button\\button3.wav", false, SelectorClick},
      {"dialog\\dialog8.wav", false, DialogOpen},
      {"dialog\\dialog9.wav", false, DialogClose},
      {"lock\\lock10.wav", false, LockClick},
      {"klunk\\klunk13.wav", false, [] { return Klunk(70.0f, 1.0f); }},
      {"klunk\\klunk14.wav", false, [] { return Klunk(95.0f, 0.7f); }},
      {"misc\\condition1.wav", false, ConditionPress},
      {"misc\\condition2.wav", false, ConditionRelease},
      {"catalog\\catalog13.wav", false, CatalogOpen},
      {"catalog\\catalog19.wav", false, PageTurn},
      {"catalog\\catalog9.wav", false, TabPress},
      {"rattle\\rattle1.wav", false, [] { return PartsRattle(11, 5); }},
      {"rattle\\rattle12.wav", false, [] { return PartsRattle(12, 12); }},
      {"misc\\zipper5.wav", false, Zipper},
      {"Job\\bepbeep.wav", false, JobOffer},
      {"Job\\com.wav", false, JobUpdate},
      {"ratchet\\ratchet23.wav", false, [] { return Ratchet(true); }},
      {"ratchet\\ratchet24.wav", false, [] { return Ratchet(false); }},
      {"air\\air7.wav", false, AirPuff},
      {"air\\spray.wav", true, SprayLoop},
      {"misc\\bead1.wav", false, [] { return Bead(3150.0f); }},
      {"misc\\bead2.wav", false, [] { return Bead(2650.0f); }},
      {"misc\\magnet3.wav", false, Magnet},
      {"misc\\zoom1.wav", false, Zoom},
      {"misc\\repair.wav", false, Repair},
      {"misc\\toilet2.wav", false, Flush},
      {"misc\\cashreg.wav", false, CashRegister},
      {"misc\\footstep1.wav", false, Footstep},
      {"misc\\carstart.wav", false, EngineCatches},
      {"engine\\false1.wav", false, EngineFalseStart},
      {"engine\\false2.wav", false, NoStarter},
      {"ambient\\cardepart.wav", false, CarDeparts},
      {"misc\\gamego.wav", false, GameGo},
      {"auction\\bid1.wav", false, [] { return AuctionBid(0); }},
      {"auction\\bid4.wav", false, [] { return AuctionBid(1); }},
      {"auction\\bid6.wav", false, [] { return AuctionBid(2); }},
      {"auction\\bid7.wav", false, [] { return AuctionBid(3); }},
      {"auction\\bid8.wav", false, [] { return AuctionBid(4); }},
      {"auction\\bid9.wav", false, [] { return AuctionBid(5); }},
      {"auction\\bida.wav", false, [] { return AuctionBid(6); }},
      {"auction\\bidd.wav", false, [] { return AuctionBid(7); }},
      {"auction\\bide.wav", false, [] { return AuctionBid(8); }},
      {"misc\\chatter.wav", true, CrowdChatter},
      {"ambient\\crow1.wav", false, [] { return Crow(2); }},
      {"ambient\\crow2.wav", false, [] { return Crow(3); }},
      {"ambient\\field1.wav", true, FieldLoop},
      {"music\\loop1.wav", true, [] { return MusicLoop(0); }},
      {"music\\loop2.wav", true, [] { return MusicLoop(1); }},
      {"music\\loop4.wav", true, [] { return MusicLoop(2); }},
      {"music\\victory2.wav", false, [] { return Victory(0); }},
      {"music\\victory3.wav", false, [] { return Victory(1); }},
  };
  return plans;
}

bool MakeSounds(const std::string& dataFolder) {
  // Entries are written in table order. The first failed write ends the run, so files for later
  // entries are not made, while files already written stay.
  for (const SoundSpec& plan : SoundSpecs()) {
    Samples samples = plan.make();
    // Makers return samples at no set level, so the level is set here, before the 8-bit
    // conversion.
    Normalise(samples, 0.9f);
    std::string path = dataFolder + "/Sound8/" + plan.name;
    // Every backslash in the whole path becomes '/'. For example, "air\\spray.wav" becomes
    // dataFolder + "/Sound8/air/spray.wav".
    for (char& c : path)
      if (c == '\\') c = '/';
    if (!WriteWholeFile(path, EncodeWave8(kSoundRate, ToPcm8(samples)))) {
      std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
      return false;
    }
  }
  // Reached only when every entry's file was written.
  return true;
}

}  // namespace sampledata
