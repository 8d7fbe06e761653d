#pragma once
// Colours, fonts, brushes, canvases, bitmaps and icons. Nothing is painted:
// a canvas records what is drawn on it, so that drawing code can be checked.
// Bitmaps and icons come from a module's resources (rtl/Resources.h).
#include <memory>
#include <vector>

#include "rtl/Modules.h"
#include "rtl/Types.h"
#include "vcl/Classes.h"
#include "vcl/Windows.h"

RTL_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

// A 32-bit value $00BBGGRR (blue in the high byte). A value with the high
// byte $FF names a system colour by its index instead.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;

struct TRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;

  Integer Width() const { return Right - Left; }
  Integer Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  return TRect{Left, Top, Right, Bottom};
}

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// Height is in pixels (negative: the character height without leading);
// Size in points at 96 pixels per inch. Setting one sets the other.
class TFont : public TPersistent {
  RTL_CLASS(TFont, TPersistent)
public:
  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }
  Integer Height() const { return FHeight; }
  void SetHeight(Integer Value) { FHeight = Value; }
  Integer Size() const;
  void SetSize(Integer Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  // Copies another font; anything else raises EConvertError.
  void Assign(const TPersistent* Source) override;

private:
  String FName = "Tahoma";
  Integer FHeight = -11;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
};

class TBrush : public TPersistent {
  RTL_CLASS(TBrush, TPersistent)
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }

private:
  TColor FColor = clWhite;
};

using HDC = std::uintptr_t;

// Frame controls: a check box frame, checked or greyed.
inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_CHECKED = 0x0400;

// A drawing surface that keeps, in order, everything drawn on it with the
// brush or font colour in use at the time.
class TCanvas : public TPersistent {
  RTL_CLASS(TCanvas, TPersistent)
public:
  enum TDrawKind { dkFillRect, dkTextOut, dkFrameControl };
  struct TDrawing {
    TDrawKind Kind;
    TRect Rect;      // the rectangle; for text its top left corner
    String Text;     // the text written
    TColor Color;    // the brush colour of a fill, the font colour of a text
    UINT State;      // the DFCS_* state of a frame control
  };

  TCanvas();
  ~TCanvas() override;

  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }
  // The device context DrawFrameControl draws on.
  HDC Handle() const;

  void FillRect(const TRect& Rect);
  void TextOut(Integer X, Integer Y, const String& Text);

  const std::vector<TDrawing>& Drawings() const { return FDrawings; }
  void ClearDrawings() { FDrawings.clear(); }

private:
  friend bool DrawFrameControl(HDC DC, const TRect& Rect, UINT Type, UINT State);

  TBrush FBrush;
  TFont FFont;
  std::vector<TDrawing> FDrawings;
};

// Draws a frame control on the canvas of DC; False for a DC of no canvas.
bool DrawFrameControl(HDC DC, const TRect& Rect, UINT Type, UINT State);

using HBITMAP = std::uintptr_t;

// A device-independent bitmap image kept as its ".bmp" file bytes, shared
// between bitmaps assigned from one another.
class TBitmap : public TPersistent {
  RTL_CLASS(TBitmap, TPersistent)
public:
  bool Empty() const { return !FImage; }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  // The bitmap resource Id of Instance; EResNotFound when there is none,
  // EInvalidGraphic when its bytes are no bitmap.
  void LoadFromResourceID(HMODULE Instance, Integer Id);
  // Copies another bitmap's image; nil empties this one; anything else
  // raises EConvertError.
  void Assign(const TPersistent* Source) override;

  // Drawn with its transparent colour (the bottom-left pixel) left out.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }

  // The handle of the cached device image, made on first use; 0 when empty.
  HBITMAP Handle() const;
  // Gives up the cached device image and answers its handle; the image
  // itself stays.
  HBITMAP ReleaseHandle();

private:
  std::shared_ptr<const std::vector<unsigned char>> FImage;
  Integer FWidth = 0;
  Integer FHeight = 0;
  bool FTransparent = false;
  mutable HBITMAP FHandle = 0;
};

// Icons loaded from a module's resources.
// A shared icon: the platform keeps it, callers never destroy it.
using HICON = std::uintptr_t;

struct TIconImage {
  Integer Width;
  Integer Height;
  Integer BitCount;
};

// The icon group Name of Module (the first image of the group). The same
// module and name give the same handle again, read anew from the module at
// every call. 0 when the module has no such icon or its bytes are no icon.
HICON LoadIcon(HMODULE Module, const String& Name);
// The image behind a loaded icon; False for a handle that is no icon.
bool GetIconImage(HICON Icon, TIconImage& Image);

// An icon object over a loaded icon handle; the handle stays the
// platform's.
class TIcon : public TPersistent {
  RTL_CLASS(TIcon, TPersistent)
public:
  HICON Handle() const { return FHandle; }
  void SetHandle(HICON Value) { FHandle = Value; }
  bool Empty() const { return FHandle == 0; }
  // 0 for an empty icon or a handle that is no icon.
  Integer Width() const;
  Integer Height() const;
  // Takes another icon's handle; nil empties this one.
  void Assign(const TPersistent* Source) override;

private:
  HICON FHandle = 0;
};
