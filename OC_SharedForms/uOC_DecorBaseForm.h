#pragma once
// The report-running form of the processing-centre services: its service's
// configuration parameters (e-mail connection and message data) come from
// the parameter data module of the selection library, obtained once when
// the form's components are set up. Without the library the form opens as
// usual and has no parameters, and sends no e-mail.
#include "Quenda/Quenda.h"
#include "uDecoratedMainBaseForm1.h"
#include "uParams.h"

class TOC_DecorBaseForm : public TDecoratedMainBaseForm_1 {
  RTL_CLASS(TOC_DecorBaseForm, TDecoratedMainBaseForm_1)
public:
  TOC_DecorBaseForm(const String& AMode, TServiceHost* AHost, const char* AServiceGUID,
                    const char* AIconName);

  // The parameter of that name; nil without a parameter module.
  TMyParam* ParamByName(const String& Name);
  bool HasParamModule() const { return FParamDM != nullptr; }

  // Stored components.
  TOraPackage* opTemp_Tbls;

protected:
  void InitComponents() override;
  // Fills the e-mail records from the service parameters, each read when
  // its value is needed. Without a parameter module, or with a parameter
  // the module does not have, raises an error saying so; nothing is sent.
  void PrepareByEmail() override;

private:
  // The parameter for the e-mail records; raises naming it when absent.
  TMyParam& EmailParam(const String& Name);

  IPtr<IParamDM> FParamDM;
};
