#pragma once
// Interned texts: each distinct text is stored once, in large blocks, and
// named by an id counting from 0 in the order texts were first seen. The
// index is an open-addressing table of ids with their hashes, so a probe
// seldom reads a text. A text costs its bytes and about 20 more, for a
// table of millions of them.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "exl/PagedArray.h"

class TTextTable {
public:
  TTextTable();
  TTextTable(const TTextTable&) = delete;
  TTextTable& operator=(const TTextTable&) = delete;

  // The id of Text, added when it is new. Raises EWorkbookError past 4 GB of texts.
  std::uint32_t Intern(std::string_view Text);
  // Valid as long as the table.
  std::string_view Text(std::uint32_t Id) const;
  std::uint32_t Count() const { return static_cast<std::uint32_t>(FPlaces.size()); }
  // Makes room in the index for Count texts in all without growing it again.
  void Reserve(std::uint32_t Count);

private:
  struct TSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Id = 0;  // id + 1; 0 is a free slot
  };
  std::uint32_t Store(std::string_view Text);
  void Rehash(size_t Slots);

  // Each text is its length (a byte, five from 128 bytes on) and its bytes.
  std::vector<std::unique_ptr<char[]>> FBlocks;
  size_t FUsed = 0;  // of the last block
  size_t FSize = 0;  // of the last block
  // Per id: block number and offset, BlockBits of it for the offset.
  TPagedArray<std::uint32_t> FPlaces;
  std::vector<TSlot> FSlots;
};
