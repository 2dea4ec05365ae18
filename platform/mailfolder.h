#pragma once
// The private folders that hold copies of mailed attachments for the mail
// program. Each is locked (flock) by whoever may still need it: the program
// that made it, or the watcher of a mail program still running. A folder
// nobody holds is left over from an earlier run and can go.

#include <string>
#include <vector>

namespace plat {

struct MailFolder {
  std::string path;  // empty when none could be made
  int lock = -1;     // the open, locked folder
};

// A new folder below $TMPDIR (else /tmp) that only this user can read,
// already locked.
MailFolder MakeMailFolder();

// Removes the folder with the files in it, and lets go of its lock.
void RemoveMailFolder(MailFolder& folder);

// Lets go of the folder but keeps it, locked, until this program ends: the
// mail program may read its files at any time until then.
void KeepMailFolder(MailFolder& folder);

// Lets go of this program's hold on the folder, which another process (the
// watcher of the mail program) holds from now on.
void LeaveMailFolder(MailFolder& folder);

// Removes every mail folder of this user that nobody holds.
void RemoveStaleMailFolders();

}  // namespace plat
