#pragma once
// Interned texts: each distinct text is stored once, in large blocks, and
// named by an id counting from 0 in the order texts were first seen. The
// index is an open-addressing table of ids with their hashes, so a probe
// seldom reads a text; a text costs its bytes and about 32 bytes more.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TTextTable {
public:
  TTextTable();
  TTextTable(const TTextTable&) = delete;
  TTextTable& operator=(const TTextTable&) = delete;

  // The id of Text, added when it is new.
  std::uint32_t Intern(std::string_view Text);
  // Valid as long as the table.
  std::string_view Text(std::uint32_t Id) const { return FTexts[Id]; }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(FTexts.size()); }
  // Makes room for Count texts in all without growing the index again.
  void Reserve(std::uint32_t Count);

private:
  std::string_view Store(std::string_view Text);
  void Rehash(size_t Slots);

  std::vector<std::unique_ptr<char[]>> FBlocks;
  size_t FBlockFree = 0;
  char* FBlockEnd = nullptr;
  std::vector<std::string_view> FTexts;
  struct TSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Id = 0;  // id + 1; 0 is a free slot
  };
  std::vector<TSlot> FSlots;
};
