/*
 * Reads and writes GIF files for the image library. Reading walks the file's blocks: a header
 * checked for "GIF8", an optional global colour table, and extensions whose sub-blocks are skipped
 * after a transparent index is taken from the 0xF9 one. Each image descriptor then makes an 8-bit
 * picture, sets its palette and runs TGifDecoder's LZW decoder, which hands finished lines to a
 * bottom-up line writer. Writing emits a GIF87a with one 256-entry table and one image.
 * TGifEncoder pulls that image's pixels through walk state kept on the image and packs them into
 * sub-blocks with a hash-table LZW. Message boxes appear only when writing.
 */
#include "launcher/imagegif.h"

#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "launcher/messagebox.h"
#include "platform/files.h"

namespace {

// Codes never grow past 12 bits, so the prefix and suffix tables hold 4096 entries each.
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;
// Negative DecodeLzw results; Read treats any of them as failure.
constexpr int kBadCodeSize = -20;
constexpr int kOutOfMemory = -10;
// A string whose prefixes run longer than the table can hold only come
// from a corrupt stream.
constexpr int kBadString = -30;

// Reads one GIF: the file through a 16384-byte buffer, the colour table,
// the line writer with its interlace passes, and the LZW tables.
class TGifDecoder {
 public:
  TGifDecoder(plat::InputFile& file, CImageImpl& image) : File(file), Image(image) {}

  // The next byte, or -1 at the end of the file.
  int GetByte() {
    // Position and Length both start at 0, so the first call fills the buffer. Once a read returns
    // 0, every later call tries the file again and returns -1.
    if (Position == Length) {
      Length = File.Read(Buffer.data(), Buffer.size());
      Position = 0;
      if (Length == 0) return -1;
    }
    return Buffer[Position++];
  }

