#pragma once
// One row of the sign-in screen: a saved mechanic's name, skill, working
// time, car count and cash, read from its profile file without loading the
// cars, banks or decals.

#include "base/tstring.h"

struct TMechanicSummary {
  // Reads the profile at the path; a missing number counts as 0. False when
  // the file cannot be read as a profile or its cash is not a number.
  bool Load(const TString& path);

  // What the last Load gave.
  bool readable = false;
  TString name;
  int id = 0;
  TString skillName;
  // "%02i:%02i:%02i"
  TString workTime;
  TString carCount;
  // "%6.2f"
  TString cash;
  TString path;
  // The numbers behind the texts, for a row too narrow for a text.
  int seconds = 0;
  int cars = 0;
  float dollars = 0.0f;
};
