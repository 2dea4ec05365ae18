#pragma once
// What a mechanic's profile names that the game cannot load: the car models
// of its cars and the part types of the parts on them and in its parts
// banks. Loading such a profile would end the game, so it is looked over
// before anything of it is built.

#include "base/tstring.h"

class TTagReader;

// Reads the MECHANIC record at the reader (its header just read), walking it
// as loading does (Src/mechwalk.h), and looks up every car model and part
// type that loading would bind, loading the models on the way.
// Gives what is missing, each once in the order met ("car model 7", "the
// Mustang", "part 9999 of the Mustang"), joined by ", "; empty when
// everything is there. The reader is left where it was.
TString FindMissingContent(TTagReader& reader);
// What the player is told about a profile holding the missing content: the
// list, and the car files that cannot be read, if any.
TString MissingContentMessage(const TString& missing);
