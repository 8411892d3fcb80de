// "Настройка": its set-up, the relay-mode exclusions, the date list with its dialog, and writes
// that reach the simulated meter.
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>

#include "SimPageSupport.h"
#include "ViewPagesSupport.h"
#include "dialogs/WinSumDatesDlg.h"
#include "pages/Page2Setup.h"
#include "pages/ParametersPage.h"

namespace lumenor::test {
namespace {

// Columns are checked first, then the filled page, then its layout once the window is up; each
// stage relies on the state the one before it left.
TEST(Page2Setup, StartsWithItsColumnsFieldsAndTheTwoDefaultDateRows) {
    PageHost host;
    auto* page = host.Add<TPage2Setup>(QStringLiteral("Настройка"));
    // ExpectColumns also requires an empty list, so it has to run before UpdatePage puts the two
    // default rows in.
    ExpectColumns(page->ListView2, {{"Year", "Год", 40, true, 6},
                                    {"Summer", "Перех. на ЛВ", 84, true, 6},
                                    {"Winter", "Перех. на ЗВ", 84, true, 6}});
    // The field starts at its own date, not at the host's fixed clock, which stands at 10 March
    // 2014.
    EXPECT_EQ(page->BeDate2->DateTime(), EncodeDate(2014, 1, 1));
    page->UpdatePage();
    ASSERT_TRUE(host.Show());

    EXPECT_EQ(page->Edit2_2->text(), "");
    EXPECT_EQ(page->Edit2_8->text(), "");
    EXPECT_EQ(page->Combo2_1->currentText(), "2400 бод");
    ASSERT_EQ(page->ListView2->RowCount(), 2);
    // Cells are addressed column first, counted from 1, then row, counted from 0: (1, 0) is the
    // year of the first row.
    EXPECT_EQ(page->ListView2->GetCellValue(1, 0).IntValue(), 2012);
    EXPECT_EQ(page->ListView2->GetCellValue(1, 1).IntValue(), 2013);
    EXPECT_EQ(page->ListView2->ItemIndex(), 0);
    // The list speaks the page's font size, and its dates still fit the fixed columns.
    EXPECT_EQ(QFontInfo(page->ListView2->font()).pixelSize(), QFontInfo(page->font()).pixelSize());
    // The cell holds a packed number, so the text to measure comes from the same number turned
    // into words, not from the cell itself.
    const QString widest = QString::fromStdString(SummerWinterCellText(static_cast<Word>(page->ListView2->GetCellValue(2, 0).IntValue())));
    // 84 is the fixed width of the two date columns given to ExpectColumns above.
    EXPECT_LE(page->ListView2->fontMetrics().horizontalAdvance(widest) + 2, 84 + 4) << widest.toStdString();
    EXPECT_TRUE(page->DelBtn2->isEnabled());
    for (QLineEdit* password : {page->Edit2_17, page->Edit2_18, page->Edit2_19, page->Edit2_20}) {
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(password->maxLength(), 8);
    }
    // Sizes and positions mean something only after the page has been shown and laid out, so this
    // follows host.Show().
    ExpectFitsWithoutClipping(page);
    ExpectNamedByCaption(page);
    // TabOrder leaves out disabled controls. DelBtn2 is in this list because the default rows keep
    // it enabled; with an empty list it would drop out.
    EXPECT_EQ(TabOrder(page).join(","),
              "Edit2_2,WriteBtn2_1,Edit2_17,Edit2_18,WriteBtn2_2,Edit2_19,Edit2_20,WriteBtn2_3,Combo2_1,WriteBtn2_6,"
              "Edit2_8,Edit2_9,Edit2_10,Edit2_11,WriteBtn2_4,CB2_1,CB2_2,CB2_3,CB2_4,CB2_5,CB2_6,WriteBtn2_12,"
              "WriteBtn2_7,WriteBtn2_8,ListView2,AddBtn2,DelBtn2,WriteBtn2_9,BeDate2,SetDTBtn6,BeTime2,SaveBtn6,"
              "SaveCurDTBtn6,WriteBtn2_10,WriteBtn2_11,WriteBtn2_14");
    // The comparison is exact, so the trailing spaces in these captions count.
    const char* relayCaptions[] = {"Отключение по лимиту мощности", "Ограничение по лимиту мощности ",
                                   "Штрафной режим по лимиту мощности ", "Отключение по лимиту энергии ",
                                   "Штрафной режим по лимиту энергии ", "Отключение при перенапряжении "};
    for (int i = 0; i < RelayModeBoxes::Count; ++i) EXPECT_EQ(page->CB2[i]->text().toStdString(), relayCaptions[i]);
    EXPECT_TRUE(host.SaveShot("page2-setup.png"));
}

}  // namespace
}  // namespace lumenor::test

