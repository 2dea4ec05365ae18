/*
 * The sign-in screen's name entry. Load lays the dialog out once. OpenForName opens it, installs
 * the platform key callback with this dialog as context, and resets the name and key flags. OnKey
 * edits the name, and on Enter calls Accept, which hands the trimmed name without its cursor to
 * the sign-in screen's CreateMechanic and closes. CloseForName removes the callback on every call,
 * but closes only an open dialog. The OK and Cancel buttons reach this dialog through the global
 * sign-in screen.
 */
#include "Src/SignIn/newmechanicdialog.h"

#include "Src/SignIn/signin.h"
#include "Src/SignIn/signinmessagebox.h"
#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/pastefuncs.h"
#include "Src/screens.h"
#include "engine/vector.h"
#include "platform/keyboard.h"
#include "platform/scancodes.h"

namespace {

constexpr char Cursor = '-';
constexpr int ReleaseBit = 0x80;

// The field's sunken edge around the name.
constexpr int FieldEdge = 2;
const TVector3 FieldShadow(0.16f, 0.17f, 0.19f);
const TVector3 FieldLight(0.78f, 0.8f, 0.84f);

void KeyThunk(void* context, int scanCode, int character) {
  static_cast<TNewMechanicDialog*>(context)->OnKey(scanCode, character);
}

void OnOk(TButton*) { SignIn->nameDialog.Accept(); }
void OnCancel(TButton*) { SignIn->nameDialog.CloseForName(); }

}  // namespace

TNewMechanicDialog::TNewMechanicDialog() : okButton(OnOk), cancelButton(OnCancel) {
  ownButtons.Add(&okButton);
  ownButtons.Add(&cancelButton);
}

TNewMechanicDialog::~TNewMechanicDialog() {
  // The callback was installed with this pointer, so it is removed before the dialog goes.
  plat::RemoveKeyCallback(KeyThunk, this);
  GiveBackResources();
}

void TNewMechanicDialog::Load(TSignIn* owner) {
  screen = owner;
  title = "Create New Mechanic";
  text = "Enter your name...";
  titleFont = SignInFont;
  textFont = SignInFont;
  blocksKeys = true;
  LayOutSignInDialog(*this);
  okButton.Load("Overlays\\SignIn\\OkUP.tga", "Overlays\\SignIn\\OkDN.tga", "Overlays\\SignIn\\OkUP.tga");
  cancelButton.Load("Overlays\\SignIn\\CancelUP.tga", "Overlays\\SignIn\\CancelDN.tga",
                    "Overlays\\SignIn\\CancelUP.tga");
  PlaceButtons(&okButton, &cancelButton);
  const int left = rect.left;
  const int top = rect.top;
  nameArea.rect = TRect(left + 37, top + 116, left + 201, top + 134);
  SetButtons();
}

void TNewMechanicDialog::OpenForName() {
  Open();
  isOpen = true;
  plat::InstallKeyCallback(KeyThunk, this);
  name = Cursor;
  // Cleared so that a key released while the dialog was closed does not stay held.
  for (bool& held : keyHeld) held = false;
  DrawField();
  DrawName();
}

void TNewMechanicDialog::DrawField() {
  const TRect& r = nameArea.rect;
  // The edge is two pixels outside the name area: shadow on the top and left, light on the bottom
  // and right, which makes the field look sunken.
  const TRect outer(r.left - FieldEdge, r.top - FieldEdge, r.right + FieldEdge, r.bottom + FieldEdge);
  const struct {
    TRect strip;
    const TVector3& colour;
  } edges[] = {{TRect(outer.left, outer.top, outer.right, r.top), FieldShadow},
               {TRect(outer.left, r.top, r.left, outer.bottom), FieldShadow},
               {TRect(r.left, r.bottom, outer.right, outer.bottom), FieldLight},
               {TRect(r.right, r.top, outer.right, r.bottom), FieldLight}};
  TMousePointer& pointer = EventDispatcher.pointer;
  pointer.Hide();
  for (const auto& edge : edges) {
    // Both buffers get the edge, so it survives the next flip.
    FillScreenRect(kFrontBuffer, edge.strip, edge.colour);
    FillScreenRect(kBackBuffer, edge.strip, edge.colour);
  }
  pointer.Show();
}

void TNewMechanicDialog::CloseForName() {
  // Removed before the open check, so a second Cancel or Escape still lets go of the callback.
  plat::RemoveKeyCallback(KeyThunk, this);
  if (!isOpen) return;
  isOpen = false;
  Close();
}

void TNewMechanicDialog::Accept() {
  // A length of 1 is the cursor alone.
  if (name.GetLength() <= 1) return;
  // Example: "  Bob-" loses its cursor and is trimmed to "Bob".
  TString typed = name.Left(name.GetLength() - 1);
  typed.Trim();
  screen->CreateMechanic(typed);
  CloseForName();
  // The screen is refreshed so the new profile's row shows.
  SendRefresh(screen);
}

bool TNewMechanicDialog::IsNameCharacter(int character) {
  if (character == ' ') return true;
  if (character <= ' ' || character >= 0x7F || !SignInFont) return false;
  // Space is accepted; control characters, 0x7F and above, and any character the font has no glyph
  // for are refused, as is everything when there is no font.
  return SignInFont->GetGlyph(static_cast<unsigned char>(character)) != nullptr;
}

void TNewMechanicDialog::OnKey(int scanCode, int character) {
  // Flags by scan code: a key's release matches its press whatever
  // character either of them gives.
  bool& held = keyHeld[(scanCode & ~ReleaseBit) % kKeyFlags];
  if (scanCode & ReleaseBit) {
    held = false;
    return;
  }
  // Auto-repeat is ignored: a held key types once until it is released.
  if (held) return;
  held = true;
  switch (scanCode) {
    case plat::ScanEscape:
      CloseForName();
      return;
    case plat::ScanEnter:
      Accept();
      // When Enter meets a name too short to accept, the dialog stays open and the name is
      // redrawn.
      if (!isOpen) return;
      break;
    case plat::ScanBackspace: {
      const int length = name.GetLength();
      // The last character goes along with the cursor, which is then put back: "Ab-" becomes "A-",
      // and "-" stays "-".
      name.Truncate(length >= 2 ? length - 2 : 0);
      name += Cursor;
      break;
    }
    default:
      // The check runs before a character is added, so a name ends at 17 characters plus the
      // cursor.
      if (IsNameCharacter(character) && name.GetLength() < kMaxNameLength) {
        name.Truncate(name.GetLength() - 1);
        name += static_cast<char>(character);
        name += Cursor;
      }
      break;
  }
  DrawName();
}

void TNewMechanicDialog::DrawName() {
  TMousePointer& pointer = EventDispatcher.pointer;
  pointer.Hide();
  // The area is the whole inside of the field, and the longest name fits it
  // on one line: putting its ground back clears every letter drawn before.
  nameArea.SetTextDefault(SignInFont, name, kAlignLeft, kAlignMiddle);
  pointer.Show();
}
