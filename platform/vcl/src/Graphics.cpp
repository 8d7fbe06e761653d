/*
 * Models icons, fonts, canvases and bitmaps in memory, without putting pixels anywhere. Canvas
 * calls append records to FDrawings, while image loaders check the resource bytes and keep the
 * bytes or just the dimensions. Handles are looked up before use: an icon handle is a position in
 * the table behind Icons(), and a device context is a canvas address matched against the list of
 * live canvases. Both tables are shared by the whole process.
 */
#include "vcl/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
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

// A local static is built on the first call, so icons can be loaded even while other files'
// globals are being initialised.
std::vector<TLoadedIcon>& Icons() {
  static std::vector<TLoadedIcon> Table;
  return Table;
}

// Reads little-endian byte by byte, so neither alignment nor the host's byte order matters: 0x34
// 0x12 gives 0x1234.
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
  // Comparing with Size - Offset avoids a sum that could overflow, and testing Offset first keeps
  // that difference from wrapping. With Size 100 and Offset 90, an ImageSize of 11 is refused.
  if (Offset > Size || ImageSize > Size - Offset) return std::nullopt;
  static const unsigned char Png[] = {0x89, 'P', 'N', 'G'};
  const bool IsPng = ImageSize >= sizeof Png && std::equal(Png, Png + sizeof Png, D + Offset);
  if (!IsPng && (ImageSize < DibHeaderSize || ReadLong(D + Offset) != DibHeaderSize))
    return std::nullopt;
  // A dimension byte of 0 means 256, which does not fit in a byte. The colour depth of a bitmap
  // comes from its own header, that of a PNG from the directory entry.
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
      // Loading the same icon again refreshes its entry and returns the handle it already had, so
      // the table grows only for new icons.
      Table[I].Image = *Image;
      return FirstIcon + I;
    }
  Table.push_back(TLoadedIcon{Module, Name, *Image});
  return FirstIcon + Table.size() - 1;
}

bool GetIconImage(HICON Icon, TIconImage& Image) {
  // Testing the lower bound first keeps the subtraction from going below zero; it also refuses the
  // 0 that LoadIcon returns on failure.
  if (Icon < FirstIcon || Icon - FirstIcon >= Icons().size()) return false;
  Image = Icons()[Icon - FirstIcon].Image;
  return true;
}

namespace {
constexpr Integer PixelsPerInch = 96;
Integer MulDiv(Integer A, Integer B, Integer C) {
  return static_cast<Integer>(std::lround(static_cast<double>(A) * B / C));
}
}  // namespace

Integer TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

// Heights are kept negative, in pixels at 96 per inch, and a point is 1/72 inch. Size 10 gives
// 13.33, stored as -13, and Size() turns that into 9.75, rounded back to 10.
void TFont::SetSize(Integer Value) { FHeight = -MulDiv(Value, PixelsPerInch, 72); }

void TFont::Assign(const TPersistent* Source) {
  const auto* Font = dynamic_cast<const TFont*>(Source);
  if (!Font) return TPersistent::Assign(Source);
  FName = Font->FName;
  FHeight = Font->FHeight;
  FStyle = Font->FStyle;
  FColor = Font->FColor;
}

namespace {

// The canvases alive, so that a device context can be checked.
std::vector<const TCanvas*>& Canvases() {
  static std::vector<const TCanvas*> Live;
  return Live;
}

}  // namespace

TCanvas::TCanvas() { Canvases().push_back(this); }

TCanvas::~TCanvas() { std::erase(Canvases(), this); }

HDC TCanvas::Handle() const { return reinterpret_cast<HDC>(this); }

void TCanvas::FillRect(const TRect& Rect) {
  FDrawings.push_back(TDrawing{dkFillRect, Rect, String(), FBrush.Color(), 0});
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text) {
  FDrawings.push_back(TDrawing{dkTextOut, TRect{X, Y, X, Y}, Text, FFont.Color(), 0});
}

bool DrawFrameControl(HDC DC, const TRect& Rect, UINT Type, UINT State) {
  auto& Live = Canvases();
  // Only addresses are compared here, so a context that is not in the list is refused without
  // being read.
  auto Found = std::find(Live.begin(), Live.end(), reinterpret_cast<const TCanvas*>(DC));
  if (Found == Live.end() || Type != DFC_BUTTON) return false;
  auto* Canvas = const_cast<TCanvas*>(*Found);
  Canvas->FDrawings.push_back(TCanvas::TDrawing{TCanvas::dkFrameControl, Rect, String(),
                                                Canvas->FBrush.Color(), State});
  return true;
}

void TBitmap::LoadFromResourceID(HMODULE Instance, Integer Id) {
  const TResource* Resource = FindResource(Instance, Id, RT_BITMAP);
  if (!Resource) throw EResNotFound("Resource " + IntToStr(Id) + " not found");
  const unsigned char* D = Resource->Data;
  constexpr size_t FileHeaderSize = 14, InfoHeaderSize = 40;
  if (Resource->Size < FileHeaderSize + InfoHeaderSize || D[0] != 'B' || D[1] != 'M' ||
      ReadLong(D + FileHeaderSize) < static_cast<Integer>(InfoHeaderSize))
    throw EInvalidGraphic("Bitmap image is not valid");
  // The old handle is dropped only after the checks, so a resource that fails them leaves the
  // bitmap unchanged.
  ReleaseHandle();
  FImage = std::make_shared<const std::vector<unsigned char>>(D, D + Resource->Size);
  FWidth = ReadLong(D + FileHeaderSize + 4);
  // The height is negative when the rows are stored top-down; only its size is kept.
  FHeight = std::abs(ReadLong(D + FileHeaderSize + 8));
}

void TBitmap::Assign(const TPersistent* Source) {
  // A null Source is allowed and empties the bitmap; another class is left to the base method.
  if (Source && !dynamic_cast<const TBitmap*>(Source)) return TPersistent::Assign(Source);
  const auto* Bitmap = static_cast<const TBitmap*>(Source);
  ReleaseHandle();
  // The bytes are shared, not copied. They are const and loading replaces the pointer, so neither
  // bitmap can change the other.
  FImage = Bitmap ? Bitmap->FImage : nullptr;
  FWidth = Bitmap ? Bitmap->FWidth : 0;
  FHeight = Bitmap ? Bitmap->FHeight : 0;
  FTransparent = Bitmap ? Bitmap->FTransparent : false;
}

HBITMAP TBitmap::Handle() const {
  static HBITMAP LastHandle = 0;
  // A number is given out on the first request and kept until ReleaseHandle. An empty bitmap has
  // handle 0.
  if (FHandle == 0 && FImage) FHandle = ++LastHandle;
  return FHandle;
}

HBITMAP TBitmap::ReleaseHandle() { return std::exchange(FHandle, 0); }

Integer TIcon::Width() const {
  TIconImage Image{};
  return GetIconImage(FHandle, Image) ? Image.Width : 0;
}

Integer TIcon::Height() const {
  TIconImage Image{};
  return GetIconImage(FHandle, Image) ? Image.Height : 0;
}

void TIcon::Assign(const TPersistent* Source) {
  if (Source && !dynamic_cast<const TIcon*>(Source)) return TPersistent::Assign(Source);
  FHandle = Source ? static_cast<const TIcon*>(Source)->FHandle : 0;
}
