/*
 * Keeps bytes in a stdio stream over an unnamed file and reports failures as an EWorkbookError
 * carrying errno's text. Writes gather in a large buffer, so Size, ReadBack and ReadAt flush first
 * to see all that was written. ReadBack moves the stream's own position, while ReadAt goes past
 * the stream to its descriptor.
 */
#include "TempFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "exl/WorkbookError.h"

TTempFile::TTempFile(String What)
    : FWhat(std::move(What)), FBuffer(std::make_unique_for_overwrite<char[]>(BufferSize)), FFile(std::tmpfile()) {
  if (!FFile) Failed("cannot make a temporary file for");
  // The buffer has to be set before anything else is done with the stream.
  std::setvbuf(FFile.get(), FBuffer.get(), _IOFBF, BufferSize);
}

void TTempFile::Failed(const char* What) const {
  throw EWorkbookError(String(What) + " " + FWhat + " (" + std::strerror(errno) + ")");
}

void TTempFile::Write(std::span<const Byte> Data) {
  if (!Data.empty() && std::fwrite(Data.data(), 1, Data.size(), FFile.get()) != Data.size())
    Failed("cannot keep");
}

long long TTempFile::Size() const {
  if (std::fflush(FFile.get()) != 0) Failed("cannot keep");
  long Size = std::ftell(FFile.get());
  if (Size < 0) Failed("cannot measure");
  return Size;
}

void TTempFile::ReadBack(const std::function<void(std::span<const Byte>)>& Take) const {
  FILE* File = FFile.get();
  if (std::fflush(File) != 0 || std::fseek(File, 0, SEEK_SET) != 0) Failed("cannot read back");
  std::vector<Byte> Chunk(256 * 1024);
  while (size_t Read = std::fread(Chunk.data(), 1, Chunk.size(), File)) Take(std::span(Chunk.data(), Read));
  if (std::ferror(File)) Failed("cannot read back");
  // Back to the end, so that later writes append.
  std::fseek(File, 0, SEEK_END);
}

void TTempFile::ReadAt(long long Offset, std::span<Byte> Into) const {
  if (std::fflush(FFile.get()) != 0) Failed("cannot read back");
  int Handle = fileno(FFile.get());
  // pread may give fewer bytes than asked, so the loop goes on from Done.
  for (size_t Done = 0; Done < Into.size();) {
    ssize_t Read = pread(Handle, Into.data() + Done, Into.size() - Done, static_cast<off_t>(Offset + Done));
    if (Read < 0 && errno == EINTR) continue;
    if (Read == 0) errno = EIO;  // the file is shorter than asked
    if (Read <= 0) Failed("cannot read back");
    Done += static_cast<size_t>(Read);
  }
}
