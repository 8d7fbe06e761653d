/*
 * Opens a real service form through the handshake with a console and checks what the console's
 * host and the recorded message boxes receive as it opens, works, closes or is refused. Open
 * builds the form from the current Console, CloseForm ends it, and Host keeps the boxes shown
 * meanwhile. Console state therefore has to be set before the call that acts on it: version,
 * session and database before Open, the host's answer before CloseForm. Notices gathered by the
 * service host tell whether a form really lived and closed.
 */
#include "uMainBaseForm.h"

#include <gtest/gtest.h>

#include "ClientsServiceForm.h"
#include "rtl/Resources.h"
#include "uQRVResLib.h"

namespace {

using MainBaseForm = ServiceFormTest;

TEST_F(MainBaseForm, OpensThroughTheHandshakeInTheFixedOrder) {
  TClientsForm* F = Open();
  // The data form is whole before the form learns its host and service.
  EXPECT_EQ(ConstructionSteps, (std::vector<String>{"FillFuncAccessList", "OnCreate", "LoadTexts",
                                                    "InitComponents", "SettDBGrid"}));
  // The addresses are compared, so the form has to keep the console's own host object and not a
  // copy of it.
  EXPECT_EQ(F->Host(), &Console->ServiceHost());
  EXPECT_EQ(F->ServiceGUID(), ClientsServiceGuid);
  EXPECT_TRUE(F->Constructed());
  EXPECT_TRUE(F->CanClose());
  EXPECT_EQ(F->GetSession(), Console->MainForm().Session());
  // The query works on the very session of the console's main form. The close test relies on this:
  // committing that one session is what makes the form's marks visible to others.
  EXPECT_EQ(F->OraQuery1->Session(), Console->MainForm().Session());
  EXPECT_EQ(F->OraQuery1->MacroByName("shema")->Value(), "KMR");
  EXPECT_EQ(F->PARAM_PACK->PackageName(), "KMR.PARAM_PACK");
  EXPECT_TRUE(F->OraQuery1->Active());
  EXPECT_EQ(F->OkBtn->Caption(), "Выход");
  // The icon group of the module the form lives in.
  ASSERT_NE(FindResource(HInstance(), "MAINICON", RT_GROUP_ICON), nullptr);
  EXPECT_FALSE(F->Icon().Empty());

  EXPECT_EQ(F->PreparedMacros,
            (std::vector<String>{"OraQuery1.shema", "OraQuery1.guid_service", "OraQuery1.name_query",
                                 "OraQuery1.ORDER", "OraQuery1.FIELD"}));

  IServiceForm* Intf = nullptr;
  ASSERT_EQ(F->QueryInterface(IServiceForm::IID, reinterpret_cast<void**>(&Intf)), S_OK);
  // Both calls answer -1 because the form does not count references. Holding Intf does not keep
  // the form alive, so the pointer must not outlive it.
  EXPECT_EQ(Intf->_AddRef(), -1);
  EXPECT_EQ(Intf->_Release(), -1);
  // A schema through the interface is trimmed; an empty one is the session's user.
  Intf->SetShema(" OTHER ");
  EXPECT_EQ(F->GetShema(), "OTHER");
  EXPECT_EQ(F->OraQuery1->MacroByName("shema")->Value(), "OTHER");
  Intf->SetShema("");
  EXPECT_EQ(F->OraQuery1->MacroByName("shema")->Value(), "KMR");
  Intf->RefreshData();
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text, "TMainBaseForm.RefreshData!");
  EXPECT_TRUE(Console->ServiceHost().Notices().empty());
}

TEST_F(MainBaseForm, WithTheBitmapLibraryTheCloseButtonAndTheCommandsTakeItsGlyphs) {
  TClientsForm* Plain = Open();
  EXPECT_TRUE(Plain->OkBtn->Glyph()->Empty());
  EXPECT_EQ(Plain->ImageList1->Count(), 0);
  // This destroys the first form, so Plain must not be used from here on.
  Form.reset();

  // The bitmap library loaded: this program holds its glyphs.
  ResLibHandle = HInstance();
  TClientsForm* F = Open();
  // The glyphs are taken while the form opens, so the handle can be cleared before the checks. It
  // is global, and left set it would reach the tests that run later in the same process.
  ResLibHandle = 0;
  EXPECT_FALSE(F->OkBtn->Glyph()->Empty());
  EXPECT_EQ(F->OkBtn->NumGlyphs(), 2);
  EXPECT_EQ(F->ImageList1->Count(), 12);
}

TEST_F(MainBaseForm, CloseCommitsTheConsolesSessionAndNotifiesTheHost) {
  TClientsForm* F = Open();
  HandleInput([F] { F->DBGrid1->ClickCell(0); });
  // The expected ids are read while the form is still open. Without the check for an empty text, a
  // click that ticked nothing would let the last comparison pass as empty against empty.
  const String Ticked = TickedRows();
  ASSERT_FALSE(Ticked.empty());
  // Another connection sees the mark only once the service form has gone.
  TOraSession Reader(nullptr);
  Reader.SetServer(Path("Kelvarin.db"));
  Reader.SetUsername("KMR");
  Reader.Connect();
  const String Query = "SELECT rowid_query FROM KMR.x$order_lines_report";
  EXPECT_EQ(Column(Reader, Query), "");
  // The reader disconnects before the close and comes back on a new connection, so its second
  // answer owes nothing to the first read.
  Reader.Disconnect();

  CloseForm();
  ASSERT_EQ(Console->ServiceHost().Notices().size(), 1u);
  const auto& Notice = Console->ServiceHost().Notices()[0];
  EXPECT_EQ(Notice.Sender, nullptr);
  EXPECT_EQ(Notice.ServiceGUID, ClientsServiceGuid);
  EXPECT_EQ(Notice.Code, 1);
  EXPECT_TRUE(Host.Calls().empty()) << "answer 0 shows nothing";
  Reader.Connect();
  EXPECT_EQ(Column(Reader, Query), Ticked);
}

