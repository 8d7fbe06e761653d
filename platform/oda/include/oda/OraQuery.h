#pragma once
// The query components. TOraQuery and TSmartQuery are separate classes of
// the same kind; TOraStoredProc (OraStoredProc.h) is a TCustomOraQuery too,
// but no TOraQuery.
#include "oda/OraDataSet.h"

class TCustomOraQuery : public TOraDataSet {
  RTL_CLASS(TCustomOraQuery, TOraDataSet)
public:
  using TOraDataSet::TOraDataSet;

  void ExecSQL() { Execute(); }
};

class TOraQuery : public TCustomOraQuery {
  RTL_CLASS(TOraQuery, TCustomOraQuery)
public:
  using TCustomOraQuery::TCustomOraQuery;
};

class TSmartQuery : public TCustomOraQuery {
  RTL_CLASS(TSmartQuery, TCustomOraQuery)
public:
  using TCustomOraQuery::TCustomOraQuery;
};
