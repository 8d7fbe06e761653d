#pragma once
// Interned texts: each distinct text is stored once and named by an id
// counting from 0 in the order texts were first seen. The texts wait in a
// temporary file, a recent stretch of them in memory; memory keeps per text
// a part of its hash and its length, the place of every 16th text, and an
// open-addressing index of ids: 8 to 13 bytes a text, by how full the
// index is, for a table of millions of them. A small cache of short texts
// met lately keeps the common repeats (states, services) from reading the
// file.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "exl/PagedArray.h"
#include "rtl/Types.h"

class TTempFile;

class TTextTable {
public:
  TTextTable();
  ~TTextTable();
  TTextTable(const TTextTable&) = delete;
  TTextTable& operator=(const TTextTable&) = delete;

  // The id of Text, added when it is new. Raises EWorkbookError past 4 GB
  // of texts or when the temporary file fails.
  std::uint32_t Intern(std::string_view Text);
  // Reads the file for a text no longer in memory; reading texts in the
  // order of their ids reads it in large pieces.
  String Text(std::uint32_t Id) const;
  std::uint32_t Count() const { return static_cast<std::uint32_t>(FLengths.size()); }
  // Makes room in the index for Count texts in all without growing it again.
  void Reserve(std::uint32_t Count);
  // Frees the index while no text is to be added, as while the texts are
  // written out; the next Intern makes it again from the stored texts.
  void DropIndex();

private:
  struct TCached {
    std::uint32_t Id = UINT32_MAX;
    String Text;
  };
  static constexpr std::uint32_t GroupSize = 16;  // texts a kept place covers
  static constexpr std::uint8_t LongText = 255;    // a length kept in FLongLengths

  std::uint32_t Length(std::uint32_t Id) const;
  std::uint32_t Place(std::uint32_t Id) const;
  // Length bytes of the stored texts from Place, valid until the next read.
  std::string_view Stored(std::uint32_t Place, std::uint32_t Length, bool Onward) const;
  bool Holds(std::uint32_t Id, std::string_view Text, size_t Hash) const;
  void Add(std::string_view Text, size_t Hash);
  void Remember(std::uint32_t Id, std::string_view Text, size_t Hash) const;
  void Rehash(size_t Slots);

  TPagedArray<std::uint16_t> FTags;      // by id: the top of its hash
  TPagedArray<std::uint8_t> FLengths;    // by id, LongText from 255 bytes on
  std::vector<std::pair<std::uint32_t, std::uint32_t>> FLongLengths;  // id and length, by id
  TPagedArray<std::uint32_t> FGroupPlaces;  // of ids 0, 16, 32, ... in the stored texts
  std::vector<std::uint32_t> FSlots;        // id + 1; 0 is a free slot
  std::uint32_t FEnd = 0;  // of the stored texts
  // The stored texts from FTailPlace on, not yet in the file.
  std::vector<char> FTail;
  std::uint32_t FTailPlace = 0;
  std::unique_ptr<TTempFile> FFile;  // made when the tail first fills
  // A piece of the file read lately, from FWindowPlace on.
  mutable std::vector<char> FWindow;
  mutable std::uint32_t FWindowPlace = 0;
  mutable std::vector<TCached> FCache;  // by hash
  mutable std::pair<std::uint32_t, std::uint32_t> FLastPlaced{UINT32_MAX, 0};  // the id and place found last
};
