#pragma once
// Tagged-file bytes built by hand, chunk by chunk, for records our writer
// would never produce, and the bytes our writer does produce, to compare.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "base/tagkey.h"
#include "base/tagwriter.h"

namespace tagbytes {

using Bytes = std::vector<std::uint8_t>;

inline Bytes U32(std::uint32_t v) {
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

inline Bytes F32(float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  return U32(v);
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes Chunk(std::uint32_t tagWord, const Bytes& payload) {
  return Cat({U32(tagWord), U32(std::uint32_t(payload.size())), payload});
}

inline Bytes Int(const TTagKey& key, std::int32_t value) {
  return Chunk(std::uint32_t(key.GetId()) | TagTypeInt, U32(std::uint32_t(value)));
}

inline Bytes Text(const TTagKey& key, const std::string& text) {
  return Chunk(std::uint32_t(key.GetId()) | TagTypeString, Bytes(text.begin(), text.end()));
}

inline Bytes Raw(const TTagKey& key, const Bytes& payload) {
  return Chunk(std::uint32_t(key.GetId()), payload);
}

inline Bytes Record(const TTagKey& key, std::initializer_list<Bytes> children) {
  return Chunk(std::uint32_t(key.GetId()) | TagHasChildren, Cat(children));
}

// Writes a file of the given root with the body through our writer and
// gives all its bytes; false in `closed` when the writer failed.
inline Bytes WrittenFile(const std::string& path, int rootId, const std::function<void(TTagWriter&)>& body,
                         bool& closed) {
  TTagWriter writer;
  writer.Open(TString(path.c_str()), rootId);
  body(writer);
  closed = writer.Close();
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tagbytes
