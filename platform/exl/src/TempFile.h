#pragma once
// An anonymous temporary file that rows of a sheet wait in until the file
// they belong to is assembled; gone when closed.
#include <cstdio>
#include <functional>
#include <memory>
#include <span>

#include "rtl/Types.h"

class TTempFile {
public:
  // What names the content in messages ("the rows of sheet X").
  explicit TTempFile(String What);
  FILE* Stream() const { return FFile.get(); }
  void Write(std::span<const Byte> Data);
  // Hands the content over from the start, in pieces.
  void ReadBack(const std::function<void(std::span<const Byte>)>& Take) const;
  // Fills Into from Offset on, leaving the place writes go to as it was.
  void ReadAt(long long Offset, std::span<Byte> Into) const;
  long long Size() const;

private:
  struct TCloser {
    void operator()(FILE* File) const { std::fclose(File); }
  };
  [[noreturn]] void Failed(const char* What) const;

  // Rows come in a few dozen bytes at a time: a buffer this size takes
  // an eighth of the writes stdio's own would.
  static constexpr size_t BufferSize = 32 * 1024;

  String FWhat;
  std::unique_ptr<char[]> FBuffer;  // outlives the stream that uses it
  std::unique_ptr<FILE, TCloser> FFile;
};
