/*
 * Holds the pictures of an image list, each a bitmap of its own paired with a mask colour and
 * reached by a zero-based index.
 */
#include "vcl/ImgList.h"

#include "vcl/Controls.h"

namespace {
std::unique_ptr<TBitmap> Copy(const TBitmap& Image) {
  auto Result = std::make_unique<TBitmap>();
  Result->Assign(&Image);
  return Result;
}
}  // namespace

Integer TCustomImageList::AddMasked(const TBitmap& Image, TColor MaskColor) {
  FImages.push_back(TImage{Copy(Image), MaskColor});
  return Count() - 1;
}

const TCustomImageList::TImage& TCustomImageList::At(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid ImageList Index");
  return FImages[Index];
}

void TCustomImageList::ReplaceMasked(Integer Index, const TBitmap& Image, TColor MaskColor) {
  // Called for its range check, which throws before anything is copied.
  At(Index);
  FImages[Index] = TImage{Copy(Image), MaskColor};
}

// Reports a bad index by returning false and leaves Image untouched, where MaskColor throws.
bool TCustomImageList::GetBitmap(Integer Index, TBitmap& Image) const {
  if (Index < 0 || Index >= Count()) return false;
  Image.Assign(FImages[Index].Bitmap.get());
  return true;
}

TColor TCustomImageList::MaskColor(Integer Index) const { return At(Index).Mask; }
