#pragma once
// Image lists: numbered images of one size, each a bitmap with the colour
// that stands for its transparent parts.
#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class TCustomImageList : public TComponent {
  RTL_CLASS(TCustomImageList, TComponent)
public:
  explicit TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }
  Integer Count() const { return static_cast<Integer>(FImages.size()); }

  // Adds a copy of Image; answers its index.
  Integer AddMasked(const TBitmap& Image, TColor MaskColor);
  // A bad index raises EInvalidOperation "Invalid ImageList Index".
  void ReplaceMasked(Integer Index, const TBitmap& Image, TColor MaskColor);
  // Copies image Index into Image; False for a bad index.
  bool GetBitmap(Integer Index, TBitmap& Image) const;
  TColor MaskColor(Integer Index) const;

private:
  struct TImage {
    std::unique_ptr<TBitmap> Bitmap;
    TColor Mask;
  };
  const TImage& At(Integer Index) const;

  Integer FWidth = 16;
  Integer FHeight = 16;
  std::vector<TImage> FImages;
};

class TImageList : public TCustomImageList {
  RTL_CLASS(TImageList, TCustomImageList)
public:
  using TCustomImageList::TCustomImageList;
};
