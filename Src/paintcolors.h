#pragma once
// The paint colours new cars and job cars are painted in, read once at
// start-up from the first pixels of "GfxCmn\PaintColors.tga".

#include "engine/vector.h"

constexpr int PaintColorCount = 27;

// Components 0..1; zero until LoadPaintColors has run.
extern TVector3 PaintColorTable[PaintColorCount];

// Fills the table; a picture that cannot be read, or that holds fewer than
// 27 pixels, is fatal ("Error loading PaintColors.").
void LoadPaintColors();

// Entry trunc(RandomFloat(26.01)) of the table: the colour of a car that is
// given none.
const TVector3& RandomPaintColor();