  // Reads the colour table of 2^bits entries; false when the file ends.
  bool ReadColourTable(int bits) {
    // Callers pass a 3-bit field plus one, so bits is 1..8 and ColourCount is 2..256, which fits
    // Colours. A local table overwrites the global one in place.
    ColourCount = 1 << bits;
    for (int i = 0; i < ColourCount; ++i)
      for (int c = 0; c < 3; ++c) {
        const int value = GetByte();
        if (value < 0) return false;
        Colours[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(value);
      }
    return true;
  }

  int ColourTableSize() const { return ColourCount; }
  const std::array<std::uint8_t, 3>& Colour(int i) const { return Colours[static_cast<std::size_t>(i)]; }

  // The line writer starts at the top line of a picture of that height.
  void StartLines(int height, bool interlaced) {
    Height = height;
    Interlaced = interlaced;
    Row = height - 1;
    Line = 0;
    Step = 8;
    Pass = 0;
  }

  // Result 0 when the data ended, early or not; below 0 for an error.
  int DecodeLzw(int lineLength);

 private:
  // False when the picture is full.
  bool PutLine(const std::uint8_t* bytes, int length);
  int NextCode();

  plat::InputFile& File;
  CImageImpl& Image;
  std::array<std::uint8_t, 16384> Buffer{};
  std::size_t Position = 0;
  std::size_t Length = 0;

  std::array<std::array<std::uint8_t, 3>, 256> Colours{};
  int ColourCount = 0;

  int Height = 0;
  bool Interlaced = false;
  int Row = 0;
  int Line = 0;
  int Step = 8;
  int Pass = 0;

  std::array<std::uint16_t, kTableSize> Prefix{};
  std::array<std::uint8_t, kTableSize> Suffix{};
  std::array<std::uint8_t, kTableSize + 1> Stack{};
  int CodeSize = 0;
  int BitsLeft = 0;
  int BytesLeft = 0;
  std::uint32_t CurrentByte = 0;
  std::array<std::uint8_t, 255> Block{};
  std::size_t BlockAt = 0;
};

int TGifDecoder::NextCode() {
  // The next byte of the data sub-blocks; -1 at the end of the file or at
  // a terminator where more data was due.
  auto next = [this]() -> int {
    if (BytesLeft <= 0) {
      const int length = GetByte();
      if (length <= 0) return -1;
      // The whole sub-block is read into Block before its first byte is returned, so a file cut
      // inside a block fails here rather than part way through a code.
      for (int i = 0; i < length; ++i) {
        const int value = GetByte();
        if (value < 0) return -1;
        Block[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
      }
      BytesLeft = length;
      BlockAt = 0;
    }
    --BytesLeft;
    return Block[BlockAt++];
  };
  if (BitsLeft == 0) {
    const int value = next();
    if (value < 0) return -1;
    CurrentByte = static_cast<std::uint32_t>(value);
    BitsLeft = 8;
  }
  // Codes are packed low bit first. With BitsLeft 3, the top three bits of CurrentByte become the
  // code's low bits. A 9-bit code then takes one more byte shifted left by 3, BitsLeft becomes 11,
  // the mask keeps 9 bits, and 2 bits stay for the next code.
  std::uint32_t code = CurrentByte >> (8 - BitsLeft);
  while (CodeSize > BitsLeft) {
    const int value = next();
    if (value < 0) return -1;
    CurrentByte = static_cast<std::uint32_t>(value);
    code |= CurrentByte << BitsLeft;
    BitsLeft += 8;
  }
  BitsLeft -= CodeSize;
  return static_cast<int>(code & ((1u << CodeSize) - 1));
}

bool TGifDecoder::PutLine(const std::uint8_t* bytes, int length) {
  const int width = Image.Width();
  const int count = length < width ? length : width;
  if (!Interlaced) {
    if (Row < 0) return false;
    std::memcpy(Image.Bits() + static_cast<std::size_t>(Row) * static_cast<std::size_t>(Image.RowBytes()),
                bytes, static_cast<std::size_t>(count));
    --Row;
    return true;
  }
  // Passes that start below the last line are skipped, so a picture of
  // fewer than 8 lines never writes outside itself.
  if (Line >= Height) return false;
  const int row = Height - 1 - Line;
  std::memcpy(Image.Bits() + static_cast<std::size_t>(row) * static_cast<std::size_t>(Image.RowBytes()),
              bytes, static_cast<std::size_t>(count));
  Line += Step;
  while (Line >= Height && Pass < 3) {
    ++Pass;
    Step = Pass == 1 ? 8 : Step / 2;
    Line = Step / 2;
  }
  return true;
}

// With a code size byte of 8: clear is 256, end is 257, the first free entry is 258, and codes
// start at 9 bits with topCode 512. A missing size byte counts as the data's end.
int TGifDecoder::DecodeLzw(int lineLength) {
  const int size = GetByte();
  if (size < 0) return 0;
  if (size < 2 || size > 9) return kBadCodeSize;
  const int clear = 1 << size;
  const int ending = clear + 1;
  const int firstFree = clear + 2;
  CodeSize = size + 1;
  int topCode = 1 << CodeSize;
  int nextFree = firstFree;
  BitsLeft = 0;
  BytesLeft = 0;

  std::unique_ptr<std::uint8_t[]> line(new (std::nothrow)
                                           std::uint8_t[static_cast<std::size_t>(lineLength) + 1]);
  if (!line) return kOutOfMemory;
  int filled = 0;
  bool full = false;
  // Each full line goes to PutLine at once. Once PutLine reports the picture full, `full` stops
  // both the code loop and the stack drain, so data past the last line is ignored.
  auto put = [&](std::uint8_t byte) {
    line[static_cast<std::size_t>(filled++)] = byte;
    if (filled == lineLength) {
      full = !PutLine(line.get(), lineLength);
      filled = 0;
    }
  };

  int oldCode = 0;
  int firstChar = 0;
  int c = 0;
  while (!full && (c = NextCode()) != ending) {
    if (c < 0) return 0;
    // A clear resets the width and the table, and runs of clears are skipped. The code after them
    // is a literal; one beyond the table is taken as 0.
    if (c == clear) {
      CodeSize = size + 1;
      nextFree = firstFree;
      topCode = 1 << CodeSize;
      while ((c = NextCode()) == clear) {
      }
      if (c < 0) return 0;
      if (c == ending) break;
      if (c >= nextFree) c = 0;
      oldCode = firstChar = c;
      put(static_cast<std::uint8_t>(c));
      continue;
    }
    int code = c;
    std::size_t depth = 0;
    // A code not yet in the table stands for the previous string plus that string's first
    // character. That character is pushed first, so it comes out last, and decoding continues from
    // oldCode.
    if (code >= nextFree) {
      Stack[depth++] = static_cast<std::uint8_t>(firstChar);
      code = oldCode;
    }
    // The string is unwound from its last character back to its root literal. Stack therefore
    // holds it reversed, and the drain below reverses it again.
    while (code >= firstFree) {
      if (depth >= static_cast<std::size_t>(kTableSize)) return kBadString;
      Stack[depth++] = Suffix[static_cast<std::size_t>(code)];
      code = Prefix[static_cast<std::size_t>(code)];
    }
    Stack[depth++] = static_cast<std::uint8_t>(code);
    firstChar = code;
    // After literals 65 then 66 with size 8, entry 258 gets Prefix 65 and Suffix 66: the previous
    // string plus this string's root.
    if (nextFree < topCode) {
      Suffix[static_cast<std::size_t>(nextFree)] = static_cast<std::uint8_t>(code);
      Prefix[static_cast<std::size_t>(nextFree)] = static_cast<std::uint16_t>(oldCode);
      ++nextFree;
    }
    oldCode = c;
    // The width grows when the table reaches its limit, to 10 bits once entry 511 exists. At 12
    // bits it stops, and no entries are added until a clear.
    if (nextFree >= topCode && CodeSize < kMaxCodeBits) {
      topCode <<= 1;
      ++CodeSize;
    }
    while (depth > 0 && !full) put(Stack[--depth]);
  }
  // Only the decoded bytes of a short final line are copied.
  if (!full && filled > 0) PutLine(line.get(), filled);
  return 0;
}

void ShowGifMessage(const char* text) { LauncherMessageBox(text, "Quillfen", wxOK, nullptr); }

}  // namespace

// Returns false only when the file will not open, the header is short or lacks the signature,
// Create fails, or the LZW data is corrupt. A file ending inside a colour table, extension or
// descriptor returns true with whatever was decoded.
bool CImageGIF::Read(const std::string& path) {
  plat::InputFile file(TakePath(path));
  if (!file.IsOpen()) return false;
  // The decoder holds over 30 KB of buffers and tables, kept on the heap by make_unique.
  auto decoder = std::make_unique<TGifDecoder>(file, *this);

  std::uint8_t header[13];
  for (auto& byte : header) {
    const int value = decoder->GetByte();
    if (value < 0) return false;
    byte = static_cast<std::uint8_t>(value);
  }
  if (std::memcmp(header, "GIF8", 4) != 0) return false;
  // header[10]'s top bit marks a global table, and its low three bits n give 2^(n+1) entries; 0xF7
  // gives 256.
  if ((header[10] & 0x80) && !decoder->ReadColourTable((header[10] & 7) + 1)) return true;

  // This file's transparent index, given to each picture it makes.
  int transparent = -1;
  for (;;) {
    const int introducer = decoder->GetByte();
    if (introducer == '!') {
      const int label = decoder->GetByte();
      // For the 0xF9 extension the four bytes after its size byte are read at once. The low bit of
      // the first one flags a transparent index, held in the fourth. The loop below skips the
      // remaining sub-blocks up to the zero terminator, for this and every other extension.
      if (label == 0xF9) {
        const int size = decoder->GetByte();
        int control[4];
        int read = 0;
        for (; read < 4; ++read) {
          control[read] = decoder->GetByte();
          if (control[read] < 0) break;
        }
        if (size < 0 || read < 4 || read < size) return true;
        if (control[0] & 1) transparent = control[3];
      }
      for (;;) {
        const int length = decoder->GetByte();
        if (length <= 0) break;
        for (int i = 0; i < length; ++i) decoder->GetByte();
      }
    } else if (introducer == ',') {
      std::uint8_t descriptor[9];
      for (auto& byte : descriptor) {
        const int value = decoder->GetByte();
        if (value < 0) return true;
        byte = static_cast<std::uint8_t>(value);
      }
      // Width and height are little-endian 16-bit fields at offsets 4 and 6; the position at
      // offsets 0 to 3 is not used. Bit 0x80 of flags marks a local table and 0x40 interlacing.
      const int width = descriptor[4] | descriptor[5] << 8;
      const int height = descriptor[6] | descriptor[7] << 8;
      const int flags = descriptor[8];
      if ((flags & 0x80) && !decoder->ReadColourTable((flags & 7) + 1)) return true;
      if (Create(width, height, 8, kColourGrey) == 0) return false;
      Transparent = transparent;

      const int n = decoder->ColourTableSize();
      if (n > 0) {
        std::uint8_t r[256], g[256], b[256];
        // Entries past the table's count are filled with white. With 16 colours and transparent
        // index 3, entries 16..255 are already white, so no entry is forced, and all 256 entries
        // are set rather than 16.
        for (int i = 0; i < 256; ++i) {
          const bool inTable = i < n;
          r[i] = inTable ? decoder->Colour(i)[0] : 255;
          g[i] = inTable ? decoder->Colour(i)[1] : 255;
          b[i] = inTable ? decoder->Colour(i)[2] : 255;
        }
        if (Transparent >= 0) {
          r[Transparent] = g[Transparent] = b[Transparent] = 0;
          // The transparent draw masks with the palette's white, so there
          // must be one; a picture without a transparent index keeps its
          // colours.
          bool white = false;
          for (int i = 0; i < 256; ++i) white = white || (r[i] == 255 && g[i] == 255 && b[i] == 255);
          if (!white) r[255] = g[255] = b[255] = 255;
        }
        SetPalette(Transparent >= 0 ? 256 : n, r, g, b);
      }
      decoder->StartLines(height, (flags & 0x40) != 0);
      // A negative result aborts the read. Otherwise reading continues with the next introducer
      // byte.
      if (decoder->DecodeLzw(width) < 0) return false;
    } else {
      break;
    }
  }
  return true;
}

// Writes a GIF87a through LZW with a hash table, in sub-blocks of at most
// 254 bytes; the pixel walk and bit accumulator belong to the image.
class TGifEncoder {
 public:
  TGifEncoder(CImageGIF& image, plat::OutputFile& file) : Image(image), File(file) {}