namespace lumenor::test {
namespace {

TEST(Page2Setup, PowerAndEnergyBoxesExcludeEachOtherOnClick) {
    PageHost host;
    auto* page = host.Add<TPage2Setup>(QStringLiteral("Настройка"));
    ASSERT_TRUE(host.Show());
    // click() acts as a user's click and emits clicked; setChecked() would not, and handlers tied
    // to that signal would stay idle.
    auto click = [&](int box) { page->CB2[box]->click(); };
    // One character per box in index order, "x" for checked: "..x..x" means that CB2_3 and CB2_6
    // are on.
    auto marks = [&] {
        QString m;
        for (QCheckBox* box : page->CB2) m += box->isChecked() ? u'x' : u'.';
        return m;
    };
    click(0);
    click(2);
    click(5);
    EXPECT_EQ(marks(), "..x..x");
    click(1);
    EXPECT_EQ(marks(), ".x...x") << "checking CB2_2 unchecks CB2_1 and CB2_3, CB2_6 stays";
    // Boxes 3 and 4 form a second exclusive group: checking 4 clears 3, while box 1 of the power
    // group stays on.
    click(3);
    click(4);
    EXPECT_EQ(marks(), ".x..xx");
    click(4);
    EXPECT_EQ(marks(), ".x...x") << "unchecking changes nothing else";
}

TEST(Page2Setup, DateListAddEditDeleteThroughTheDialog) {
    PageHost host;
    auto* page = host.Add<TPage2Setup>(QStringLiteral("Настройка"));
    // This supplies the two default rows with the first one selected; "Добавить" needs a selected
    // row.
    page->UpdatePage();
    int opened = 0;
    TWinSumDatesDlg seen;
    // Stands in for the modal dialog. It copies what the page passed in before changing anything,
    // then confirms a new item and cancels an edit, so one handler serves both paths below.
    page->ExecDatesDialog = [&](TWinSumDatesDlg& d) {
        ++opened;
        seen.Year = d.Year, seen.SumDay = d.SumDay, seen.SumMonth = d.SumMonth, seen.SumHour = d.SumHour;
        seen.SumEnabled = d.SumEnabled, seen.WinEnabled = d.WinEnabled, seen.bNewItem = d.bNewItem;
        if (!d.bNewItem) return false;
        d.Year = 2025, d.SumDay = 31, d.SumMonth = 3, d.SumHour = 3, d.SumEnabled = true;
        d.WinDay = 27, d.WinMonth = 10, d.WinHour = 3, d.WinEnabled = false;
        return true;
    };
    TBeListView* list = page->ListView2;

    page->AddBtn2->click();
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_TRUE(seen.bNewItem);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->GetCellValue(1, 2).IntValue(), 2025);
    // The cell packs month * 1024 + day * 32 + hour: 31 March, 3 o'clock gives 3072 + 992 + 3 =
    // 4067.
    EXPECT_EQ(list->GetCellValue(2, 2).IntValue(), 4067);
    // The winter date was returned as not enabled, which sets the top bit, 0x8000, on top of the
    // packed 27 October, 3 o'clock.
    EXPECT_EQ(list->GetCellValue(3, 2).IntValue(), 10 * 1024 + 27 * 32 + 3 + 0x8000);
    // A reference to the session's record, so the count checked after the deletions is the current
    // one.
    const TSetupData& setup = host.session.Records->SetupData;
    EXPECT_TRUE(setup.Valid4);
    ASSERT_EQ(setup.SWDates.Count, 3);
    // The record keeps the year without its century: 2025 is stored as 25, while the list shows
    // all four digits.
    EXPECT_EQ(setup.SWDates.Items[2].Year, 25);

    page->ListView2DblClick();  // the dialog gets the row unpacked; "Отмена" changes nothing
    EXPECT_FALSE(seen.bNewItem);
    EXPECT_EQ(seen.Year, 2025);
    EXPECT_EQ(seen.SumDay, 31);
    EXPECT_EQ(seen.SumMonth, 3);
    EXPECT_EQ(seen.SumHour, 3);
    EXPECT_TRUE(seen.SumEnabled);
    EXPECT_FALSE(seen.WinEnabled);
    EXPECT_EQ(list->GetCellValue(2, 2).IntValue(), 4067);

