/*
 * Checks where a data module's OnCreate and OnDestroy fall relative to its own creation and
 * destruction steps under each setting of OldCreateOrder. The module logs its steps and events,
 * and each case builds and frees one module, then compares the whole log.
 */
#include "vcl/DataModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TLog = std::vector<String>;

// A module whose own construction and destruction steps and events log
// themselves, with a stored component made by its constructor.
class TLoggingModule : public TDataModule {
public:
  TLoggingModule(TLog& Log, bool OldCreateOrder) : TDataModule(nullptr), FLog(Log) {
    SetOldCreateOrder(OldCreateOrder);
    (new TComponent(this))->SetName("Stored");
    // The handlers must be set in the constructor, since Construct runs the creation phase
    // straight after it.
    SetOnCreate(MakeEvent<&TLoggingModule::ModuleCreate>(this));
    SetOnDestroy(MakeEvent<&TLoggingModule::ModuleDestroy>(this));
  }

protected:
  void CreateModule() override {
    TDataModule::CreateModule();
    FLog.push_back("create steps");
  }
  void DestroyModule() override {
    // The mirror of CreateModule: the derived step comes before the base call here and after it
    // there.
    FLog.push_back("destroy steps");
    TDataModule::DestroyModule();
  }

private:
  // A "?" in the log would mean that the event ran while the stored component was not there.
  void ModuleCreate(TObject*) { FLog.push_back(FindComponent("Stored") ? "OnCreate" : "?"); }
  void ModuleDestroy(TObject*) { FLog.push_back(FindComponent("Stored") ? "OnDestroy" : "?"); }

  TLog& FLog;
};

TEST(TDataModule, CreationOrderPlacesTheEventsAroundTheModulesOwnSteps) {
  const struct {
    bool OldCreateOrder;
    TLog Expected;
  } Cases[] = {
      {true, {"OnCreate", "create steps", "destroy steps", "OnDestroy"}},
      {false, {"create steps", "OnCreate", "OnDestroy", "destroy steps"}},
  };
  for (const auto& Case : Cases) {
    TLog Log;
    Free(Construct<TLoggingModule>(Log, Case.OldCreateOrder));
    EXPECT_EQ(Log, Case.Expected) << "old creation order " << Case.OldCreateOrder;
  }
}

}  // namespace
