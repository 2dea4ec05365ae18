/*
 * Tests LoadKitImage, which fills a TKitImage from a backslash path of the kind the game passes. A
 * file on disk is found even when the case of its name differs, and an entry of Data.dat is read
 * when no such file exists. Each failure empties the image and records a KitError code. The
 * fixture's temporary folder is the root of every path; pictures are made with the kitwrite
 * helpers and compared back with SameAs.
 */
#include "base/kitload.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/pack_fixture.h"
#include "kit/kit_writers.h"

namespace {

using packtest::Bytes;

// Joins the test folder and a relative path with a backslash, which is how the loader's callers
// write paths.
class KitLoadTest : public packtest::PackTestBase {
 protected:
  // The game's way of writing a path below the test folder.
  std::string GamePath(const std::string& relative) const { return dir.string() + "\\" + relative; }
};

TEST_F(KitLoadTest, LoadsAFileWhoseNameDiffersInCase) {
  const kitwrite::Picture picture = kitwrite::Indexed3x2();
  WriteFile("Data/GfxCmn/Fonts/Standard.TGA", kitwrite::Tga(picture));
  TKitImage image;
  // The file was written as Data/GfxCmn/Fonts/Standard.TGA, so every part of the path asked for
  // differs in case.
  ASSERT_TRUE(LoadKitImage(image, GamePath("data\\gfxcmn\\FONTS\\standard.tga").c_str()));
  EXPECT_TRUE(kitwrite::SameAs(image, picture));
}

TEST_F(KitLoadTest, LoadsAPackEntryWhenTheFileIsNotOnDisk) {
  const kitwrite::Picture picture = kitwrite::Colour(5, 3, plat::kPixelBgr24);
  TPackWriter writer;
  // Enciphered and compressed together, so the loader has to undo both to get the picture back.
  ASSERT_TRUE(writer.Add("GfxDemo/Packed.tga", kitwrite::Tga(picture), PackEnciphered | PackCompressed));
  WritePack("Data.dat", writer);
  TKitImage image;
  // The leading Data folder selects the pack Data.dat, and the rest of the path is the entry name
  // GfxDemo/Packed.tga.
  ASSERT_TRUE(LoadKitImage(image, GamePath("Data\\GfxDemo\\Packed.tga").c_str()));
  EXPECT_TRUE(kitwrite::SameAs(image, picture));
}

TEST_F(KitLoadTest, FailuresLeaveTheImageEmptyWithTheReason) {
  TKitImage image;
  // The image starts valid, so each failure below shows that LoadKitImage clears it rather than
  // keeping the old pixels.
  ASSERT_TRUE(image.Create(2, 2, plat::kPixelBgr24));

  // A file that does not exist is Empty, not BadData.
  EXPECT_FALSE(LoadKitImage(image, GamePath("Data\\missing.tga").c_str()));
  EXPECT_FALSE(image.IsOk());
  EXPECT_EQ(image.ErrorCode(), plat::KitError::Empty);
  EXPECT_EQ(image.Pixels(), nullptr);

  // A folder is there but is no file: it cannot be read, it is not missing.
  WriteFile("Data/Folder.tga/inside", {1});
  EXPECT_FALSE(LoadKitImage(image, GamePath("Data\\Folder.tga").c_str()));
  EXPECT_FALSE(image.IsOk());
  EXPECT_EQ(image.ErrorCode(), plat::KitError::BadData);

  const Bytes whole = kitwrite::Tga(kitwrite::Indexed3x2());
  // The TGA with its last byte dropped is BadData.
  WriteFile("Data/Cut.tga", Bytes(whole.begin(), whole.end() - 1));
  EXPECT_FALSE(LoadKitImage(image, GamePath("Data\\Cut.tga").c_str()));
  EXPECT_EQ(image.ErrorCode(), plat::KitError::BadData);

  // The same valid TGA bytes under an unknown extension give UnknownFormat, so the format is
  // chosen from the name.
  WriteFile("Data/Picture.xyz", whole);
  EXPECT_FALSE(LoadKitImage(image, GamePath("Data\\Picture.xyz").c_str()));
  EXPECT_EQ(image.ErrorCode(), plat::KitError::UnknownFormat);

  // So is a pack entry whose stored bytes do not inflate.
  TPackWriter writer;
  // Built in memory rather than with WritePack, so the entry's stored bytes can be zeroed before
  // the pack reaches the disk.
  ASSERT_TRUE(writer.Add("GfxDemo/Spoilt.tga", whole, PackCompressed));
  Bytes pack;
  ASSERT_TRUE(writer.Build(pack));
  TPackEntry entry;
  // The first directory entry lies right after the banner and 17 header bytes: a zero byte, 8
  // masked signature bytes and 8 mask bytes.
  DecodePackEntry(pack.data() + PackSettings().banner.size() + 17, MakePackXorTable(PackSettings()), entry);
  // Makes sure the entry's data lies inside the pack before it is overwritten.
  ASSERT_LE(std::size_t(entry.dataOffset) + entry.storedSize, pack.size());
  std::fill_n(pack.begin() + long(entry.dataOffset), entry.storedSize, std::uint8_t(0));
  WriteFile("Data.dat", pack);
  EXPECT_FALSE(LoadKitImage(image, GamePath("Data\\GfxDemo\\Spoilt.tga").c_str()));
  EXPECT_EQ(image.ErrorCode(), plat::KitError::BadData);
  // An entry the pack does not hold gives Empty, just as a missing disk file does.
  EXPECT_FALSE(LoadKitImage(image, GamePath("Data\\GfxDemo\\Absent.tga").c_str()));
  EXPECT_EQ(image.ErrorCode(), plat::KitError::Empty);

  EXPECT_FALSE(LoadKitImage(image, ""));
  EXPECT_EQ(image.ErrorCode(), plat::KitError::Empty);
}

}  // namespace
