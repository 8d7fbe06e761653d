/*
 * Exercises the form layer that takes its e-mail settings from the service parameters. The test
 * form opens up the protected prepare and unprepare steps and can log each parameter read, which
 * shows what is read and when. PrepareByEmail fills three records, for the server, the common
 * message data and the recipient; UnPrepareByEmail releases them, so they may be looked at only
 * between the two calls. The parameter library is linked into the console's folder before the form
 * opens, or left out to see the form work without it.
 */
#include "uOC_DecorBaseForm.h"

#include <gtest/gtest.h>

#include "../FormReposit/ServiceFormFixture.h"

namespace {

// The OC form as it stands, with its own one-row query.
class TOCForm : public TOC_DecorBaseForm {
  RTL_CLASS(TOCForm, TOC_DecorBaseForm)
public:
  TOCForm(const String& AMode, TServiceHost* AHost)
      : TOC_DecorBaseForm(AMode, AHost, "{5B2E9A41-7C3D-4F60-8E1A-93D0C4B7F652}", "MAINICON") {
    SetName("OCForm");
  }
  using TOC_DecorBaseForm::PrepareByEmail;
  using TOC_DecorBaseForm::UnPrepareByEmail;
  // These accessors return references into the form's own records and are used only after
  // PrepareByEmail has filled them.
  const TSMTPConnectInfo& SMTP() const { return *FSMTPInfo; }
  const TEMailMessageComInfo& Common() const { return *FMessageComInfo; }
  const TEMailMessageToInfo& Recipient() const { return *FMessageToInfo; }
  bool Prepared() const { return FEmailPrepared; }

