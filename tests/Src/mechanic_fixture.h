/*
 * Test base for mechanic tests: a TMechanic subclass keeps each message it would show as a title
 * and text pair, and a fixture on top of the car-model fixture seeds randomness and registers
 * decal types 4 and 9 before each test, then removes every decal type after it.
 */
#pragma once
// A mechanic whose messages are kept instead of shown, in a working folder
// with the two game models and two decal types.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "Src/Decals/globdecal.h"
#include "Src/auto.h"
#include "Src/carmodel_fixture.h"
#include "Src/mechanic.h"
#include "Src/partsbank.h"
#include "Src/skills.h"
#include "platform/random.h"

class TTestMechanic : public TMechanic {
 public:
  using TMechanic::TMechanic;
  // Default name and zero values, for mechanics whose fields are then read by Load.
  TTestMechanic() : TMechanic("Mechanic", 0, 0.0f, 0) {}

  void ShowMessage(const TString& title, const TString& text) override {
    messages.emplace_back(title.GetText(), text.GetText());
  }

  std::vector<std::pair<std::string, std::string>> messages;
};

class MechanicTest : public CarModelTest {
 protected:
  void SetUp() override {
    CarModelTest::SetUp();
    // A fixed seed keeps random choices, such as generated parts, the same from run to run.
    plat::SeedRandom(11);
    AddDecalType(4, "Flames", 25.5f, 5);
    AddDecalType(9, "Stripes", 10.0f, 3);
  }
  void TearDown() override {
    // Frees every registered decal type, including any a test added with AddDecalType, before the
    // parent tears down.
    DeleteAllDecalData();
    CarModelTest::TearDown();
  }

  static TDecalData* AddDecalType(int id, const char* name, float cost, int copies) {
    auto* type = new TDecalData;
    type->id = id;
    type->name = name;
    type->cost = cost;
    type->copiesPerPurchase = copies;
    AllDecalData.Add(type);
    return type;
  }

  static std::string MechanicFile(int id) { return "Data/Mechanics/" + std::to_string(id) + ".mek"; }
};
