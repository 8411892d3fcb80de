// "Настройка": its set-up, the relay-mode exclusions, the date list with its dialog, and writes
// that reach the simulated meter.
#include <QCheckBox>
#include <QComboBox>

#include "SimPageSupport.h"
#include "ViewPagesSupport.h"
#include "dialogs/WinSumDatesDlg.h"
#include "pages/Page2Setup.h"

namespace lumenor::test {
namespace {

TEST(Page2Setup, StartsWithItsColumnsFieldsAndTheTwoDefaultDateRows) {
    PageHost host;
    auto* page = host.Add<TPage2Setup>(QStringLiteral("Настройка"));
    ExpectColumns(page->ListView2, {{"Year", "Год", 40, true, 6},
                                    {"Summer", "Перех. на ЛВ", 84, true, 6},
                                    {"Winter", "Перех. на ЗВ", 84, true, 6}});
    EXPECT_EQ(page->BeDate2->DateTime(), EncodeDate(2014, 1, 1));
    page->UpdatePage();
    ASSERT_TRUE(host.Show());

    EXPECT_EQ(page->Edit2_2->text(), "");
    EXPECT_EQ(page->Edit2_8->text(), "");
    EXPECT_EQ(page->Combo2_1->currentText(), "2400 бод");
    ASSERT_EQ(page->ListView2->RowCount(), 2);
    EXPECT_EQ(page->ListView2->GetCellValue(1, 0).IntValue(), 2012);
    EXPECT_EQ(page->ListView2->GetCellValue(1, 1).IntValue(), 2013);
    EXPECT_EQ(page->ListView2->ItemIndex(), 0);
    EXPECT_TRUE(page->DelBtn2->isEnabled());
    for (QLineEdit* password : {page->Edit2_17, page->Edit2_18, page->Edit2_19, page->Edit2_20}) {
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(password->maxLength(), 8);
    }
    ExpectFitsWithoutClipping(page);
    ExpectNamedByCaption(page);
    EXPECT_TRUE(host.SaveShot("page2-setup.png"));
}

}  // namespace
}  // namespace lumenor::test
