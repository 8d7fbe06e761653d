// A service module with one service, "PROBE", whose form has a button that
// asks a question and a label that shows the answer and the access rights
// the form was opened with.
#include <type_traits>

#include "ServiceExports.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

class TProbeForm : public TForm {
  RTL_CLASS(TProbeForm, TForm)
public:
  explicit TProbeForm(const String& Rights) : TForm(nullptr) {
    SetName("ProbeForm");
    SetCaption("Probe");
    Answer = new TLabel(this);
    Answer->SetName("Answer");
    Answer->SetParent(this);
    Answer->SetCaption("rights " + Rights);
    auto* Ask = new TButton(this);
    Ask->SetName("Ask");
    Ask->SetParent(this);
    Ask->SetOnClick(MakeEvent<&TProbeForm::AskClick>(this));
    SetOnClose(MakeEvent<&TProbeForm::Closing>(this));
  }

private:
  void AskClick(TObject*) {
    const bool Yes =
        Application->MessageBox("Go on?", "Probe", MB_YESNO | MB_ICONQUESTION) == IDYES;
    Answer->SetCaption(Yes ? "yes" : "no");
  }
  void Closing(TObject*, TCloseAction& Action) { Action = caFree; }

  TLabel* Answer;
};

const char* const Services[] = {"PROBE", nullptr};

}  // namespace

extern "C" {
const char* const* GetServiceList() { return Services; }

TCustomForm* InitServiceForm(const char* Name, const String& Rights, TServiceHost*) {
  return String(Name) == Services[0] ? Construct<TProbeForm>(Rights) : nullptr;
}
}

static_assert(std::is_same_v<decltype(&GetServiceList), TGetServiceList>);
static_assert(std::is_same_v<decltype(&InitServiceForm), TInitServiceForm>);
