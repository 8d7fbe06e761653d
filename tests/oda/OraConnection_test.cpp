/*
 * Runs Oracle-style SQL and PL/SQL blocks through a connection backed by SQLite and checks
 * results, types and errors. The fixture writes routines as rows of ORA_ROUTINES, variables as
 * rows of ORA_PACKAGE_VARIABLES and two accounts into a fresh file; the tests then call them by
 * name. Results are read through the connection itself, or with driver SQL on the same handle to
 * see what was really stored. Every test has its own file and open transaction, so changes do not
 * carry over and the starting balances are 100 and 50.
 */
#include "oda/OraConnection.h"

#include <gtest/gtest.h>

#include "OdaTestDatabase.h"
#include "oda/OraError.h"

namespace {

// A small bank in schema KMR: a table, a package of routines and variables.
class OraConnectionTest : public testing::Test {
protected:
  // Each routine is a row whose BODY uses the parameter names as binds. An output is returned by a
  // column alias, as in DEPOSIT's closing SELECT BALANCE AS P_BALANCE. BREAK_ACCOUNT zeroes a
  // balance and then inserts an ID that exists already, so it fails on the primary key after a
  // change has been made.
  OraConnectionTest() : Db(OdaRoutineStorageFile()) {
    Db.Exec(R"(
      CREATE TABLE KMR.ACCOUNTS (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40), OPENED DATE, BALANCE NUMBER(10, 2));
      INSERT INTO KMR.ACCOUNTS VALUES (1, 'Иванов', '2024-01-10 09:30:00', 100), (2, 'Петрова', '2024-03-05 00:00:00', 50);
      INSERT INTO KMR.ORA_ROUTINES (PACKAGE_NAME, ROUTINE_NAME, KIND, PARAMS, RETURN_TYPE, BODY) VALUES
      ('BANK', 'DEPOSIT', 'PROCEDURE', 'P_ID IN NUMBER, P_AMOUNT IN NUMBER, P_BALANCE OUT NUMBER', NULL,
       'UPDATE ACCOUNTS SET BALANCE = BALANCE + :P_AMOUNT WHERE ID = :P_ID;
        SELECT BALANCE AS P_BALANCE FROM ACCOUNTS WHERE ID = :P_ID'),
      ('BANK', 'DOUBLE_IT', 'PROCEDURE', 'P_VALUE IN OUT NUMBER', NULL, 'SELECT :P_VALUE * 2 AS P_VALUE'),
      ('BANK', 'RENAME', 'PROCEDURE', 'P_ID NUMBER, P_NAME VARCHAR2', NULL,
       'UPDATE ACCOUNTS SET NAME = :P_NAME WHERE ID = :P_ID'),
      ('BANK', 'BREAK_ACCOUNT', 'PROCEDURE', 'P_ID IN NUMBER', NULL,
       'UPDATE ACCOUNTS SET BALANCE = 0 WHERE ID = :P_ID; INSERT INTO ACCOUNTS (ID) VALUES (:P_ID)'),
      ('BANK', 'BALANCE_OF', 'FUNCTION', 'P_ID IN NUMBER', 'NUMBER',
       'SELECT BALANCE FROM ACCOUNTS WHERE ID = :P_ID'),
      ('BANK', 'ACCOUNTS_SINCE', 'FUNCTION', 'P_DATE IN DATE', 'SYS_REFCURSOR',
       'SELECT ID, NAME, OPENED FROM ACCOUNTS WHERE OPENED >= :P_DATE ORDER BY ID'),
      ('BANK', 'CLOSE_ALL', 'FUNCTION', '', 'NUMBER', 'DELETE FROM ACCOUNTS; SELECT 1'),
      ('', 'OWNER_NAME', 'FUNCTION', '', 'VARCHAR2', 'SELECT ORA_USER()');
      INSERT INTO KMR.ORA_PACKAGE_VARIABLES VALUES ('BANK', 'RATE', 'NUMBER', '7.5'), ('BANK', 'TITLE', 'VARCHAR2(20)', 'Вклад');
    )");
  }

  TOraConnection& Connection() { return Db.Connection(); }

  // The list is copied in, filled by the call and returned, so tests can pass a literal list and
  // read the outputs from the result.
  TOraParamValues Run(const String& Sql, TOraParamValues Params) {
    Connection().Prepare(Sql)->Execute(Params);
    return Params;
  }

  // The result refers into Params. With a temporary list from Run it is valid just to the end of
  // the same expression, so store a copy if it is needed longer.
  static const Variant& ValueOf(const TOraParamValues& Params, const String& Name) {
    for (const TOraParamValue& Param : Params)
      if (Param.Name == Name) return Param.Value;
    throw std::runtime_error("no parameter " + Name);
  }

