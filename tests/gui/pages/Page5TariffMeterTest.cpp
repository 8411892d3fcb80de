// The tariff page's "Считать данные" and "Записать данные" against the simulated meter: a schedule
// edited on the page reaches the meter and comes back the same.
#include "Page5Support.h"
#include "SimPageSupport.h"
#include "ViewPagesSupport.h"
#include "meter/Encodings.h"
#include "pages/Page5Tariff.h"
#include "pages/ScheduleGlance.h"

namespace lumenor::test {
namespace {

class Page5OnMeter : public SimPageTest<TPage5Tariff> {
protected:
    TBeListView* View(ZoneListKind kind) { return page->Zones(kind).View; }
    TTariffList& Schedule() { return session->Records->TariffList; }
};

// The simulator starts with holidays 1.1, 7.1, 8.3 (tariff 2 all day) and every month working days
// and Saturdays 07:00-23:00 tariff 1, otherwise tariff 2.
TEST_F(Page5OnMeter, ReadEditWriteAndReadBackReproduceTheSchedule) {
    Build();
    page->UpdatePage();
    Click("ReadBtn5");
    ASSERT_TRUE(ui.Boxes().empty()) << ui.Boxes().front();
    EXPECT_EQ(PaintedRows(page->CelebView), QStringList({"1 1 Январь", "2 7 Январь", "3 8 Март"}));
    EXPECT_EQ(PaintedRows(View(ZoneListKind::Celeb)), QStringList({"00 00 2"}));
    EXPECT_EQ(PaintedRows(View(ZoneListKind::Work)), QStringList({"00 00 2", "07 00 1", "23 00 2"}));

    // 9 May copies holiday 1's zones; March's working days get a third tariff from noon.
    page->ExecTariffDialog = ChooseDate(9, 5);
    page->AddCelebBtnClick();
    page->SeasonView->SetItemIndex(2);
    page->ExecZoneDialog = ChooseZone(12, 0, 3);
    page->AddWorkBtnClick();
    ui.Answers = {true};  // should the meter count fewer tariffs, writing goes ahead
    Click("WriteBtn5");
    ASSERT_TRUE(PortOpened());

    const sim::SimState meter = MeterState();
    EXPECT_EQ(meter.CelebDates[3], EncodeHolidayDate(9, 5));
    const auto work = UnpackTariffSlots(std::span<const std::uint8_t, 18>(meter.WorkTarifs[2].data(), 18));
    EXPECT_EQ(work[23], 1);
    EXPECT_EQ(work[24], 3) << "12:00 on March working days";
    EXPECT_EQ(work[45], 3);
    EXPECT_EQ(work[46], 2);

    InitTariffList(Schedule());
    page->UpdatePage();
    EXPECT_EQ(page->CelebView->RowCount(), 0);
    Click("ReadBtn5");
    EXPECT_EQ(PaintedRows(page->CelebView),
              QStringList({"1 1 Январь", "2 7 Январь", "3 8 Март", "4 9 Май"}));
    EXPECT_EQ(page->SeasonView->ItemIndex(), 2) << "the refresh keeps March";
    EXPECT_EQ(PaintedRows(View(ZoneListKind::Work)), QStringList({"00 00 2", "07 00 1", "12 00 3", "23 00 2"}));
    EXPECT_EQ(page->Glance->Strips().front().Slots[24], 3);
}

}  // namespace
}  // namespace lumenor::test