  // Failed is sticky: later bytes are still written, but the flag stays set.
  void PutByte(std::uint8_t byte) { Failed = !File.Write(&byte, 1) || Failed; }
  void PutWord(int word) {
    PutByte(static_cast<std::uint8_t>(word & 0xFF));
    PutByte(static_cast<std::uint8_t>((word >> 8) & 0xFF));
  }
  void EncodeLzw(int initialBits);
  bool WriteFailed() const { return Failed; }

 private:
  static constexpr int kHashSize = 5003;
  static constexpr int kMaxMaxCode = 1 << kMaxCodeBits;

  int NextPixel();
  void Output(int code);
  void ClearHash() { Hash.fill(-1); }
  void CharOut(std::uint8_t c) {
    Packet[static_cast<std::size_t>(PacketCount++)] = c;
    // Flushing at 254 bytes keeps each sub-block's length byte at 254 or less.
    if (PacketCount >= 254) FlushPacket();
  }
  void FlushPacket() {
    if (PacketCount == 0) return;
    PutByte(static_cast<std::uint8_t>(PacketCount));
    Failed = !File.Write(Packet.data(), static_cast<std::size_t>(PacketCount)) || Failed;
    PacketCount = 0;
  }
  static int MaxCode(int bits) { return (1 << bits) - 1; }

