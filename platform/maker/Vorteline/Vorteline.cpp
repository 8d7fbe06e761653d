// The dialog library's windows, shown through the UI host.
#include <type_traits>

#include "LibraryText.h"
#include "Vorteline/Vorteline.h"
#include "rtl/Classes.h"
#include "rtl/Strings.h"
#include "vcl/UIHost.h"

namespace {

// A progress window for as long as a reference to it is held.
class TProgress_001 : public TInterfacedObject, public IProgress_001 {
public:
  TProgress_001(const String& Caption, const String& Text, Integer Max)
      : FCaption(Caption), FText(Text), FMax(Max) {
    Show();
  }
  ~TProgress_001() override { GetUIHost().CloseProgress(FCaption); }

  void SetText(const char* S) override {
    FText = TextOf(S);
    Show();
  }
  bool Reset(const char* S, Integer Max) override {
    FText = TextOf(S);
    FMax = Max;
    FPosition = 0;
    Show();
    return !std::exchange(FCancelled, false);
  }
  bool Step(const char* S) override {
    FText = TextOf(S);
    if (FPosition < FMax) ++FPosition;
    Show();
    return !std::exchange(FCancelled, false);
  }

protected:
  bool GetInterface(const TGUID& IntfID, void** Obj) override {
    return GetInterfaceOf<IProgress_001>(this, IntfID, Obj) ||
           TInterfacedObject::GetInterface(IntfID, Obj);
  }

private:
  // A cancel asked for while only the text changed is answered by the next
  // Reset or Step.
  void Show() {
    if (!GetUIHost().UpdateProgress(FCaption, FText, FPosition, FMax)) FCancelled = true;
  }

  String FCaption;
  String FText;
  Integer FMax;
  Integer FPosition = 0;
  bool FCancelled = false;
};

}  // namespace

extern "C" {

void ShowFileList1(TStrings* List, const char* Caption) {
  String Lines;
  for (Integer I = 0; I < List->Count(); ++I) Lines += (I ? "\n" : "") + List->Strings(I);
  GetUIHost().MessageBox(0, Lines, TextOf(Caption), MB_OK);
}

void GetIProgressEx(IPtr<IProgress_001>* Progress, const char* Caption, const char* Text,
                    Integer Max, Integer Kind) {
  *Progress = new TProgress_001(TextOf(Caption), TextOf(Text), Max);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&ShowFileList1), Vorteline::TShowFileList1>);
static_assert(std::is_same_v<decltype(&GetIProgressEx), Vorteline::TGetIProgressEx>);
