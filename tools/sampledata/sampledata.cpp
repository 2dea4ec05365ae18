/*
 * Builds the whole sample data set by calling each generator in turn. Each generator writes its
 * own files below the data folder, and most also draw text with the fonts in the font folder.
 * Nothing is shared between them here; they run in one fixed order, and the first failure ends the
 * run.
 */
#include "tools/sampledata/sampledata.h"

#include "tools/sampledata/auctionart.h"
#include "tools/sampledata/blitfonts.h"
#include "tools/sampledata/carlotart.h"
#include "tools/sampledata/cars.h"
#include "tools/sampledata/catalogart.h"
#include "tools/sampledata/creditsart.h"
#include "tools/sampledata/decals.h"
#include "tools/sampledata/dialogart.h"
#include "tools/sampledata/fixedfonts.h"
#include "tools/sampledata/jobdialogart.h"
#include "tools/sampledata/jobs.h"
#include "tools/sampledata/junkyardart.h"
#include "tools/sampledata/palettefiles.h"
#include "tools/sampledata/pointers.h"
#include "tools/sampledata/roomscene.h"
#include "tools/sampledata/signinart.h"
#include "tools/sampledata/snapshots.h"
#include "tools/sampledata/sounds.h"
#include "tools/sampledata/splashart.h"
#include "tools/sampledata/sprayart.h"
#include "tools/sampledata/toolart.h"
#include "tools/sampledata/workshopart.h"

namespace sampledata {

// The && chain short-circuits: once a generator returns false, none after it runs. Nothing here
// removes the files already written. The result is true only when every generator in the chain
// succeeded.
bool MakeSampleData(const std::string& dataFolder, const std::string& fontFolder) {
  return MakePaletteFiles(dataFolder) && MakeBlitFonts(dataFolder, fontFolder) &&
         MakeFixedFonts(dataFolder, fontFolder) && MakePointers(dataFolder) &&
         MakeDialogArt(dataFolder, fontFolder) &&
         MakeSignInArt(dataFolder, fontFolder) &&
         MakeCreditsArt(dataFolder, fontFolder) &&
         MakeSounds(dataFolder) &&
         MakeSplashArt(dataFolder, fontFolder) &&
         MakeWorkShopArt(dataFolder, fontFolder) &&
         MakeToolArt(dataFolder) &&
         MakeCatalogArt(dataFolder, fontFolder) &&
         MakeSprayArt(dataFolder, fontFolder) &&
         MakeCarLotArt(dataFolder, fontFolder) && MakeRoomScene(dataFolder) &&
         MakeJunkYardArt(dataFolder, fontFolder) && MakeAuctionArt(dataFolder, fontFolder) &&
         MakeCars(dataFolder, fontFolder) && MakeJobs(dataFolder, fontFolder) &&
         MakeJobDialogArt(dataFolder, fontFolder) &&
         MakeDecals(dataFolder, fontFolder) && MakeSnapshots(dataFolder);
}

}  // namespace sampledata
