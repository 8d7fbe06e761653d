/*
 * Fires OnCreate and OnDestroy for a data module, with FOldCreateOrder deciding whether they run
 * inside CreateModule and DestroyModule or from the construction hooks around them.
 */
#include "vcl/DataModule.h"

void TDataModule::AfterConstruction() {
  CreateModule();
  if (!FOldCreateOrder) DoCreate();
}

void TDataModule::BeforeDestruction() {
  if (!FOldCreateOrder) DoDestroy();
  DestroyModule();
  TComponent::BeforeDestruction();
}

void TDataModule::CreateModule() {
  if (FOldCreateOrder) DoCreate();
}

void TDataModule::DestroyModule() {
  if (FOldCreateOrder) DoDestroy();
}

void TDataModule::DoCreate() {
  if (FOnCreate) FOnCreate(this);
}

void TDataModule::DoDestroy() {
  if (FOnDestroy) FOnDestroy(this);
}
