#pragma once
// Text adapters: for one kind of component, where its user-interface texts
// live and how to write them back. Control adapters replace the control's
// window procedure and, during a refresh, re-send the control its texts so
// that the text and item messages are translated on their way through;
// other adapters read and write the properties directly.
//
//   const TComponentExtClass* Class = AdapterClassFor(Component);
//   std::unique_ptr<TComponentExt> Ext = Class ? Class->Create(Component) : nullptr;
//   Ext->OnGetText = ...;      // translates one text in place
//   Ext->RefreshTranslated();  // the procedure is restored when Ext goes
#include <memory>

#include "rtl/Events.h"
#include "rtl/Object.h"
#include "rtl/Types.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"

class TComponentExt;

using TGetTextEvent = TEvent<void(TComponentExt* Sender, String& S)>;

// An adapter class as a value: its class identity, its class function
// CanHandle and its virtual constructor.
struct TComponentExtClass {
  const TClassInfo* Info;
  bool (*CanHandle)(TComponent* Component);
  std::unique_ptr<TComponentExt> (*Create)(TComponent* Component);
};

class TComponentExt : public TObject {
  RTL_CLASS(TComponentExt, TObject)
public:
  explicit TComponentExt(TComponent* AComponent);
  TComponentExt(const TComponentExt&) = delete;
  TComponentExt& operator=(const TComponentExt&) = delete;

  // The component publishes "Hint", "Caption" or "Text".
  static bool CanHandle(TComponent* AComponent);

  TComponent* Component() const { return FComponent; }
  // The component's Tag when the adapter was made; MaxInt keeps control and
  // menu-item captions untranslated.
  Integer Tag() const { return FTag; }
  bool PublishesCaption() const { return FPublishesCaption; }
  bool PublishesText() const { return FPublishesText; }
  // While False (only inside RefreshTranslated) control messages are translated.
  bool PassThrough() const { return FPassThrough; }

  // The component's main text.
  virtual String GetText() const { return String(); }
  // Runs Refresh with messages translated; PassThrough is put back after it.
  void RefreshTranslated();
  // Hands S to OnGetText, when assigned.
  void TranslateText(String& S);

  TGetTextEvent OnGetText;

protected:
  // Re-reads, translates and re-writes the component's texts.
  virtual void Refresh() = 0;
  // The second step of construction, where overrides are reached.
  virtual void AfterConstruction() {}
  // Translates Value and hands the result to Store only when it differs.
  template <class TStore>
  void TranslateChanged(const String& Value, TStore&& Store) {
    String S = Value;
    TranslateText(S);
    if (S != Value) Store(S);
  }

private:
  template <class T>
  friend std::unique_ptr<TComponentExt> CreateComponentExt(TComponent* Component);

  TComponent* FComponent;
  Integer FTag;
  bool FPublishesCaption;
  bool FPublishesText;
  bool FPassThrough = true;
};

// The virtual constructor of adapter class T.
template <class T>
std::unique_ptr<TComponentExt> CreateComponentExt(TComponent* Component) {
  std::unique_ptr<TComponentExt> Ext(new T(Component));
  Ext->AfterConstruction();
  return Ext;
}

template <class T>
const TComponentExtClass* ComponentExtClass() {
  static const TComponentExtClass Class{T::StaticClass(), &T::CanHandle, &CreateComponentExt<T>};
  return &Class;
}

// Adapter of a control: its window procedure is replaced while the adapter
// lives, and the control's hint is translated.
class TConrolExt : public TComponentExt {
  RTL_CLASS(TConrolExt, TComponentExt)
public:
  // Asserts that AComponent is a TControl.
  explicit TConrolExt(TComponent* AComponent);
  // Puts the saved window procedure back.
  ~TConrolExt() override;

