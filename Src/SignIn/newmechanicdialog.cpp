#include "Src/SignIn/newmechanicdialog.h"

#include "Src/SignIn/signin.h"
#include "Src/SignIn/signinmessagebox.h"
#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/screens.h"
#include "platform/keyboard.h"
#include "platform/scancodes.h"

namespace {

constexpr char Cursor = '-';
constexpr int ReleaseBit = 0x80;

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
  for (bool& held : keyHeld) held = false;
  DrawName();
}

void TNewMechanicDialog::CloseForName() {
  plat::RemoveKeyCallback(KeyThunk, this);
  if (!isOpen) return;
  isOpen = false;
  Close();
}

void TNewMechanicDialog::Accept() {
  if (name.GetLength() <= 1) return;
  TString typed = name.Left(name.GetLength() - 1);
  typed.Trim();
  screen->CreateMechanic(typed);
  CloseForName();
  SendRefresh(screen);
}

bool TNewMechanicDialog::IsNameCharacter(int character) {
  if (character == ' ') return true;
  if (character <= ' ' || character >= 0x7F || !SignInFont) return false;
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
  if (held) return;
  held = true;
  switch (scanCode) {
    case plat::ScanEscape:
      CloseForName();
      return;
    case plat::ScanEnter:
      Accept();
      if (!isOpen) return;
      break;
    case plat::ScanBackspace: {
      const int length = name.GetLength();
      name.Truncate(length >= 2 ? length - 2 : 0);
      name += Cursor;
      break;
    }
    default:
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
  nameArea.SetTextDefault(SignInFont, name, kAlignLeft, kAlignMiddle);
  pointer.Show();
}