    // No row is chosen between the clicks, yet each must remove one, so the button has to stay
    // usable until the list is empty.
    for (int i = 0; i < 3; ++i) page->DelBtn2->click();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_FALSE(page->DelBtn2->isEnabled());
    EXPECT_EQ(setup.SWDates.Count, 0);
    const int before = opened;
    page->AddBtn2->click();  // without a selected row "Добавить" does nothing
    EXPECT_EQ(opened, before);
}

// Each test gets its own simulated meter and page. Build() must come first, because window and
// page are null until then.
class Page2SetupOnMeter : public SimPageTest<TPage2Setup> {};

TEST_F(Page2SetupOnMeter, LimitsReachTheMeterAndTheRedrawShowsThem) {
    Build();
    Type("Edit2_8", "1000");
    Type("Edit2_9", "200");
    Type("Edit2_10", "3");
    Type("Edit2_11", "60");
    Type("Edit2_17", "typed");  // a redraw empties the password fields
    Click("WriteBtn2_4");
    // The streamed front() is evaluated only if the expectation fails, that is, when there is a
    // box to read.
    EXPECT_TRUE(ui.Boxes().empty()) << ui.Boxes().front();
    // MeterState() returns a copy made under the meter's lock, so it must be taken after the click
    // to show what was written.
    const sim::SimState st = MeterState();
    EXPECT_EQ(st.LimPwr, 1000);
    EXPECT_EQ(st.LimEng, 200);
    EXPECT_EQ(st.FineTarif, 3);
    EXPECT_EQ(st.TimeOff, 60);
    EXPECT_EQ(page->Edit2_8->text(), "1000");
    EXPECT_EQ(page->Edit2_17->text(), "");
}

TEST_F(Page2SetupOnMeter, DatesOfTheListReachTheMeter) {
    Build();
    // Fills the list with the default rows for 2012 and 2013, which are what the button then
    // sends.
    page->UpdatePage();
    Click("WriteBtn2_9");
    EXPECT_TRUE(ui.Boxes().empty()) << ui.Boxes().front();
    const sim::SimState st = MeterState();
    // The meter's dates are keyed by the two-digit year. The assertion stops the test here if 12
    // is absent, before at(12) would throw.
    ASSERT_TRUE(st.SummerWinter.count(12));
    EXPECT_EQ(st.SummerWinter.at(12).Summer, 0x9422);
    EXPECT_EQ(st.SummerWinter.at(13).Winter, 0xA865);
}

TEST_F(Page2SetupOnMeter, ClockFromTheFieldsAndTheDatesItCannotSend) {
    Build();
    page->BeDate2->SetDate(15, 6, 2014);
    page->BeTime2->SetTime(10, 20, 30);
    Click("SaveBtn6");
    EXPECT_TRUE(ui.Boxes().empty()) << ui.Boxes().front();
    // Date values count days, so a minute is 1/1440. The tolerance leaves room for time passing
    // between the write and the check.
    const double oneMinute = 1.0 / 1440;
    EXPECT_NEAR(sim::MeterNow(MeterState()), EncodeDateTime(2014, 6, 15, 10, 20, 30), oneMinute);

    ui.Events.clear();
    page->BeDate2->SetDate(1, 1, 2000);  // its year does not fit the meter's clock
    Click("SaveBtn6");
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"error: Ошибка установки даты"});
    // The window must be enabled again after the error box, so a failed write does not leave it
    // locked.
    EXPECT_EQ(ui.Events.back(), "enable");

    // PortOpened() searches the recorded events, so those of the earlier clicks must go before the
    // final check can speak for this click alone.
    ui.Events.clear();
    page->BeDate2->SetEmpty(true);
    page->BeTime2->SetEmpty(true);
    Click("SaveBtn6");
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"error: Введите дату и время"});
    EXPECT_FALSE(PortOpened());
}

TEST_F(Page2SetupOnMeter, RefusedInputFocusesItsFieldAndOpensNoPort) {
    struct Case {
        const char* Field;
        const char* Text;
        const char* Focused;
        std::string Message;
    };
    // Each case breaks one field. 65536 and 256 are the first values that no longer fit two bytes
    // and one byte.
    const Case cases[] = {
        {"Edit2_8", "65536", "Edit2_8", "error: " + RangeErrorMessage("Лимит мощности")},
        {"Edit2_10", "9", "Edit2_10", "error: " + RangeErrorMessage("Штрафной тариф")},
        {"Edit2_11", "256", "Edit2_11", "error: " + RangeErrorMessage("Длительность отключения")},
    };
    Build();
    // QApplication::focusWidget() reports a widget only while the application has an active
    // window, so the focus checks need this.
    ASSERT_TRUE(ShowActive(*window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        ui.Events.clear();
        // All four fields return to a valid "1" before the bad text goes in; otherwise the 65536
        // of the first case would still be there in the second.
        for (const char* f : {"Edit2_8", "Edit2_9", "Edit2_10", "Edit2_11"}) Type(f, "1");
        Type(c.Field, c.Text);
        Click("WriteBtn2_4");
        EXPECT_EQ(ui.Boxes(), std::vector<std::string>{c.Message});
        EXPECT_EQ(QApplication::focusWidget(), Find(c.Focused));
        EXPECT_FALSE(PortOpened());
    }
}

TEST_F(Page2SetupOnMeter, DifferingPasswordsAndDeclinedFourTariffsSendNothing) {
    Build();
    ASSERT_TRUE(ShowActive(*window));
    Type("Edit2_17", "abc");
    Type("Edit2_18", "abd");
    Click("WriteBtn2_2");
    EXPECT_EQ(ui.Boxes(), std::vector<std::string>{"error: Ошибка ввода пароля"});
    EXPECT_EQ(QApplication::focusWidget(), Find("Edit2_17"));

    // Drops the password error, so that the box counted next can only come from the tariff
    // question.
    ui.Events.clear();
    Click("WriteBtn2_11");  // the recording interface answers "Нет"
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_NE(ui.Boxes()[0].find("то все они будут учитываться по тарифу 4. Продолжить?"), std::string::npos);
    EXPECT_FALSE(PortOpened());
}

}  // namespace
}  // namespace lumenor::test