  TOdaTestDatabase Db;
};

TEST_F(OraConnectionTest, OutParametersAndFunctionResultsComeBack) {
  auto Deposit = Connection().Prepare("begin KMR.BANK.DEPOSIT(:ID, :AMOUNT, :BALANCE); end;");
  ASSERT_TRUE(Deposit->IsPLSQL());
  ASSERT_EQ(Deposit->Params().size(), 3u);
  EXPECT_EQ(Deposit->Params()[2].Direction, TOraParamDirection::Output);
  EXPECT_EQ(Deposit->Params()[0].Type.DataType, TOraDataType::Float);
  // The names differ in case from :ID and :AMOUNT and must still match. BALANCE is left out and is
  // added as an output: 100 + 25.5 gives 125.5.
  TOraParamValues Params{{"id", 1}, {"Amount", 25.5}};
  Deposit->Execute(Params);
  EXPECT_EQ(ValueOf(Params, "BALANCE"), Variant(125.5));

  // An IN OUT parameter uses one entry both ways: V goes in as 21 and is overwritten with 42.
  EXPECT_EQ(ValueOf(Run("begin BANK.DOUBLE_IT(:V); end;", {{"V", 21}}), "V"), Variant(42.0));
  EXPECT_EQ(ValueOf(Run("begin :R := bank.balance_of(2); end;", {}), "R"), Variant(50.0));
  EXPECT_EQ(ValueOf(Run("begin :R := KMR.OWNER_NAME; end;", {}), "R"), Variant("KMR"));
}

TEST_F(OraConnectionTest, ACursorFunctionGivesTypedRows) {
  TOraParamValues Params{{"D", VarFromDateTime(EncodeDate(2024, 1, 1))}};
  Connection().Prepare("begin :RESULT := KMR.BANK.ACCOUNTS_SINCE(:D); end;")->Execute(Params);
  // Only D was supplied, so RESULT is added behind it and is the last entry.
  std::shared_ptr<TOraCursor> Cursor = Params.back().Cursor;
  ASSERT_TRUE(Cursor);
  ASSERT_EQ(Cursor->Columns().size(), 3u);
  // The types come from the declarations of ACCOUNTS: NUMBER gives Float and VARCHAR2(40) gives
  // String with size 40.
  EXPECT_EQ(Cursor->Columns()[0].Type.DataType, TOraDataType::Float);
  EXPECT_EQ(Cursor->Columns()[1].Type.DataType, TOraDataType::String);
  EXPECT_EQ(Cursor->Columns()[1].Type.Size, 40);
  EXPECT_EQ(Cursor->Columns()[2].Name, "OPENED");
  auto Rows = OdaFetchAll(*Cursor);
  ASSERT_EQ(Rows.size(), 2u);
  EXPECT_EQ(Rows[0][1], Variant("Иванов"));
  EXPECT_EQ(Rows[0][2].Type(), varDate);
  EXPECT_DOUBLE_EQ(Rows[0][2].AsDateTime(), EncodeDate(2024, 1, 10) + EncodeTime(9, 30, 0, 0));

  // 1 February lies between the opening dates of 10 January and 5 March, so just the second
  // account is left.
  Params = {{"D", VarFromDateTime(EncodeDate(2024, 2, 1))}};
  Connection().Prepare("begin :RESULT := KMR.BANK.ACCOUNTS_SINCE(:D); end;")->Execute(Params);
  EXPECT_EQ(OdaFetchAll(*Params.back().Cursor).size(), 1u);
}

TEST_F(OraConnectionTest, StoredFunctionsAndPackageVariablesAreReachedByName) {
  auto Cursor = Connection()
                    .Prepare("SELECT KMR.BANK.BALANCE_OF(a.ID) AS B, KMR.OWNER_NAME() AS U "
                             "FROM KMR.ACCOUNTS a WHERE a.ID = :ID")
                    ->Open({{"ID", 2}});
  auto Rows = OdaFetchAll(*Cursor);
  ASSERT_EQ(Rows.size(), 1u);
  EXPECT_EQ(Rows[0][0], Variant(50));
  EXPECT_EQ(Rows[0][1], Variant("KMR"));

  EXPECT_EQ(Connection().ReadPackageVariable("KMR.BANK", "rate"), Variant(7.5));
  EXPECT_EQ(ValueOf(Run("begin :T := BANK.TITLE; end;", {}), "T"), Variant("Вклад"));
  EXPECT_THROW(Connection().ReadPackageVariable("BANK", "NOPE"), EOraError);
}

TEST_F(OraConnectionTest, ABlockSentAgainIsResolvedAgainstTheVariablesDeclaredNow) {
  // The same text is run twice with a change in between: first RATE is a variable of 7.5, then a
  // function giving 8. A resolution remembered by text alone would still look for the variable.
  const char* Read = "begin :R := BANK.RATE; end;";
  EXPECT_EQ(ValueOf(Run(Read, {}), "R"), Variant(7.5));
  Db.Exec(R"(
    DELETE FROM KMR.ORA_PACKAGE_VARIABLES WHERE VARIABLE_NAME = 'RATE';
    INSERT INTO KMR.ORA_ROUTINES (PACKAGE_NAME, ROUTINE_NAME, KIND, PARAMS, RETURN_TYPE, BODY)
    VALUES ('BANK', 'RATE', 'FUNCTION', '', 'NUMBER', 'SELECT 8');
  )");
  EXPECT_EQ(ValueOf(Run(Read, {}), "R"), Variant(8.0));
}

TEST_F(OraConnectionTest, UnknownRoutinesAndMisusedCallsFailAtPrepare) {
  struct TError {
    const char* Sql;
    const char* Named;
  } Cases[] = {
      {"begin KMR.BANK.NOPE(:A); end;", "KMR.BANK.NOPE"},
      {"SELECT KMR.BANK.NOPE(1) FROM DUAL", "KMR.BANK.NOPE"},
      {"begin :R := OTHER.BANK.BALANCE_OF(1); end;", "OTHER.BANK.BALANCE_OF"},
      {"begin KMR.BANK.BALANCE_OF(1); end;", "not assigned"},
      {"begin :R := KMR.BANK.RENAME(1, 'x'); end;", "gives no value"},
      {"begin KMR.BANK.RENAME(1); end;", "takes 2 arguments"},
      {"begin KMR.BANK.DOUBLE_IT(5); end;", "must be a bind variable"},
      {"SELECT * FROM KMR.ACCOUNTS WHERE ROWNUM < 2", "ROWNUM"},
      {"SELECT * FROM KMR.NO_SUCH_TABLE", "NO_SUCH_TABLE"},
      {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", "one statement"},
      {"WITH d AS (SELECT 1 FROM DUAL) DELETE FROM KMR.ACCOUNTS", "only a SELECT"},
  };
  // Prepare is called without Execute, so each error must be raised before anything runs. The
  // message has to contain the Named text; a case without an error is recorded and the loop goes
  // on.
  for (const TError& Case : Cases) {
    try {
      Connection().Prepare(Case.Sql);
      ADD_FAILURE() << "no error for " << Case.Sql;
    } catch (const EOraError& E) {
      EXPECT_NE(E.Message().find(Case.Named), String::npos) << Case.Sql << "\n  " << E.Message();
    }
  }
}

TEST_F(OraConnectionTest, QuotesInValuesAndLiteralsStayInside) {
  // The value contains a quote, a bracket and a second statement, so it is stored unchanged only
  // if it is bound and not pasted into the SQL.
  const String Hostile = "x'); DELETE FROM ACCOUNTS; --";
  // Execute writes into its list and so needs an object it can modify; the pointer's temporary
  // lives until the call has returned.
  Connection().Prepare("INSERT INTO KMR.ACCOUNTS (ID, NAME) VALUES (:ID, :NAME)")->Execute(
      *std::make_unique<TOraParamValues>(TOraParamValues{{"ID", 3}, {"NAME", Hostile}}));
  Run("begin KMR.BANK.RENAME(1, 'O''Brien''); --'); end;", {});
  EXPECT_EQ(Db.Scalar("SELECT NAME FROM KMR.ACCOUNTS WHERE ID = 3"), Hostile);
  EXPECT_EQ(Db.Scalar("SELECT NAME FROM KMR.ACCOUNTS WHERE ID = 1"), "O'Brien'); --");
  // Two accounts from the fixture and the inserted one make 3, so the DELETE inside the value was
  // not run.
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.ACCOUNTS"), "3");

  auto Rows = OdaFetchAll(*Connection().Prepare("SELECT 'a'' OR ''1''=''1' FROM DUAL")->Open({}));
  EXPECT_EQ(Rows[0][0], Variant("a' OR '1'='1"));
}

TEST_F(OraConnectionTest, EmptyTextIsNullAndEveryBindNeedsAValue) {
  Run("begin KMR.BANK.RENAME(1, :NAME); end;", {{"NAME", ""}});
  // Scalar writes a null as the text NULL, so this shows that the empty name was stored as null.
  EXPECT_EQ(Db.Scalar("SELECT NAME FROM KMR.ACCOUNTS WHERE ID = 1"), "NULL");
  auto Select = Connection().Prepare("SELECT NAME FROM KMR.ACCOUNTS WHERE ID = :ID AND NAME = :NAME");
  // A missing input is an error and is not taken as null, unlike a missing output, which is added
  // to the list.
  EXPECT_THROW(Select->Open({{"ID", 1}}), EOraError);
  EXPECT_THROW(Run("begin KMR.BANK.RENAME(:ID, 'x'); end;", {}), EOraError);
}

TEST_F(OraConnectionTest, AFailingBlockLeavesNothingBehind) {
  // The deposit succeeds and the second call then fails, after setting balance 2 to 0. Both calls
  // belong to one block, so the balances must return to 100 and 50.
  EXPECT_THROW(Run("begin KMR.BANK.DEPOSIT(1, 10, :B); KMR.BANK.BREAK_ACCOUNT(2); end;", {}), EOraError);
  EXPECT_THROW(Run("begin KMR.BANK.BREAK_ACCOUNT(2); end;", {}), EOraError);
  EXPECT_EQ(Db.Scalar("SELECT BALANCE FROM KMR.ACCOUNTS WHERE ID = 1"), "100");
  EXPECT_EQ(Db.Scalar("SELECT BALANCE FROM KMR.ACCOUNTS WHERE ID = 2"), "50");
  Run("begin KMR.BANK.DEPOSIT(1, 10, :B); end;", {});
  EXPECT_EQ(Db.Scalar("SELECT BALANCE FROM KMR.ACCOUNTS WHERE ID = 1"), "110");
  // Inside the transaction the deposit opened, a failing call undoes only itself.
  EXPECT_THROW(Run("begin KMR.BANK.BREAK_ACCOUNT(2); end;", {}), EOraError);
  EXPECT_EQ(Db.Scalar("SELECT BALANCE FROM KMR.ACCOUNTS WHERE ID = 1"), "110");
  EXPECT_EQ(Db.Scalar("SELECT BALANCE FROM KMR.ACCOUNTS WHERE ID = 2"), "50");
}

TEST_F(OraConnectionTest, DecodeAndOuterJoinsKeepOracleMeaning) {
  // Just R1 has a mark matching both 'G' and 'Q1'. R2 differs in the query name and R3 in the
  // guid, so the ticks are '+', '-', '-'. Were the two literal conditions applied after the join,
  // R2 and R3 would vanish.
  Db.Exec(R"(
    CREATE TABLE KMR.V_ITEMS (ID NUMBER, ROWID_QUERY VARCHAR2(18));
    CREATE TABLE KMR.MARKS (GUID VARCHAR2(36), NAME_QUERY VARCHAR2(50), ROWID_QUERY VARCHAR2(18));
    INSERT INTO KMR.V_ITEMS VALUES (1, 'R1'), (2, 'R2'), (3, 'R3');
    INSERT INTO KMR.MARKS VALUES ('G', 'Q1', 'R1'), ('G', 'Q2', 'R2'), ('H', 'Q1', 'R3');
  )");
  auto Cursor = Connection()
                    .Prepare("SELECT DECODE(x.guid, NULL, '-', '+') AS rcheck, v.* "
                             "FROM KMR.V_ITEMS v, KMR.MARKS x "
                             "WHERE 'G' = x.guid(+) AND 'Q1' = x.name_query(+) AND v.rowid_query = x.rowid_query(+) "
                             "ORDER BY ID")
                    ->Open({});
  // The alias is written in lower case and reported in upper case, as Oracle does with unquoted
  // names.
  EXPECT_EQ(Cursor->Columns()[0].Name, "RCHECK");
  auto Rows = OdaFetchAll(*Cursor);
  ASSERT_EQ(Rows.size(), 3u);  // unmarked rows stay
  EXPECT_EQ(Rows[0][0], Variant("+"));
  EXPECT_EQ(Rows[1][0], Variant("-"));
  EXPECT_EQ(Rows[2][0], Variant("-"));
}

TEST_F(OraConnectionTest, AReadOnlySelectRefusesEveryWrite) {
  EXPECT_EQ(Connection().SelectReadOnly("SELECT ID FROM KMR.ACCOUNTS ORDER BY ID").Rows.size(), 2u);
  // The refused texts include writes that are not plain to see: a second statement after a select,
  // and a function whose body deletes. A bind is refused as well, since this call takes no values.
  for (const char* Refused : {"DELETE FROM KMR.ACCOUNTS", "SELECT 1 FROM DUAL; DELETE FROM KMR.ACCOUNTS",
                              "SELECT KMR.BANK.CLOSE_ALL() FROM DUAL", "SELECT ID FROM KMR.ACCOUNTS WHERE ID = :ID",
                              "WITH d AS (DELETE FROM KMR.ACCOUNTS) SELECT 1"})
    EXPECT_THROW(Connection().SelectReadOnly(Refused), EOraError) << Refused;
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.ACCOUNTS"), "2");
  // The restriction must end with each call, failed ones included: the deposit that follows raises
  // 100 to 101.
  Run("begin KMR.BANK.DEPOSIT(1, 1, :B); end;", {});  // writable again afterwards
  EXPECT_EQ(Db.Scalar("SELECT BALANCE FROM KMR.ACCOUNTS WHERE ID = 1"), "101");
}

}  // namespace
