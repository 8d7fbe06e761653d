#pragma once
// Interned texts: each distinct text is stored once and named by an id
// counting from 0 in the order texts were first seen. The texts wait in a
// temporary file, a recent stretch of them in memory; memory keeps per text
// only its hash and place, and an open-addressing index of ids, about 16
// bytes a text for a table of millions of them. A small cache of short
// texts met lately keeps the common repeats (states, services) from
// reading the file.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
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
  std::uint32_t Count() const { return static_cast<std::uint32_t>(FEntries.size()); }
  // Makes room in the index for Count texts in all without growing it again.
  void Reserve(std::uint32_t Count);

private:
  struct TEntry {
    std::uint32_t Hash;
    std::uint32_t Place;  // offset in the stored texts; a text ends where the next begins
  };
  struct TCached {
    std::uint32_t Id = UINT32_MAX;
    String Text;
  };
  std::uint32_t Length(std::uint32_t Id) const;
  // Length bytes of the stored texts from Place, valid until the next read.
  std::string_view Stored(std::uint32_t Place, std::uint32_t Length, bool Onward) const;
  bool Holds(std::uint32_t Id, std::string_view Text) const;
  void Append(std::string_view Text);
  void Remember(std::uint32_t Id, std::string_view Text) const;
  void Rehash(size_t Slots);

  TPagedArray<TEntry> FEntries;  // by id
  std::vector<std::uint32_t> FSlots;  // id + 1; 0 is a free slot
  std::uint32_t FEnd = 0;  // of the stored texts
  // The stored texts from FTailPlace on, not yet in the file.
  String FTail;
  std::uint32_t FTailPlace = 0;
  std::unique_ptr<TTempFile> FFile;  // made when the tail first fills
  // A piece of the file read lately, from FWindowPlace on.
  mutable String FWindow;
  mutable std::uint32_t FWindowPlace = 0;
  mutable std::vector<TCached> FCache;  // by hash
};