  TControl* Control() const { return static_cast<TControl*>(Component()); }
  const TWndMethod& OldWindowProc() const { return FOldWindowProc; }
  // The procedure installed on the control.
  void WndProc(TMessage& Message);

protected:
  void Refresh() override;
  // One message while messages are translated; the base passes it on.
  virtual void HandleMessage(TMessage& Message);
  // Passes Message on with the text LParam points to translated.
  void PassTranslated(TMessage& Message);
  // Gives the control its saved procedure back now.
  void RestoreWindowProc();

private:
  TWndMethod FOldWindowProc;
  bool FHooked = true;
};

// Adds the control's caption or text, re-sent as WM_SETTEXT.
class TConrolTxtExt : public TConrolExt {
  RTL_CLASS(TConrolTxtExt, TConrolExt)
public:
  using TConrolExt::TConrolExt;
  // A tab sheet only while its tab is shown.
  static bool CanHandle(TComponent* AComponent);
  String GetText() const override { return Control()->Text(); }
  virtual bool HasText() const { return PublishesCaption() || PublishesText(); }

protected:
  // A control with Tag MaxInt or without text gets its procedure back at once.
  void AfterConstruction() override;
  void Refresh() override;
  void HandleMessage(TMessage& Message) override;
};

class TCustomEditExt : public TConrolTxtExt {
  RTL_CLASS(TCustomEditExt, TConrolTxtExt)
public:
  using TConrolTxtExt::TConrolTxtExt;
};

class TCustomMemoExt : public TCustomEditExt {
  RTL_CLASS(TCustomMemoExt, TCustomEditExt)
public:
  explicit TCustomMemoExt(TComponent* AComponent);
  bool HasText() const override { return FHasLines; }

private:
  bool FHasLines;
};

class TCustomComboBoxExt : public TCustomEditExt {
  RTL_CLASS(TCustomComboBoxExt, TCustomEditExt)
public:
  using TCustomEditExt::TCustomEditExt;

protected:
  // Hint, text, then the items; the selected item stays selected.
  void Refresh() override;
  void HandleMessage(TMessage& Message) override;
};

class TButtonControlExt : public TConrolTxtExt {
  RTL_CLASS(TButtonControlExt, TConrolTxtExt)
public:
  using TConrolTxtExt::TConrolTxtExt;
};

class TCustomLabelExt : public TConrolTxtExt {
  RTL_CLASS(TCustomLabelExt, TConrolTxtExt)
public:
  using TConrolTxtExt::TConrolTxtExt;
};

class TCustomListBoxExt : public TConrolExt {
  RTL_CLASS(TCustomListBoxExt, TConrolExt)
public:
  using TConrolExt::TConrolExt;

protected:
  // Hint, then the items.
  void Refresh() override;
  void HandleMessage(TMessage& Message) override;
};

class TMenuItemExt : public TComponentExt {
  RTL_CLASS(TMenuItemExt, TComponentExt)
public:
  using TComponentExt::TComponentExt;
  String GetText() const override;

protected:
  void Refresh() override;
};

class TCustomActionExt : public TComponentExt {
  RTL_CLASS(TCustomActionExt, TComponentExt)
public:
  using TComponentExt::TComponentExt;
  String GetText() const override;

protected:
  void Refresh() override;
};

// Every field has a display label.
class TFieldExt : public TComponentExt {
  RTL_CLASS(TFieldExt, TComponentExt)
public:
  using TComponentExt::TComponentExt;
  static bool CanHandle(TComponent*) { return true; }
  String GetText() const override;

protected:
  void Refresh() override;
};

// The editors' check box keeps its caption in its Properties.
class TCustomcxCheckBoxExt : public TComponentExt {
  RTL_CLASS(TCustomcxCheckBoxExt, TComponentExt)
public:
  using TComponentExt::TComponentExt;
  String GetText() const override;

protected:
  void Refresh() override;
};

// The adapter class for Component, nil when none takes it.
const TComponentExtClass* AdapterClassFor(TComponent* Component);