  CImageGIF& Image;
  plat::OutputFile& File;
  bool Failed = false;
  std::array<std::int32_t, kHashSize> Hash{};
  std::array<std::uint16_t, kHashSize> Codes{};
  int CodeBits = 0;
  int InitialBits = 0;
  int MaxCodeValue = 0;
  int FreeCode = 0;
  bool ClearFlag = false;
  int ClearCode = 0;
  int EndCode = 0;
  std::array<std::uint8_t, 256> Packet{};
  int PacketCount = 0;
};

int TGifEncoder::NextPixel() {
  if (Image.PixelsLeft == 0) return -1;
  --Image.PixelsLeft;
  const int pixel = Image.PixelIndex(Image.CurrentX, Image.EncodeHeight - 1 - Image.CurrentY);
  if (++Image.CurrentX == Image.EncodeWidth) {
    Image.CurrentX = 0;
    ++Image.CurrentY;
  }
  return pixel;
}

// The code is appended above the pending bits, and whole bytes go out low first. Three pending
// bits plus a 9-bit code make 12: one byte goes out and 4 bits wait. Width changes apply only to
// later codes. CodeBits grows once FreeCode passes MaxCodeValue, or drops back to InitialBits
// after a clear.
void TGifEncoder::Output(int code) {
  Image.Accumulator &= (1u << Image.AccumulatedBits) - 1;
  Image.Accumulator |= static_cast<std::uint32_t>(code) << Image.AccumulatedBits;
  Image.AccumulatedBits += CodeBits;
  while (Image.AccumulatedBits >= 8) {
    CharOut(static_cast<std::uint8_t>(Image.Accumulator & 0xFF));
    Image.Accumulator >>= 8;
    Image.AccumulatedBits -= 8;
  }
  if (FreeCode > MaxCodeValue || ClearFlag) {
    if (ClearFlag) {
      CodeBits = InitialBits;
      MaxCodeValue = MaxCode(CodeBits);
      ClearFlag = false;
    } else {
      ++CodeBits;
      // At 12 bits MaxCodeValue becomes 4096, which FreeCode never exceeds, so the width stays at
      // 12.
      MaxCodeValue = CodeBits == kMaxCodeBits ? kMaxMaxCode : MaxCode(CodeBits);
    }
  }
  // The end code also flushes the partial last byte and the pending packet. The byte loop can
  // leave a negative count, hence the reset.
  if (code == EndCode) {
    while (Image.AccumulatedBits > 0) {
      CharOut(static_cast<std::uint8_t>(Image.Accumulator & 0xFF));
      Image.Accumulator >>= 8;
      Image.AccumulatedBits -= 8;
    }
    Image.AccumulatedBits = 0;
    FlushPacket();
  }
}

// initialBits is one more than the written minimum code size. The call passes 9, giving clear 256,
// end 257 and first free code 258.
void TGifEncoder::EncodeLzw(int initialBits) {
  InitialBits = initialBits;
  CodeBits = initialBits;
  MaxCodeValue = MaxCode(CodeBits);
  ClearFlag = false;
  ClearCode = 1 << (initialBits - 1);
  EndCode = ClearCode + 1;
  FreeCode = ClearCode + 2;
  Image.Accumulator = 0;
  Image.AccumulatedBits = 0;
  PacketCount = 0;

  int current = NextPixel();
  ClearHash();
  Output(ClearCode);
  int pixel = 0;
  while ((pixel = NextPixel()) >= 0) {
    // The key puts the next pixel above the current string's 12-bit code, so each pair has its own
    // key. Collisions step back by kHashSize - i with wraparound, stopping at an empty slot (-1).
    const std::int32_t key = (std::int32_t{pixel} << kMaxCodeBits) + current;
    int i = (pixel << 4) ^ current;
    bool found = false;
    if (Hash[static_cast<std::size_t>(i)] == key) {
      found = true;
    } else if (Hash[static_cast<std::size_t>(i)] >= 0) {
      const int step = i == 0 ? 1 : kHashSize - i;
      do {
        i -= step;
        if (i < 0) i += kHashSize;
        found = Hash[static_cast<std::size_t>(i)] == key;
      } while (!found && Hash[static_cast<std::size_t>(i)] >= 0);
    }
    // A hit extends the current string without any output.
    if (found) {
      current = Codes[static_cast<std::size_t>(i)];
      continue;
    }
    Output(current);
    // A miss emits the current string's code and files the pair under the next free code. When all
    // 4096 codes are used, the table is emptied and a clear code is sent at the current width.
    if (FreeCode < kMaxMaxCode) {
      Codes[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(FreeCode++);
      Hash[static_cast<std::size_t>(i)] = key;
    } else {
      ClearHash();
      FreeCode = ClearCode + 2;
      ClearFlag = true;
      Output(ClearCode);
    }
    current = pixel;
  }
  Output(current);
  Output(EndCode);
}

// Needs 8 or fewer bits per pixel and a palette. Codes are sized for 8-bit pixels whatever Bpp
// holds, and the single table is padded with black up to 256 entries.
bool CImageGIF::Write(const std::string& path) {
  const std::string& target = TakePath(path);
  if (Bpp > 8) {
    ShowGifMessage("GIF Images must be 8 bit or less");
    return false;
  }
  // Without a palette there are no colours to write.
  if (!Pal || !BitsPtr) return false;
  plat::OutputFile file(target, plat::OutputMode::Truncate);
  if (!file.IsOpen()) {
    ShowGifMessage("Can't open GIF for writing");
    return false;
  }
  TGifEncoder encoder(*this, file);
  EncodeWidth = WidthValue;
  EncodeHeight = HeightValue;
  CurrentX = CurrentY = 0;
  PixelsLeft = std::int64_t{WidthValue} * HeightValue;
  BitsPerPixelWritten = 8;

  for (const char c : std::string_view("GIF87a")) encoder.PutByte(static_cast<std::uint8_t>(c));
  encoder.PutWord(WidthValue);
  encoder.PutWord(HeightValue);
  // The resolution field is shifted by 5 rather than 4, as the format's
  // first writers did: 0xE7.
  encoder.PutByte(
      static_cast<std::uint8_t>(0x80 | ((BitsPerPixelWritten - 1) << 5) | (BitsPerPixelWritten - 1)));
  // Background index 0 and aspect byte 0.
  encoder.PutByte(0);
  encoder.PutByte(0);
  for (std::size_t i = 0; i < 256; ++i) {
    const bool inPalette = i < Pal->Entries.size();
    encoder.PutByte(inPalette ? Pal->Entries[i].Red : 0);
    encoder.PutByte(inPalette ? Pal->Entries[i].Green : 0);
    encoder.PutByte(inPalette ? Pal->Entries[i].Blue : 0);
  }
  // The image descriptor at 0,0 with the full size, no local table and no interlacing, followed by
  // minimum code size 8.
  encoder.PutByte(',');
  encoder.PutWord(0);
  encoder.PutWord(0);
  encoder.PutWord(WidthValue);
  encoder.PutWord(HeightValue);
  encoder.PutByte(0);
  encoder.PutByte(static_cast<std::uint8_t>(BitsPerPixelWritten));
  encoder.EncodeLzw(BitsPerPixelWritten + 1);
  // A zero-length sub-block ends the image data, and ';' ends the file.
  encoder.PutByte(0);
  encoder.PutByte(';');
  // Close runs before the check, so a failure on close also counts as a write error.
  const bool closed = file.Close();
  if (encoder.WriteFailed() || !closed) {
    ShowGifMessage("Write Error in GIF file");
    return false;
  }
  return true;
}
