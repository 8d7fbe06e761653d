/*
 * Opens a real service form through the console and drives it with keys, clicks and window
 * messages to test what the base form does for its descendants: access rights, row marks, grid
 * drawing and shortcuts, saved sort orders, filter groups, sessions and maximising. The recording
 * host answers the dialogs from prepared answers and keeps their texts, so a test queues its
 * answers before the key press and reads the calls after it. Recorded calls add up until
 * Host.Clear. What a form saves at its end is read by the next one opened, so the order of closing
 * and opening matters.
 */
#include "uBaseForm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ClientsServiceForm.h"
#include "Tarnwell/Colors.h"

namespace {

using BaseForm = ServiceFormTest;

TEST_F(BaseForm, RightsStringSwitchesTheAccessFunctions) {
  // The leading 1 marks a valid string and the remaining characters switch one function each:
  // "1110" gives true, true, false.
  EXPECT_EQ(Open("1110")->Rights, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(Host.Calls().empty());
  // Open constructs the new form before handing it to Form, so without this reset the old and the
  // new form would exist at the same time.
  Form.reset();
  EXPECT_TRUE(Open("")->Rights.empty()) << "an empty string is accepted as it is";
  Form.reset();

  // Not starting with 1: an error box, and the form opens with nothing switched.
  Host.Clear();
  EXPECT_TRUE(Open("0110")->Rights.empty());
  ASSERT_FALSE(Host.Calls().empty());
  EXPECT_NE(Host.Calls()[0].Text.find(": FMode = \"0110\""), String::npos) << Host.Calls()[0].Text;
  Form.reset();

  // A string of the wrong length: no form.
  Console->ServiceHost().SetAnswer(0);
  try {
    // After the leading 1 there are two switches left, while the form has three functions.
    Open("111");
    ADD_FAILURE() << "the form opened";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(),
              "Строка прав доступа не соответствует функциям сервиса\r\nВыполните повторную "
              "регистрацию сервиса в консоли");
  }
  // The exception left Open before the pointer was set, so there is no half-built form to free.
  EXPECT_EQ(Form, nullptr);
}

TEST_F(BaseForm, SpaceAndClickTickRowsAndTheMarksTableHoldsExactlyThem) {
  TClientsForm* F = Open();
  TDBGrid* Grid = F->DBGrid1;
  TDataSet* Clients = F->OraQuery1;
  // The test ticks three different rows, so it cannot run on fewer.
  ASSERT_GE(Clients->RecordCount(), 3);
  PressKey(Grid, VK_SPACE);
  Clients->Next();
  PressKey(Grid, VK_SPACE, {ssShift});
  Clients->Next();
  HandleInput([Grid] { Grid->ClickCell(0); });
  EXPECT_EQ(Count(TickedRows()), 3);
  // The ticks shown in the grid and the rows stored in the marks table are read separately;
  // comparing them finds a tick that reached just one of the two.
  EXPECT_EQ(Marks(), TickedRows());
  // A second press unticks; a click in another column does nothing.
  PressKey(Grid, VK_SPACE);
  HandleInput([Grid] { Grid->ClickCell(1); });
  EXPECT_EQ(Count(TickedRows()), 2);
  EXPECT_EQ(Marks(), TickedRows());
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(BaseForm, CheckColumnIsDrawnAsABoxAndEmptyRowsInTheirOwnColour) {
  TClientsForm* F = Open();
  EXPECT_EQ(F->ActiveControl(), F->DBGrid1) << "the first show focuses the current grid";
  TCanvas* Canvas = F->DBGrid1->Canvas();
  const TRect Cell{0, 0, 20, 16};
  // Paints one check cell and returns the state of the box drawn. The earlier drawings are cleared
  // so that an old box is not found. DFCS_BUTTONCHECK is 0, so "no box" needs a value of its own,
  // 0xFFFF, or it would pass for an unticked box.
  auto Box = [&] {
    Canvas->ClearDrawings();
    F->DBGrid1->PaintCell(Cell, 0, {});
    for (const auto& D : Canvas->Drawings())
      if (D.Kind == TCanvas::dkFrameControl) return D.State;
    return UINT(0xFFFF);
  };
  EXPECT_EQ(Box(), DFCS_BUTTONCHECK);
  PressKey(F->DBGrid1, VK_SPACE);
  EXPECT_EQ(Box(), DFCS_BUTTONCHECK | DFCS_CHECKED);

  // No rows: inactive boxes, other cells in the not-a-record colour unless selected.
  F->OraQuery1->SetFilterSQL("1 = 0");
  F->OraQuery1->Open();
  EXPECT_EQ(Box(), DFCS_BUTTONCHECK | DFCS_INACTIVE);
  Canvas->ClearDrawings();
  // Column 1 is an ordinary cell, and the empty state means it is not selected; a selected one
  // would not get this colour.
  F->DBGrid1->PaintCell(Cell, 1, {});
  const auto& Drawn = Canvas->Drawings();
  EXPECT_TRUE(std::ranges::any_of(Drawn, [](const TCanvas::TDrawing& D) {
    return D.Kind == TCanvas::dkFillRect && D.Color == clNotRecord;
  }));
}

TEST_F(BaseForm, MassMarkingLeavesTheFormEnabledAndTheMarksInStep) {
  TClientsForm* F = Open();
  // One row is ticked to start with, which gives the inversion something to turn round: one ticked
  // row becomes Rows - 1. After that all are marked, then none, and inverting none gives all
  // again.
  HandleInput([F] { F->DBGrid1->ClickCell(0); });
  const Integer Rows = F->OraQuery1->RecordCount();
  const struct {
    void (TBaseForm::*Mark)(TDBGrid*);
    Integer Ticked;
  } Steps[] = {{&TBaseForm::InvertRowMarks, Rows - 1},
               {&TBaseForm::MarkAllRows, Rows},
               {&TBaseForm::UnmarkAllRows, 0},
               {&TBaseForm::InvertRowMarks, Rows}};
  for (const auto& Step : Steps) {
    (F->*Step.Mark)(F->DBGrid1);
    const String Ticked = TickedRows();
    EXPECT_EQ(Count(Ticked), Step.Ticked);
    EXPECT_EQ(Marks(), Ticked);
    EXPECT_TRUE(F->Enabled());
  }
  // Enabling handles what waited for the form; a failing message is shown and the rest follow.
  F->DisableForm(true);
  // Disabling does not add up: after two calls with true, a single call with false enables the
  // form.
  F->DisableForm(true);
  EXPECT_FALSE(F->Enabled());
  // Both messages are posted while the form is disabled and wait in the queue. Two of them are
  // needed to show that the failure of the first does not drop the second.
  PostMessage(F->Handle(), TClientsForm::FailingMessage);
  PostMessage(F->Handle(), TClientsForm::FailingMessage);
  F->DisableForm(false);
  EXPECT_TRUE(F->Enabled());
  ASSERT_EQ(Host.Calls().size(), 2u);
  // $0401 is the message number in hexadecimal, WM_USER + 1; the second line is the text of the
  // exception.
  EXPECT_EQ(Host.Calls()[0].Text, "PeekMessage: $0401\r\nbusy");
  EXPECT_EQ(Host.Calls()[0].Flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
  EXPECT_EQ(F->ActiveControl(), F->DBGrid1) << "the focus comes back";
}

TEST_F(BaseForm, GridShortcutsReachTheDialogLibraryWithTheFormsGrid) {
  TClientsForm* F = Open();
  const struct {
    char Key;
    UINT Kind;
    const char* Text;  // the prompt of the first dialog
    const char* Caption;
  } Keys[] = {{'F', TRecordingUIHost::ckChoose, "Искать в поле", "Клиенты сети"},
              {'S', TRecordingUIHost::ckChoose, "Сортировать по полю", "Клиенты сети"},
              {'A', TRecordingUIHost::ckChoose, "Отобрать записи по полю", "Клиенты сети"},
              {'R', TRecordingUIHost::ckMessageBox, "Клиенты\nRCHECK | NAME |", "Клиенты"}};
  for (const auto& K : Keys) {
    Host.Clear();
    // The answer is queued before the key press because the dialog runs inside PressKey.
    Host.Answer(-1);  // every choice is cancelled
    PressKey(F->DBGrid1, K.Key, {ssCtrl});
    ASSERT_FALSE(Host.Calls().empty()) << K.Key;
    EXPECT_EQ(Host.Calls()[0].Kind, K.Kind) << K.Key;
    // rfind with position 0 tests for a prefix: the box may go on after the text given in the
    // table.
    EXPECT_EQ(Host.Calls()[0].Text.rfind(K.Text, 0), 0u) << K.Key << ": " << Host.Calls()[0].Text;
    EXPECT_EQ(Host.Calls()[0].Caption, K.Caption) << K.Key;
  }
  // Navigation moves the focused grid's rows.
  PressKey(F->DBGrid1, 'L', {ssCtrl, ssAlt});
  EXPECT_EQ(F->OraQuery1->RecNo(), F->OraQuery1->RecordCount());
  PressKey(F->DBGrid1, 'P', {ssCtrl, ssAlt});
  EXPECT_EQ(F->OraQuery1->RecNo(), F->OraQuery1->RecordCount() - 1);
  // So does the wheel: up to the prior row, down to the next.
  HandleInput([F] { F->DBGrid1->MouseWheel({}, 120, {0, 0}); });
  EXPECT_EQ(F->OraQuery1->RecNo(), F->OraQuery1->RecordCount() - 2);
  HandleInput([F] { F->DBGrid1->MouseWheel({}, -120, {0, 0}); });
  EXPECT_EQ(F->OraQuery1->RecNo(), F->OraQuery1->RecordCount() - 1);

  // Without a focused grid the commands only ask for one and the menu stays shut.
  F->OraQuery1->First();
  Host.Clear();
  PressKey(F->OkBtn, 'L', {ssCtrl, ssAlt});
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text, "Выберите таблицу");
  EXPECT_TRUE(F->OraQuery1->Bof());
  HandleInput([F] { F->PopupMenu1->Popup(0, 0); });
  EXPECT_EQ(F->PopupMenu1->PopupCount(), 0);
  // The refused menu adds no message; the one call counted is still the prompt from the key press.
  EXPECT_EQ(Host.Calls().size(), 1u);
  HandleInput([F] { F->DBGrid1->SetFocus(); });
  HandleInput([F] { F->PopupMenu1->Popup(0, 0); });
  EXPECT_EQ(F->PopupMenu1->PopupCount(), 1);

  // Deleting from the keyboard is taken by the empty actions, and a deletion
  // through code is refused silently.
  const Integer Rows = F->OraQuery1->RecordCount();
  Host.Clear();
  PressKey(F->DBGrid1, VK_DELETE, {ssCtrl});
  PressKey(F->DBGrid1, VK_DELETE, {ssCtrl, ssShift});
  // The row count afterwards shows that the record is still there, and the empty call list that no
  // box was shown.
  HandleInput([F] { F->OraQuery1->Delete(); });
  EXPECT_EQ(F->OraQuery1->RecordCount(), Rows);
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(BaseForm, SortOrderChosenIsSavedAndRestoredAtTheNextOpen) {
  TClientsForm* F = Open();
  Host.Answer(0);  // NAME, the first field that may be sorted
  Host.Answer(1);  // descending
  PressKey(F->DBGrid1, 'S', {ssCtrl});
  ASSERT_EQ(F->OraQuery1->MacroByName("FIELD")->Value(), "NAME DESC");
  const String Key = ClientsOrderKey();
  // The name at the top of the descending order. The reopened form must have the same name in its
  // first row, which shows that the saved order reached the query and not just the macro.
  const String Last = F->OraQuery1->FieldByName("NAME")->AsString();
  CloseForm();
  String Saved;
  // KMR is the schema that StartConsole writes into Console.ini.
  ASSERT_TRUE(ReadOrderBy("KMR", Key, Saved));
  EXPECT_EQ(Saved, "NAME DESC");
  EXPECT_FALSE(ReadDefOrderBy("KMR", Key, Saved)) << "the design order is kept only while open";

  F = Open();
  EXPECT_EQ(F->OraQuery1->MacroByName("FIELD")->Value(), "NAME DESC");
  F->OraQuery1->First();
  EXPECT_EQ(F->OraQuery1->FieldByName("NAME")->AsString(), Last);
  // Back to the design order: nothing stays saved.
  F->OraQuery1->MacroByName("FIELD")->SetValue("ID");
  CloseForm();
  EXPECT_FALSE(ReadOrderBy("KMR", Key, Saved));
}

TEST_F(BaseForm, SettingsAreSavedOnceWhetherTheFormIsClosedOrOnlyDestroyed) {
  Open();
  CloseForm();
  // A closed form also frees itself, so both closing and destruction run here; one save shows that
  // the second of them does not repeat it.
  EXPECT_EQ(SettingsSaves, 1);
  Open();
  Form.reset();
  EXPECT_EQ(SettingsSaves, 2);
  // A form that never finished its construction saves nothing.
  try {
    // The wrong length of the rights string makes the constructor throw, so the form's end must
    // not count as a third save.
    Open("111");
  } catch (const Exception&) {
  }
  EXPECT_EQ(SettingsSaves, 2);
}

TEST_F(BaseForm, SavedOrdersThatAreNotFieldNamesNeverReachTheQuery) {
  StartConsole();
  // The order goes into the query as SQL text, so it has to be a list of the query's own fields,
  // each with an optional DESC. Case does not matter, as "id" shows. An unknown name, ASC, a
  // trailing comma or an expression is refused as a whole, and the design order ID is used.
  const struct {
    const char* Saved;
    const char* Field;  // the FIELD macro after the open
    bool Refused;
  } Cases[] = {
      {"NAME DESC, id", "NAME DESC, id", false},
      {"", "", false},
      {"NAMEX", "ID", true},
      {"NAME; DROP TABLE X", "ID", true},
      {"NAME) UNION SELECT NAME FROM KMR.v_group --", "ID", true},
      {"(SELECT CASE WHEN 1=1 THEN NAME ELSE ID END)", "ID", true},
      {"NAME ASC", "ID", true},
      {"NAME,", "ID", true},
  };
  for (const auto& C : Cases) {
    const String Key = ClientsOrderKey();
    WriteOrderBy("KMR", Key, C.Saved);
    Host.Clear();
    TClientsForm* F = Open();
    EXPECT_EQ(F->OraQuery1->MacroByName("FIELD")->Value(), C.Field) << C.Saved;
    // An empty order is accepted and switches the macro off; a refused one leaves it active with
    // ID.
    EXPECT_EQ(F->OraQuery1->MacroByName("FIELD")->Active(), *C.Saved != 0) << C.Saved;
    EXPECT_TRUE(F->OraQuery1->Active()) << C.Saved;
    String Left;
    // A refused order is also removed from the settings, so the box does not come back at the next
    // open.
    EXPECT_EQ(ReadOrderBy("KMR", Key, Left), !C.Refused) << C.Saved;
    ASSERT_EQ(Host.Calls().size(), C.Refused ? 1u : 0u) << C.Saved;
    if (C.Refused) {
      EXPECT_EQ(Host.Calls()[0].Caption, "Ошибка");
      EXPECT_EQ(Host.Calls()[0].Text.rfind("TBaseForm.NotFindFieldForOrder: Не найдено поле "
                                           "сортировки OraQuery1.", 0),
                0u)
          << Host.Calls()[0].Text;
    }
    // Destroying the form saves its settings. That has to happen before the next pass writes its
    // own order, or it could overwrite it.
    Form.reset();
  }
}

// A form whose query opens only after the set-up.
class TLateClientsForm : public TClientsForm {
public:
  using TClientsForm::TClientsForm;

protected:
  // Calls TMainBaseForm directly and so passes over the version in TClientsForm, which leaves the
  // query closed during set-up.
  void FormCreate(TObject* Sender) override { TMainBaseForm::FormCreate(Sender); }
};

TEST_F(BaseForm, ASavedOrderOfAQueryClosedAtSetUpIsCheckedAgainstItsColumns) {
  StartConsole();
  const String Key = ClientsOrderKey();
  const struct {
    const char* Saved;
    const char* Field;
    bool Refused;
  } Cases[] = {{"NAME DESC", "NAME DESC", false}, {"NAME; DROP TABLE X", "ID", true}};
  for (const auto& C : Cases) {
    WriteOrderBy("KMR", Key, C.Saved);
    Host.Clear();
    Form.reset(Construct<TLateClientsForm>("", &Console->ServiceHost()));
    EXPECT_FALSE(Form->OraQuery1->Active());
    // The order has been checked although the query has not been opened yet, so a wrong one is
    // gone before the first open.
    EXPECT_EQ(Form->OraQuery1->MacroByName("FIELD")->Value(), C.Field) << C.Saved;
    EXPECT_EQ(Host.Calls().size(), C.Refused ? 1u : 0u) << C.Saved;
    String Left;
    EXPECT_EQ(ReadOrderBy("KMR", Key, Left), !C.Refused) << C.Saved;
    // Opening the query now shows that the order left in the macro gives a statement that runs.
    Form->OraQuery1->Open();
    Form.reset();
  }
}

TEST_F(BaseForm, FilterGroupWithAChoiceOtherThanAllStandsOut) {
  TClientsForm* F = Open();
  auto* Group = new TRadioGroup(F);
  Group->SetParent(F);
  for (const char* Item : {"все", "Активные"}) Group->Items()->Add(Item);
  // The choice 1 comes first and 0 after it, so the second pass also checks that the highlight is
  // taken away again.
  for (const auto& [Index, Hot] : {std::pair{1, true}, std::pair{0, false}}) {
    Group->SetItemIndex(Index);
    F->FilterRadioButtonClick(Group);
    EXPECT_EQ(Group->Buttons(1)->Font().Color(), Hot ? clHotCaption : clWindowText) << Index;
    EXPECT_EQ(Group->Buttons(0)->Font().Color(), clWindowText) << Index;
  }
  // The handler expects a radio group as its sender, and any other control raises an exception.
  EXPECT_THROW(F->FilterRadioButtonClick(F->DBGrid1), Exception);
}

TEST_F(BaseForm, AComponentLeftOnTheDesignSessionIsReportedWhenItConnects) {
  TClientsForm* F = Open();
  auto* Stray = new TOraQuery(F);
  Stray->SetName("Stray");
  // The query is put on the form's own design session instead of the one the console provides.
  // Opening it makes that session connect, and the report lists the data sets attached to it by
  // name.
  Stray->SetSession(F->MainSession);
  Stray->SQL().SetText("SELECT 1 FROM DUAL");
  HandleInput([Stray] { Stray->Open(); });
  ASSERT_FALSE(Host.Calls().empty());
  EXPECT_EQ(Host.Calls()[0].Text,
            "ВНИМАНИЕ: ClientsForm. Прошел лишний коннект (TOraSession = MainSession, Server = ),"
            "\r\nдля наборов данных: \r\nStray\r\n");
  EXPECT_FALSE(Stray->Active()) << "the design session never reaches a server";
}

// A second grid over a query of a view the schema does not have.
class TBrokenGridForm : public TClientsForm {
  RTL_CLASS(TBrokenGridForm, TClientsForm)
public:
  // The second grid is added in the constructor so that it exists when the base form sets up its
  // grids, which happens while Construct is still running.
  TBrokenGridForm(const String& AMode, TServiceHost* AHost) : TClientsForm(AMode, AHost) {
    auto* Query = new TOraQuery(this);
    Query->SetName("OraQuery2");
    // The statement is well formed, but the view does not exist, so the error appears when the
    // query is prepared.
    Query->SQL().SetText("SELECT * FROM &shema.no_such_view");
    auto* Source = new TDataSource(this);
    Source->SetDataSet(Query);
    Grid2 = new TDBGrid(this);
    Grid2->SetParent(this);
    Grid2->SetDataSource(Source);
  }
  TDBGrid* Grid2;
};

TEST_F(BaseForm, GridOverAQueryThatCannotBePreparedIsReportedAndTheFormOpens) {
  StartConsole();
  // A local owner frees this form at the end of the test body, before TearDown takes the console
  // away.
  std::unique_ptr<TBrokenGridForm, TComponentFree> F(
      Construct<TBrokenGridForm>("", &Console->ServiceHost()));
  ASSERT_EQ(Host.Calls().size(), 1u);
  const auto& Box = Host.Calls()[0];
  EXPECT_EQ(Box.Flags & MB_ICONMASK, UINT(MB_ICONERROR));
  // The box starts with the query's name in capitals; the rest names the method and the query that
  // failed.
  EXPECT_EQ(Box.Text.rfind("\"ORAQUERY2\"\r\n\r\nTBaseForm.SettDBGrid: Ошибка исполнения: "
                           "ClientsForm.OraQuery2.Prepare:\r\n\r\n", 0),
            0u)
      << Box.Text;
  EXPECT_NE(Box.Text.find("Возможные причины ошибки:\r\n1 - Таблица или просмотр не существует;"),
            String::npos);
  EXPECT_EQ(Box.Text.find("---debug"), String::npos) << "debug details only when switched on";
  IPtr<IDBGrid> Adapter;
  F->GridIntList()->FindByGrid(F->Grid2, Adapter);
  EXPECT_NE(Adapter, nullptr) << "the grid is set up all the same";
}

TEST_F(BaseForm, MaximisedFormFillsTheWorkAreaBelowTheConsole) {
  TClientsForm* F = Open();
  TCustomForm& Main = Console->MainForm();
  const struct {
    Integer ConsoleHeight;
    Integer Top, Height;
  } Cases[] = {{200, 200, 840}, {1040, 1040, 274}, {2000, 2000, 274}};
  // The form takes the room between the console's lower edge and 1040: a console of 200 leaves
  // 840. At 1040 or 2000 nothing is left, so the form keeps its own height of 274 and is still
  // placed at the console's edge.
  for (const auto& C : Cases) {
    Main.SetBounds(0, 0, 800, C.ConsoleHeight);
    // The pass before left the form maximised, so it is restored and given its size again, or the
    // 274 would not be there to keep.
    F->SetWindowState(wsNormal);
    F->SetBounds(10, 10, 425, 274);
    SendMessage(F->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_EQ(F->Top(), C.Top) << C.ConsoleHeight;
    EXPECT_EQ(F->Height(), C.Height) << C.ConsoleHeight;
  }
  // Without a main form there is no console edge to measure from, and the form is expected at 500
  // with a height of 600.
  Application->SetMainForm(nullptr);
  F->SetWindowState(wsNormal);
  SendMessage(F->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE);
  EXPECT_EQ(F->Top(), 500);
  EXPECT_EQ(F->Height(), 600);
  // Application is shared, so the main form is put back before the fixture closes the console.
  Application->SetMainForm(&Main);
}

}  // namespace
