#include "uOC_DecorBaseForm.h"

#include "uParamDMInt.h"

TOC_DecorBaseForm::TOC_DecorBaseForm(const String& AMode, TServiceHost* AHost,
                                     const char* AServiceGUID, const char* AIconName)
    : TDecoratedMainBaseForm_1(AMode, AHost, AServiceGUID, AIconName) {
  opTemp_Tbls = new TOraPackage(this);
  opTemp_Tbls->SetName("opTemp_Tbls");
  opTemp_Tbls->SetPackageName("XXX.TEMPORARY_TABLES_PACK");
}

void TOC_DecorBaseForm::InitComponents() {
  GetIntParamDM(FParamDM, GetSession(), GetShema());
  TDecoratedMainBaseForm_1::InitComponents();
}

TMyParam* TOC_DecorBaseForm::ParamByName(const String& Name) {
  return FParamDM ? FParamDM->ParamByName(Name) : nullptr;
}
