#include "vcl/Graphics.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "rtl/Resources.h"
#include "rtl/Strings.h"

namespace {

struct TLoadedIcon {
  HMODULE Module;
  String Name;
  TIconImage Image;
};

// Handles are positions in this table plus a base; icons stay for the process.
constexpr HICON FirstIcon = 0x1000;

std::vector<TLoadedIcon>& Icons() {
  static std::vector<TLoadedIcon> Table;
  return Table;
}

Integer ReadWord(const unsigned char* P) { return P[0] | (P[1] << 8); }
Integer ReadLong(const unsigned char* P) {
  return P[0] | (P[1] << 8) | (P[2] << 16) | (P[3] << 24);
}

// The first image of an ".ico" file image: its directory entry must point
// inside the file at a device-independent bitmap or a PNG image.
std::optional<TIconImage> FirstImage(const TResource& Resource) {
  const unsigned char* D = Resource.Data;
  const size_t Size = Resource.Size;
  constexpr size_t HeaderSize = 6, EntrySize = 16, DibHeaderSize = 40;
  if (Size < HeaderSize + EntrySize || ReadWord(D) != 0 || ReadWord(D + 2) != 1 ||
      ReadWord(D + 4) < 1)
    return std::nullopt;
  const unsigned char* Entry = D + HeaderSize;
  const size_t ImageSize = static_cast<Cardinal>(ReadLong(Entry + 8));
  const size_t Offset = static_cast<Cardinal>(ReadLong(Entry + 12));
  if (Offset > Size || ImageSize > Size - Offset) return std::nullopt;
  static const unsigned char Png[] = {0x89, 'P', 'N', 'G'};
  const bool IsPng = ImageSize >= sizeof Png && std::equal(Png, Png + sizeof Png, D + Offset);
  if (!IsPng && (ImageSize < DibHeaderSize || ReadLong(D + Offset) != DibHeaderSize))
    return std::nullopt;
  return TIconImage{Entry[0] ? Entry[0] : 256, Entry[1] ? Entry[1] : 256,
                    IsPng ? ReadWord(Entry + 6) : ReadWord(D + Offset + 14)};
}

}  // namespace

HICON LoadIcon(HMODULE Module, const String& Name) {
  const TResource* Resource = FindResource(Module, Name, RT_GROUP_ICON);
  if (!Resource) return 0;
  std::optional<TIconImage> Image = FirstImage(*Resource);
  if (!Image) return 0;
  auto& Table = Icons();
  for (size_t I = 0; I < Table.size(); ++I)
    if (Table[I].Module == Module && SameText(Table[I].Name, Name)) {
      Table[I].Image = *Image;
      return FirstIcon + I;
    }
  Table.push_back(TLoadedIcon{Module, Name, *Image});
  return FirstIcon + Table.size() - 1;
}

bool GetIconImage(HICON Icon, TIconImage& Image) {
  if (Icon < FirstIcon || Icon - FirstIcon >= Icons().size()) return false;
  Image = Icons()[Icon - FirstIcon].Image;
  return true;
}
