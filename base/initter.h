#pragma once
// Init-once guard with which a subsystem records that it has been started.
// Guards are static objects; the constructor is constexpr so that they are
// in their cleared state before any dynamic initialiser can look at them.

class TInitter {
 public:
  constexpr explicit TInitter(const char* name) : initialised(0), name(name) {}

  void Set() { initialised = 1; }
  void Clear() { initialised = 0; }
  // Ends the program through FatalLog with "<name> must be initialized"
  // unless the guard is set.
  void Check() const;

  int initialised;
  const char* name;  // not copied
};
