#pragma once
// The makers of the sounds, by family; each returns its samples, not yet
// normalised.

#include "tools/sampledata/synth.h"

namespace sampledata {

// Buttons, dialogs, selector and catalog clicks.
Samples ButtonPress();
Samples AttachStart();
Samples SelectorClick();
Samples DialogOpen();
Samples DialogClose();
Samples LockClick();
Samples Klunk(float hz, float weight);
Samples ConditionPress();
Samples ConditionRelease();
Samples CatalogOpen();
Samples PageTurn();
Samples TabPress();
Samples PartsRattle(unsigned seed, int clinks);
Samples Zipper();
Samples JobOffer();
Samples JobUpdate();

// Workshop tools.
Samples Ratchet(bool fastening);
Samples AirPuff();
Samples SprayLoop();
Samples Bead(float hz);
Samples Magnet();
Samples Zoom();
Samples Repair();
Samples Flush();
Samples CashRegister();
Samples Footstep();

// Engines and cars.
Samples EngineCatches();
Samples EngineFalseStart();
Samples NoStarter();
Samples CarDeparts();
Samples GameGo();

// Voices and the outdoors.
Samples AuctionBid(int call);
Samples CrowdChatter();
Samples Crow(int caws);
Samples FieldLoop();

// Music.
Samples MusicLoop(int track);
Samples Victory(int jingle);

}  // namespace sampledata
