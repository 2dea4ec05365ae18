// Money and cars of the mechanic.

#include "Src/auto.h"
#include "Src/blitfont.h"
#include "Src/mechanic.h"
#include "Src/vsound.h"

bool TMechanic::CanAfford(int dollars) const { return cash >= float(dollars); }

bool TMechanic::Spend(int dollars, bool playSound) {
  if (!CanAfford(dollars)) {
    ShowNoCashMessage();
    return false;
  }
  cash -= float(dollars);
  AddRepairCost(dollars);
  DrawCash();
  if (playSound) PlaySound(cashRegisterSound);
  return true;
}

void TMechanic::AddRepairCost(int dollars) {
  if (currentCar && !currentCar->finished) currentCar->repairCost += float(dollars);
}

void TMechanic::DrawCash() {
  // Without the game's fonts there is no screen to draw on.
  if (!CashFont) return;
  TString text;
  text.Format("$%4.2f", double(cash));
  cashArea.SetNumberDefault(CashFont, text, double(cash), "$", "", kAlignRight, kAlignMiddle);
}

void TMechanic::DrawName() {
  if (!StandardFont) return;
  // A name longer than the field ends in an ellipsis.
  StandardFont->DrawText(name, TRect(335, 15, 454, 33), kAlignCentre, kAlignMiddle, kGlyphKeyed, kDrawBoth);
}

void TMechanic::BuyCar(TAuto* car, int price) {
  currentCar = car;
  cash -= float(price);
  cars.Add(car);
  SelectPartsBank(car);
  NumberNewCar(car);
  car->purchaseCost = float(price);
  PlaySound(cashRegisterSound);
}

void TMechanic::SellCurrentCar(int price) {
  if (!currentCar) return;
  // The auction holds the car from now on.
  for (TAuto*& car : cars) {
    if (car == currentCar) car = nullptr;
  }
  currentCar = nullptr;
  cash += float(price);
  PlaySound(cashRegisterSound);
}
