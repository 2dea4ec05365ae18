/*
 * Moves whole files between disk and byte vectors. Reading refuses unsized or oversized files and
 * keeps only the bytes Read returned, so a short read still succeeds. Writing truncates the file,
 * and fails when either the write or the close fails.
 */
#include "launcher/imagefilebytes.h"

#include "platform/files.h"

bool ReadImageFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  plat::InputFile file(path);
  if (!file.IsOpen()) return false;
  const std::int64_t size = file.Size();
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxImageFileBytes) return false;
  bytes.resize(static_cast<std::size_t>(size));
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return true;
}

bool WriteImageFileBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  plat::OutputFile file(path, plat::OutputMode::Truncate);
  if (!file.IsOpen()) return false;
  const bool written = file.Write(data, size);
  return file.Close() && written;
}
