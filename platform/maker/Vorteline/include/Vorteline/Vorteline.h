#pragma once
// What the dialog library offers its callers: the progress window's
// interface and the types of the procedures it exports. Texts cross as
// NUL-terminated characters, nil for the empty text.
#include "rtl/Interfaces.h"
#include "rtl/Types.h"

class TStrings;

class IProgress_001 : public virtual IInterface {
public:
  static constexpr TGUID IID = TGUID::Parse("{15853CE5-EB9D-4B40-B83D-FBDA50F31795}");
  virtual void SetText(const char* Text) = 0;
  // Restart with a new text and maximum; False when the user cancelled.
  virtual bool Reset(const char* Text, Integer Max) = 0;
  // Show the text and advance by one; False when the user cancelled.
  virtual bool Step(const char* Text) = 0;

protected:
  ~IProgress_001() = default;
};

namespace Vorteline {
// Shows the lines of List in a window with that caption.
using TShowFileList1 = void (*)(TStrings* List, const char* Caption);
// Opens a progress window into Progress, releasing what it held before.
using TGetIProgressEx = void (*)(IPtr<IProgress_001>* Progress, const char* Caption,
                                 const char* Text, Integer Max, Integer Kind);
}  // namespace Vorteline
