#pragma once
// Drives a service form through its controls as a user does: every command
// that changes anything is one input through the control's own click,
// change, key or scroll path, followed by the message loop and the idle
// action update (HandleInput). The form's own methods are never called.
// Components are found by their names in the form.
#include <iosfwd>
#include <memory>

#include "ScriptReader.h"

class TComponent;
class TCustomForm;

class TFormDriver {
public:
  // Prints what commands show to Out. The form may go away at any time
  // (it frees itself when it is closed); the driver then knows it.
  TFormDriver(TCustomForm& Form, std::ostream& Out);
  ~TFormDriver();
  TFormDriver(const TFormDriver&) = delete;
  TFormDriver& operator=(const TFormDriver&) = delete;

  // nil once the form is gone.
  TCustomForm* Form() const;
  // Runs a command other than an answer or quit; raises EScriptError when it
  // cannot run (no form, an unknown component, one of the wrong kind, an
  // item or field it does not have, a control the user cannot reach).
  void Run(const TScriptCommand& Command);

private:
  class TWatch;

  void Perform(const TScriptCommand& Command);
  TCustomForm& Alive() const;
  TComponent* Find(const String& Name) const;

  void Show(const TScriptCommand& Command);
  void Click(const TScriptCommand& Command);
  void Select(const TScriptCommand& Command);
  void Check(const TScriptCommand& Command);
  void Goto(const TScriptCommand& Command);
  void Focus(const TScriptCommand& Command);
  void Key(const TScriptCommand& Command);
  void Period(const TScriptCommand& Command);
  void Mode(const TScriptCommand& Command);
  void Option(const TScriptCommand& Command);
  void Folder(const TScriptCommand& Command);
  void Wait(const TScriptCommand& Command);
  void Close();

  // The form's first component of class T; raises naming What when there is none.
  template <class T>
  T& FormsOwn(const char* What) const;

  std::ostream& FOut;
  std::unique_ptr<TWatch> FWatch;
};