TEST_F(MainBaseForm, HostErrorsAreShownByResultCode) {
  // Each line of the phrase file pairs a Russian text with its English one across a tab. The
  // heading is translated first and then takes the service's name for its %s; the name has no
  // entry and stays Russian.
  WriteFile(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=9\n");
  WriteFile(PhraseFileName,
            "Ошибка загрузки сервиса\tService loading error\nСервис не найден\tService not found\n"
            "Неизвестная ошибка\tUnknown error\nСервис «%s»\tService \"%s\"\n");
  // Answers 2 and 7 share the unknown-error text, while 3 keeps its Russian text although the
  // phrase file has an entry for it.
  const struct {
    Integer Answer;
    const char* Text;
  } Cases[] = {{1, "Service \"Клиенты\"\r\nService loading error"},
               {2, "Service \"Клиенты\"\r\nUnknown error"},
               {3, "Service \"Клиенты\"\r\nСервис не найден"},  // as stored
               {7, "Service \"Клиенты\"\r\nUnknown error"}};
  for (const auto& C : Cases) {
    // The answer is used up by the closing of one form, so each case opens a new one. Clearing the
    // host first leaves just the box of this closing to be counted.
    Open();
    Host.Clear();
    Console->ServiceHost().SetAnswer(C.Answer);
    CloseForm();
    ASSERT_EQ(Host.Calls().size(), 1u) << C.Answer;
    EXPECT_EQ(Host.Calls()[0].Caption, "TMainBaseForm.Destroy");
    EXPECT_EQ(Host.Calls()[0].Text, C.Text);
    EXPECT_EQ(Host.Calls()[0].Flags & MB_ICONMASK, UINT(MB_ICONERROR));
  }
}

TEST_F(MainBaseForm, ConsolesThatCannotServeGetTheCheckTextsAndNoForm) {
  const String NotStandard =
      "TMainBaseForm.CheckConsole: Проверка версии консоли\r\n\"TMainBaseForm\" - запускается только "
      "из стандартной консоли с версией файла не менее 4.0.1.0 !";
  // The first row lies just below the minimum and the second meets it exactly, so only its missing
  // console data refuses it. The last row shows that version parts compare as numbers: as text,
  // "10" would sort before "4".
  const struct {
    const char* Version;
    bool Found;
    bool Database;
    String Text;  // empty: the form opens
  } Cases[] = {
      {"4.0.0.9", true, true,
       "TMainBaseForm.CheckConsole: Консоль: Проверка версии\r\nВерсия файла: 4.0.0.9;Версия "
       "продукта: 4.0.1.7;\r\nНужна консоль с версией файла не ниже 4.0.1.0\r\n"},
      {"4.0.1.0", false, true, NotStandard},
      {"4.0.1.0", true, false, NotStandard},  // no session was handed over
      {"10.0.0.0", true, true, ""},
  };
  for (const auto& C : Cases) {
    FinalizeConsoleHandshake();
    Console.reset();
    // The file is moved after the old console has gone and before the new one starts, so the new
    // console finds no database to connect to.
    if (!C.Database) std::filesystem::rename(Path("Kelvarin.db"), Path("Gone.db"));
    StartConsole(C.Version);
    Console->MainForm().Info().Found = C.Found;
    if (C.Text.empty()) {
      EXPECT_NO_THROW(Open()) << C.Version;
      Form.reset();
      continue;
    }
    try {
      Open();
      ADD_FAILURE() << C.Version << ": the form opened";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), C.Text) << C.Version;
    }
    EXPECT_TRUE(ConstructionSteps.empty()) << "refused before any component existed";
    EXPECT_TRUE(Console->ServiceHost().Notices().empty());
    // The next row needs the database back. Rows that open leave the loop earlier, so they must
    // not ask for a missing database.
    if (!C.Database) std::filesystem::rename(Path("Gone.db"), Path("Kelvarin.db"));
  }
}

TEST_F(MainBaseForm, DatabaseErrorWhileQueriesOpenReachesTheCallerAndNoFormRemains) {
  StartConsole();
  // The view goes after the console has started and before the form opens. The handshake thus
  // succeeds and the error arises only when the form's queries open.
  Exec(*Console->MainForm().Session(), "DROP VIEW KMR.V_KMRCLIENT");
  try {
    Open();
    ADD_FAILURE() << "the form opened";
  } catch (const EDatabaseError& E) {
    EXPECT_NE(AnsiUpperCase(E.Message()).find("V_KMRCLIENT"), String::npos) << E.Message();
  }
  EXPECT_EQ(Form, nullptr);
  // LoadTexts would be the next step, so the error left construction during OnCreate. A form that
  // was never completed sends no closing notice either.
  EXPECT_EQ(ConstructionSteps.back(), "OnCreate");
  EXPECT_TRUE(Console->ServiceHost().Notices().empty());
}

}  // namespace
