// The monitor's list model and its tap: the newest rows kept, numbers that stay right when rows are
// dropped, late "unanswered" marks, and how failed rows stand out.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/monitor/MonitorFrames.h"
#include "service/MonitorModel.h"
#include "service/MonitorTap.h"

namespace lumenor::test {
namespace {

// Sound requests.
std::vector<MonitorRow> Rows(std::size_t count) {
    // One request is copied count times, so all rows are equal and a test can tell them apart only
    // by the numbers the model gives them.
    MonitorRow request;
    request.Frame.Direction = FrameDirection::Request;
    return std::vector<MonitorRow>(count, request);
}

// The list may grow to Keep + DropBlock rows before the oldest go. The three batch sizes reach
// that bound differently: 150000 rows in one call, 145 calls of 700 rows, and single rows ending
// one past the bound, so that the last one must cause a drop.
TEST(MonitorModelTest, KeepsTheNewestRowsAndDropsTheOldestInBlocks) {
    const struct {
        const char* Name;
        std::size_t Batch;
        std::size_t Total;
    } cases[] = {
        {"one batch larger than the list", 150000, 150000},
        {"small batches past the limit", 700, 101500},
        {"single rows past the limit", 1, TMonitorModel::Keep + TMonitorModel::DropBlock + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMonitorModel model;
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        // The rows already sent give the number of the batch's first row, so numbering starts at 0
        // and has no gaps. The min cuts the last batch to what is left of Total.
        for (std::size_t sent = 0; sent < c.Total; sent += c.Batch) model.Append(sent, Rows(std::min(c.Batch, c.Total - sent)));
        const int count = model.rowCount();
        EXPECT_GE(count, TMonitorModel::Keep);
        EXPECT_LE(count, TMonitorModel::Keep + TMonitorModel::DropBlock);
        EXPECT_EQ(model.Number(count - 1), c.Total - 1) << "the newest row is last";
        // Together with the check of the last row this pins the whole range: if 100000 of 101500
        // rows were held, they would have to be numbers 1500 to 101499.
        EXPECT_EQ(model.Number(0), c.Total - static_cast<std::size_t>(count)) << "no row is missing in between";
        // A list that removed one row for each new one would signal far more often than once per
        // DropBlock rows sent.
        EXPECT_LE(removals.count(), static_cast<qsizetype>(c.Total / TMonitorModel::DropBlock)) << "dropped in blocks";
    }
}

TEST(MonitorModelTest, MarksRowsUnansweredByTheirNumberAndRepaintsOnlyThem) {
    TMonitorModel model;
    // The ten rows get numbers 100 to 109, so number 103 is row 103 - 100 = 3, while 50 lies
    // before the first row and 200 after the last.
    model.Append(100, Rows(10));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const std::uint64_t marks[] = {103, 50, 200};  // held, dropped long ago, not yet come
    model.MarkUnanswered(marks);

    // A single signal for three marks shows that the two numbers outside the list repaint nothing.
    // The assertion must stop the test here, as the next line reads the first signal's arguments.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 3);
    for (int r = 0; r < model.rowCount(); ++r) EXPECT_EQ(model.Row(r).Unanswered, r == 3) << r;
    const QModelIndex status = model.index(3, TMonitorModel::StatusColumn);
    EXPECT_TRUE(model.data(status).toString().endsWith("нет ответа"));
    EXPECT_EQ(model.data(status, Qt::BackgroundRole).value<QColor>(), TMonitorModel::FailureBackground);
    EXPECT_EQ(model.data(status, Qt::ForegroundRole).value<QColor>(), TMonitorModel::FailureText);
    // An invalid value leaves the view its ordinary colour, so the row next to the marked one must
    // give none.
    EXPECT_FALSE(model.data(model.index(2, TMonitorModel::StatusColumn), Qt::BackgroundRole).isValid());
}

TEST(MonitorModelTest, EveryFailureStandsOutAndASoundFrameDoesNot) {
    const struct {
        const char* Name;
        FrameDirection Direction;
        FrameStatus Status;
        bool Unanswered;
        bool Failure;
        // Defaulted so that only the last case has to name it.
        bool Late = false;
    } cases[] = {
        {"sound answer", FrameDirection::Answer, FrameStatus::Ok, false, false},
        {"sound request", FrameDirection::Request, FrameStatus::Ok, false, false},
        {"request left unanswered", FrameDirection::Request, FrameStatus::Ok, true, true},
        {"bad checksum", FrameDirection::Answer, FrameStatus::Checksum, false, true},
        {"device error", FrameDirection::Answer, FrameStatus::Error, false, true},
        {"answer to another request", FrameDirection::Answer, FrameStatus::Mismatch, false, true},
        {"noise", FrameDirection::Noise, FrameStatus::Ok, false, true},
        {"late answer", FrameDirection::Answer, FrameStatus::Ok, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MonitorRow row;
        row.Frame.Direction = c.Direction;
        row.Frame.Status = c.Status;
        row.Unanswered = c.Unanswered;
        row.Late = c.Late;
        TMonitorModel model;
        model.Append(0, {row});
        // A failure colours the text of the whole row, not just its status cell. Comparing with
        // c.Failure also checks the reverse: a sound row gives no colour in any column. Noise and
        // the late answer have status Ok, so status alone does not decide.
        for (int column = 0; column < TMonitorModel::ColumnCount; ++column)
            EXPECT_EQ(model.data(model.index(0, column), Qt::ForegroundRole).isValid(), c.Failure) << column;
    }
}

// A window that takes nothing for long (paused) still gets the newest rows, with their right
// numbers, and only the marks of rows it can still hold.
TEST(MonitorTapTest, RowsNotTakenAreCappedAndKeepTheirNumbers) {
    constexpr std::size_t Keep = 100;
    TMonitorTap tap(Keep);
    int arrivals = 0;
    tap.OnArrived = [&arrivals](bool) { ++arrivals; };
    const Bytes request = Wire(KindSerial, 12345, 0x01, {});
    // The leading true marks bytes that were sent; the late answer in the next test is logged with
    // false.
    const auto send = [&] { tap.Logged({true, request, {}, 45000.5}); };
    for (int i = 0; i < 250; ++i) send();  // the same request again and again: each one before is unanswered

    MonitorBatch batch = tap.Take();
    // The callback comes once for each logged request, including those whose rows were dropped
    // before the take.
    EXPECT_EQ(arrivals, 250);
    EXPECT_GE(batch.Rows.size(), Keep);
    // The tap may run one percent over its limit before it drops, here 100 + 100 / 100 = 101 rows.
    EXPECT_LE(batch.Rows.size(), Keep + Keep / 100);
    // First moves up with each dropped row: with 101 rows left it is 149, with 100 it is 150.
    EXPECT_EQ(batch.First + batch.Rows.size(), 250u);
    EXPECT_FALSE(batch.Unanswered.empty());
    for (const std::uint64_t mark : batch.Unanswered) EXPECT_GE(mark, batch.First) << "a mark of a dropped row";
    // The counters cover everything logged, not just the rows still held.
    EXPECT_EQ(tap.Counters().Requests, 250);
    EXPECT_FALSE(tap.Waiting());

    send();
    EXPECT_EQ(tap.Take().First, 250u) << "numbering goes on after a take";
    tap.Clear();
    send();
    EXPECT_EQ(tap.Take().First, 0u) << "cleared, it starts over";
    // Clear resets the counters too; without that this would be 252, from 250 requests and the two
    // single ones.
    EXPECT_EQ(tap.Counters().Requests, 1);
}

// The link logs the bytes its purge before a new try discards as received ones after the exchange
// ended: an answer among them is shown late, with its time, and its request stays unanswered.
TEST(MonitorTapTest, AnAnswerAfterItsExchangeEndedIsShownLate) {
    TMonitorTap tap(100);
    const Bytes request = Wire(KindSerial, 1234, 0x2D, {});
    const Bytes answer = Wire(KindAnswer, 1234, 0x2D, BytesOf("02 01"));
    const TDateTime t0 = 45000.5;
    // The order of these three calls makes the case: the exchange is closed as unanswered before
    // its answer is logged. TDateTime counts days, so 1600 ms is added as a fraction of a day.
    tap.Logged({true, request, {}, t0});
    tap.Ended({ExchangeOutcome::NoAnswer, 0x2D});
    tap.Logged({false, answer, {}, t0 + 1600 / MSecsPerDay});
    MonitorBatch batch = tap.Take();
    TMonitorModel model;
    // Rows go in before their marks, because the model finds a marked row by its number among the
    // rows it holds.
    model.Append(batch.First, std::move(batch.Rows));
    model.MarkUnanswered(batch.Unanswered);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, TMonitorModel::StatusColumn)).toString(), "нет ответа");
    EXPECT_EQ(model.data(model.index(1, TMonitorModel::AnswerColumn)).toString(), "1600");
    const QString fields = model.data(model.index(1, TMonitorModel::FieldsColumn)).toString();
    EXPECT_TRUE(fields.startsWith("поздний ответ через 1600 мс")) << fields.toStdString();
    // The late answer counts as an answer and its request still as a timeout, so one exchange adds
    // to both counters.
    EXPECT_EQ(tap.Counters().Answers, 1);
    EXPECT_EQ(tap.Counters().TimeOuts, 1);
}

}  // namespace
}  // namespace lumenor::test
