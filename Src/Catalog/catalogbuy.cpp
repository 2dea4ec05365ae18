/*
 * Buys from the catalog. BuyPart asks with the part type's top price, charges it and adds a part
 * in perfect condition to the bin of the bank for the car's model, switching banks first when
 * needed. BuyDecals asks with the price of a pack of decals and leaves the charge to the
 * mechanic's BuyDecal.
 */
#include "Src/Catalog/catalog.h"
#include "Src/Decals/decaldata.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/mechanic.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/partsbank.h"

void TCatalog::BuyPart(TPartButton* button) {
  TPartData* type = button ? button->partData : nullptr;
  TMechanic* mechanic = CurrentMechanic;
  TAuto* car = mechanic ? mechanic->currentCar : nullptr;
  // A missing button, type or car returns without a question.
  if (!type || !car) return;
  TString price;
  // "%4.2f": a price of 120 shows as "120.00".
  price.Format("%4.2f", double(type->costMax));
  const TString text =
      TString("This ") + type->name + " will cost you $" + price + ". Do you want to buy it?";
  if (!mechanic->messageBox.Ask("Buy Part", text, kMessageBoxOk, kMessageBoxCancel)) return;
  // A cancel or a failed Spend stops before any part is made. The charge drops the fraction: 19.99
  // is charged as 19.
  if (!mechanic->Spend(int(type->costMax), true)) return;
  // The part belongs in the bin of the car's own model, whatever bank was
  // chosen last.
  if (!mechanic->currentPartsBank || mechanic->currentPartsBank->modelNumber != car->model->modelNumber)
    mechanic->SelectPartsBank(car);
  TPtrArray<TPart>& bin = mechanic->currentPartsBank->binParts;
  // Set at the current count, so the new part goes on the bin's end.
  bin.SetAt(new TPart(car->model->modelNumber, type->id, kConditionPerfect), bin.GetCount());
}

void TCatalog::BuyDecals(TDecalButton* button) {
  TDecalData* type = button ? button->decalData : nullptr;
  TMechanic* mechanic = CurrentMechanic;
  if (!type || !mechanic) return;
  TString copies;
  copies.Format("%i", type->copiesPerPurchase);
  TString cost;
  cost.Format("%4.2f", double(type->cost));
  const TString text = copies + " \"" + type->name + "\" decals cost $" + cost + ". Do you want to buy them?";
  if (mechanic->messageBox.Ask("Buy Decal", text, kMessageBoxOk, kMessageBoxCancel)) mechanic->BuyDecal(type);
}