  // Every read of these parameters goes into Reads.
  void WatchReads(std::initializer_list<const char*> Names) {
    for (const char* Name : Names)
      ParamByName(Name)->OnBeforeGetParam = MakeEvent<&TOCForm::ParamRead>(this);
  }
  std::vector<String> Reads;

private:
  // The cast holds because the handler is attached to parameters only, and the sender is the
  // parameter being read.
  void ParamRead(TObject* Sender) { Reads.push_back(static_cast<TMyParam*>(Sender)->Name()); }
};

class OC_DecorBaseForm : public ServiceFormTestOf<TOCForm> {
protected:
  TOCForm* OpenWithParameters() {
    // The form looks for the library while it opens, so the link has to exist before that.
    std::filesystem::create_symlink(BuiltConsoleFolder() / "Quenda.dll", Folder / "Quenda.dll");
    return Open();
  }
};

TEST_F(OC_DecorBaseForm, ReadsTheServiceParametersThroughTheSelectionLibrary) {
  TOCForm* F = OpenWithParameters();
  ASSERT_TRUE(F->HasParamModule());
  EXPECT_EQ(F->ParamByName("E-MAIL&Srv")->GetAsString(), "127.0.0.1");
  EXPECT_EQ(F->ParamByName("E-MAIL&Port")->GetAsInteger(), 2525);
  EXPECT_EQ(F->opTemp_Tbls->PackageName(), "KMR.TEMPORARY_TABLES_PACK");
  EXPECT_EQ(F->opMENUPACK->PackageName(), "KMR.MENUPACK");
  EXPECT_EQ(F->OraQuery1->RecordCount(), 1);
}

TEST_F(OC_DecorBaseForm, WithoutTheSelectionLibraryOpensWithoutParameters) {
  TOCForm* F = Open();
  EXPECT_FALSE(F->HasParamModule());
  // Without the module the form's lookup returns a null pointer, so callers have to check it
  // before using the parameter.
  EXPECT_EQ(F->ParamByName("E-MAIL&Srv"), nullptr);
  EXPECT_TRUE(Host.Calls().empty());
  CloseForm();
  EXPECT_EQ(Console->ServiceHost().Notices().size(), 1u);
}

// The demo database's parameters, each read when its value is needed, in
// the records' order; the login only when the server wants one.
TEST_F(OC_DecorBaseForm, EmailRecordsComeFromTheServiceParametersAtEverySend) {
  TOCForm* F = OpenWithParameters();
  // The password is given a value before the first send so that its absence from the record there
  // has one cause: the server wants no login.
  F->ParamByName("E-MAIL&Wrd")->SetValue("secret");
  F->WatchReads({"E-MAIL&Srv", "E-MAIL&Port", "E-MAIL&ISPswrd", "E-MAIL&Usr", "E-MAIL&Wrd",
                 "E-MAIL&From", "USER_OF_EML", "EML_USER_NAME", "USER_NAME", "FIRM_OF_EML",
                 "EML_FIRM_NAME", "FIRM_NAME", "E-MAIL&Copy", "E-MAIL&Sbct", "E-MAIL&Txt"});
  F->PrepareByEmail();
  // Of the fifteen watched names eleven are read. With no login wanted, the user and password are
  // skipped. The two flags each choose one of a pair: USER_OF_EML is false and leads to USER_NAME,
  // FIRM_OF_EML is true and leads to EML_FIRM_NAME.
  EXPECT_EQ(F->Reads, (std::vector<String>{"E-MAIL&Srv", "E-MAIL&Port", "E-MAIL&ISPswrd",
                                           "E-MAIL&From", "USER_OF_EML", "USER_NAME",
                                           "FIRM_OF_EML", "EML_FIRM_NAME", "E-MAIL&Copy",
                                           "E-MAIL&Sbct", "E-MAIL&Txt"}));
  EXPECT_EQ(F->SMTP().Host.Str(), "127.0.0.1");
  EXPECT_EQ(F->SMTP().Port, 2525);
  EXPECT_FALSE(F->SMTP().NeedLogin);
  EXPECT_TRUE(F->SMTP().UserName.IsEmpty() && F->SMTP().Password.IsEmpty());
  EXPECT_EQ(F->SMTP().AgentName.Str(), "K-Digests");
  EXPECT_EQ(F->Common().Charset.Str(), "Windows-1251");
  EXPECT_EQ(F->Common().FromAddress.Str(), "reports@sevtk.ru");
  EXPECT_EQ(F->Common().FromName.Str(), "Смирнова Ольга Викторовна");
  EXPECT_EQ(F->Common().Organization.Str(), "СТК, отдел отчетности");
  // The recipient's address is not among the service parameters, so preparing leaves it empty. The
  // copy address is empty because its parameter has no value yet.
  EXPECT_TRUE(F->Recipient().ToAddress.IsEmpty() && F->Recipient().CopyAddress.IsEmpty());
  EXPECT_EQ(F->Recipient().Subject.Str(), "Отчеты по электронным талонам");
  EXPECT_EQ(F->Recipient().Body.Str(), "Здравствуйте! Во вложении отчеты по электронным талонам.");
  F->UnPrepareByEmail();

  // Changed between two sends: the next send takes the new values.
  for (const auto& [Name, Value] : std::initializer_list<std::pair<const char*, Variant>>{
           {"E-MAIL&ISPswrd", true}, {"USER_OF_EML", true}, {"FIRM_OF_EML", false},
           {"E-MAIL&Sbct", "Отчеты за март"}, {"E-MAIL&Copy", "copy@sevtk.ru"}})
    F->ParamByName(Name)->SetValue(Value);
  // Each flag is now reversed, so the login is filled in and the other name of each pair is used.
  // The agent name depends on no parameter set here and stays the same.
  F->PrepareByEmail();
  EXPECT_TRUE(F->SMTP().NeedLogin);
  EXPECT_EQ(F->SMTP().UserName.Str(), "reports");
  EXPECT_EQ(F->SMTP().Password.Str(), "secret");
  EXPECT_EQ(F->Common().FromName.Str(), "Отдел отчетности");
  EXPECT_EQ(F->Common().Organization.Str(), "ООО «Северная топливная компания»");
  EXPECT_EQ(F->Recipient().CopyAddress.Str(), "copy@sevtk.ru");
  EXPECT_EQ(F->Recipient().Subject.Str(), "Отчеты за март");
  EXPECT_EQ(F->SMTP().AgentName.Str(), "K-Digests");
  F->UnPrepareByEmail();
}

// Without the parameter module the send says the settings are missing,
// sends nothing and keeps the queue; the records are released.
TEST_F(OC_DecorBaseForm, WithoutParametersTheSendSaysSoAndKeepsTheQueue) {
  TOCForm* F = Open();
  WriteFile("r.xls", "report");
  FilesForEMail()->Add("a@firm.ru", Path("r.xls"));
  // An empty round of input runs between filling the queue and the click, so the form is handled
  // once with the file already queued.
  HandleInput([] {});
  // The answer is stored beforehand because the question comes up while the click is still being
  // handled.
  Host.Answer(IDYES);
  HandleInput([F] { F->btnByEmail->Click(); });
  ASSERT_FALSE(Host.Calls().empty());
  EXPECT_EQ(Host.Calls().back().Text,
            "Не заданы параметры электронной почты: нет модуля параметров сервиса");
  EXPECT_EQ(Host.Calls().back().Flags, UINT(MB_OK | MB_ICONERROR));
  EXPECT_EQ(FilesForEMail()->GetCount(), 1);
  // The flag is down again although the send failed, so the next attempt starts by preparing
  // afresh.
  EXPECT_FALSE(F->Prepared());
  // The queue is not part of the form and would carry the file into later tests.
  FilesForEMail()->Clear();
}

}  // namespace
