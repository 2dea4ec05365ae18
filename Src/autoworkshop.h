#pragma once
// What cars need of the workshop screen. The workshop registers itself here
// for as long as it exists; without it, cars show every region and nobody
// holds their parts.

class TAutoWorkshop {
 public:
  // The car region the workshop shows, 0..3.
  virtual int GetCurrentRegion() const = 0;
  // The air ratchet lets go of the parts it holds, before a car is deleted.
  virtual void ForgetRatchetParts() = 0;

 protected:
  ~TAutoWorkshop() = default;
};

extern TAutoWorkshop* AutoWorkshop;
