// Every button that talks to one meter, the schedule transfer, the archive, the event log and the
// text report, run from the window against a meter that misbehaves on one of the commands the
// operation sends. Each operation is run once cleanly to learn its commands from the exchange log;
// then faults go on each of those commands in turn. After every run the window must be idle again
// (port closed, window enabled, wait dialog gone), show the expected messages and have written
// nothing it should not have.
//
// The operations run at access level 2, which the factory commands need. To keep the run short
// the answer time limit is 200 ms with a single try. The four faults that leave the program
// waiting out the limit (no answer, bad checksum, another command code, an answer cut off) take
// the same path in the program, so each command gets one of them in turn; the
// disturbances the program must ride out (echo, noise, split answer, the other answer kind) are
// rotated the same way. A device error and a short answer go on every command. The check and
// open-access commands run through the same sequence for every operation, so they are faulted on
// the first operation of each page only; the closing command, whose aftermath differs, on all.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "MainFormFixture.h"
#include "app/Session.h"
#include "controls/BeDateTime.h"
#include "controls/BeListView.h"
#include "dialogs/SaveTextDlg.h"
#include "dialogs/WaitDialog.h"
#include "meter/Meter.h"
#include "pages/ReadingNotice.h"
#include "support/FaultKinds.h"
#include "window/StatusStrip.h"

namespace lumenor::test {
namespace {

using sim::Fault;
using sim::FaultKind;

constexpr int AnswerLimitMs = 200;
constexpr char IniText[] = "[Settings]\r\nMaxTries=1\r\nTimeout=200\r\nAutoLoadTemplate=0\r\n";
constexpr char TemplateText[] = "[Version]\r\nCounter=LUMENOR\r\nVersion=1\r\n";
constexpr char OldReport[] = "an earlier report\r\n";

// Faults that go on every command, beside one of the waiting and one of the ridden-out faults.
const FaultChoice* const Always[] = {&Refusal(), &ShortAnswer()};

class FaultMatrixTest : public MainFormFixture {
protected:
    struct Operation {
        const char* Name;
        std::function<void(FaultMatrixTest&)> Run;  // fills the fields it needs and presses the button
        bool FirstOfPage = false;
        bool WritesReport = false;
        bool SendsFrames = true;  // the end of the clock calibration sends bare bytes, never answered
    };

    struct Outcome {
        std::vector<std::string> Boxes;
        std::vector<int> Codes;
        std::string Report;
    };

    void SetUp() override {
        WriteFile(IniFile(), IniText);
        WriteFile(dir.File("lumenor.dat"), TemplateText);
        Open(false);
        answerYes = true;
        form->Ui().PresentConfirmation = [](UserInterface::Confirmation, std::string_view) { return true; };
        form->ChooseFile = [this](const FileDialogRequest&) { return QString::fromStdString(ReportFile()); };
        Session& s = form->GetSession();
        s.AccessLevel = 2;  // the factory commands need it
        s.Settings.MaxTries = 1;
        s.Settings.MaxTimeout = AnswerLimitMs;
        s.Settings.EraseTimeout = AnswerLimitMs;
    }

    std::string ReportFile() const { return dir.File("report.txt"); }

    // One run of the operation against a fresh meter, with the fault on code when given.
    Outcome RunOnce(const Operation& op, int code = -1, const Fault& fault = {}) {
        UseMeters(std::make_unique<sim::MemorySimulator>());
        if (code >= 0) meters->Meter().AddFault(static_cast<std::uint8_t>(code), 0, fault);
        std::filesystem::remove(dir.File("lumenor.log"));
        WriteFile(ReportFile(), OldReport);
        boxes.clear();
        op.Run(*this);
        return Outcome{boxes, RequestCodes(), ReadFile(ReportFile())};
    }

    // The window is idle again and nothing was written that should not have been.
    void ExpectIdle(const std::string& what) {
        SCOPED_TRACE(what);
        Session& s = form->GetSession();
        EXPECT_TRUE(form->isEnabled());
        EXPECT_FALSE(form->Ui().WaitDialog().isVisible());
        EXPECT_FALSE(s.Link.IsOpen());
        EXPECT_FALSE(s.Settings.Starting);
        const QString message = form->Status->MessageLabel->text();
        EXPECT_TRUE(message.isEmpty() || message == NoNewRecordsNotice) << message.toStdString();
        EXPECT_EQ(ReadFile(IniFile()), IniText);
        EXPECT_EQ(ReadFile(dir.File("lumenor.dat")), TemplateText);
    }

    void Type(const char* field, const char* text) {
        auto* edit = Find<QLineEdit>(field);
        ASSERT_NE(edit, nullptr) << field;
        edit->setText(QString::fromUtf8(text));
    }

    void Report() {
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<TSaveTextDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->CB1->setChecked(true);
            d->CB2->setChecked(true);
            d->YearCombo1->setCurrentIndex(1);  // 2013 ...
            d->YearCombo2->setCurrentIndex(2);  // ... to January 2014
            d->CheckListBox->item(9)->setCheckState(Qt::Checked);  // type 10
            d->OKBtn->click();
        });
        form->Menu.SaveText->trigger();
    }

    static std::vector<Operation> Operations();
    void CheckFaultRun(const Operation& op, const Outcome& clean, int code, const FaultChoice& choice);
};

std::vector<FaultMatrixTest::Operation> FaultMatrixTest::Operations() {
    auto click = [](const char* button, std::function<void(FaultMatrixTest&)> fill = {}) {
        return [button, fill](FaultMatrixTest& t) {
            if (fill) fill(t);
            t.Click(button);
        };
    };
    auto limits = [](FaultMatrixTest& t) {
        t.Type("Edit2_8", "1000");
        t.Type("Edit2_9", "200");
        t.Type("Edit2_10", "3");
        t.Type("Edit2_11", "60");
    };
    return {
        {"parameters", click("ReadBtn3"), true},
        {"readings", click("ReadBtn4"), true},
        {"schedule read", click("ReadBtn5"), true},
        {"schedule write", click("WriteBtn5")},
        {"archive", click("ReadBtn6"), true},
        {"events", click("ReadBtn8"), true},
        {"report", [](FaultMatrixTest& t) { t.Report(); }, true, true},
        {"system number", click("WriteBtn2_1", [](FaultMatrixTest& t) { t.Type("Edit2_2", "25425792"); }), true},
        {"password 1", click("WriteBtn2_2", [](FaultMatrixTest& t) {
             t.Type("Edit2_17", "abc");
             t.Type("Edit2_18", "abc");
         })},
        {"password 2", click("WriteBtn2_3", [](FaultMatrixTest& t) {
             t.Type("Edit2_19", "abd");
             t.Type("Edit2_20", "abd");
         })},
        {"limits", click("WriteBtn2_4", limits)},
        {"speed", click("WriteBtn2_6")},
        {"relay on", click("WriteBtn2_7")},
        {"relay off", click("WriteBtn2_8")},
        {"one tariff", click("WriteBtn2_10")},
        {"four tariffs", click("WriteBtn2_11")},
        {"eight tariffs", click("WriteBtn2_14")},
        {"relay mode", click("WriteBtn2_12")},
        {"summer/winter dates", click("WriteBtn2_9")},
        {"clock", click("SaveBtn6", [](FaultMatrixTest& t) { t.Click("SetDTBtn6"); })},
        {"current clock", click("SaveCurDTBtn6")},
        {"gain error", click("WriteBtn1_1"), true},
        {"phase error", click("WriteBtn1_2")},
        {"low current error", click("WriteBtn1_3")},
        {"voltage error", click("WriteBtn1_4")},
        {"clock calibration", click("CalibOnBtn", [](FaultMatrixTest& t) { t.Type("Edit1_6", "1.0"); })},
        {"clock calibration on", click("WriteBtn1_5")},
        {"clock calibration off", click("WriteBtn1_7"), false, false, false},
        {"erase", click("WriteBtn1_6")},
        {"constant 25600", click("WriteBtn1_8")},
        {"constant 6400", click("WriteBtn1_9")},
        {"production", click("WriteBtn1_10", [](FaultMatrixTest& t) {
             t.Type("Edit1_7", "123456");
             auto* date = t.Find<TBeDateTime>("BeDate1_1");
             date->SetEmpty(false);
             date->SetDate(28, 2, 2014);
         })},
    };
}

// The boxes before the failure are those the clean run showed up to that point (its questions);
// an empty expected text stands for the command's own error box.
void ExpectEndsWith(const std::vector<std::string>& boxes, const std::vector<std::string>& clean,
                    const std::vector<std::string>& failure) {
    ASSERT_GE(boxes.size(), failure.size());
    const std::size_t before = boxes.size() - failure.size();
    ASSERT_LE(before, clean.size());
    EXPECT_TRUE(std::equal(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(before), clean.begin()));
    for (std::size_t i = 0; i < failure.size(); ++i) {
        const std::string& box = boxes[before + i];
        if (failure[i].empty()) {
            EXPECT_TRUE(box.rfind("Ошибка команды \"", 0) == 0 && box.back() == '"') << box;
        } else {
            EXPECT_EQ(box, failure[i]);
        }
    }
}

void FaultMatrixTest::CheckFaultRun(const Operation& op, const Outcome& clean, int code, const FaultChoice& choice) {
    const std::string what = std::string(op.Name) + ", command " + std::to_string(code) + ", " + choice.Name;
    const Outcome got = RunOnce(op, code, choice.F);
    ExpectIdle(what);
    SCOPED_TRACE(what);
    // The group address is read in a step whose failure the operation passes over: silent on the
    // parameters page, while the report's last try says why before the read-out goes on.
    const bool passedOver = code == Cmd::ReadGroupAddressCounter;
    const bool saysWhy = op.WritesReport;
    const bool fails = choice.Expect == FaultOutcome::Fails || choice.Expect == FaultOutcome::Refused;
    if (fails && passedOver) {
        const std::size_t skip = (choice.Expect == FaultOutcome::Refused ? 1 : 0) + (saysWhy ? 1 : 0);
        if (choice.Expect == FaultOutcome::Refused) {
            EXPECT_EQ(got.Boxes.at(0), NoDataMessage);
        }
        if (saysWhy) {
            EXPECT_TRUE(got.Boxes.at(skip - 1).starts_with("Ошибка команды \"")) << got.Boxes.at(skip - 1);
        }
        EXPECT_EQ(std::vector<std::string>(got.Boxes.begin() + static_cast<std::ptrdiff_t>(skip), got.Boxes.end()),
                  clean.Boxes);
    } else if (fails) {
        if (choice.Expect == FaultOutcome::Fails) {
            ExpectEndsWith(got.Boxes, clean.Boxes, {""});
        } else {
            ExpectEndsWith(got.Boxes, clean.Boxes, {NoDataMessage, ""});
        }
        EXPECT_EQ(got.Report, OldReport);
        ASSERT_FALSE(got.Codes.empty());
        EXPECT_EQ(got.Codes.back(), code) << "nothing is sent after the failing command";
    } else if (choice.Expect == FaultOutcome::Tolerated) {
        EXPECT_EQ(got.Boxes, clean.Boxes);
        EXPECT_EQ(got.Codes, clean.Codes);
        EXPECT_EQ(got.Report == OldReport, clean.Report == OldReport);
    }
}

TEST_F(FaultMatrixTest, EveryOperationEndsCleanlyWhateverTheMeterDoes) {
    int rotation = 0;
    for (const Operation& op : Operations()) {
        const Outcome clean = RunOnce(op);
        ExpectIdle(std::string(op.Name) + ", clean");
        ASSERT_EQ(clean.Codes.empty(), !op.SendsFrames) << op.Name;
        EXPECT_EQ(clean.Report == OldReport, !op.WritesReport) << op.Name;
        std::vector<int> codes;
        for (const int code : clean.Codes)
            if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        for (const int code : codes) {
            const bool common = code == Cmd::CheckCounter || code == Cmd::OpenCounter;
            if (common && !op.FirstOfPage) continue;
            ++rotation;
            CheckFaultRun(op, clean, code, WaitingFaults()[rotation % WaitingFaults().size()]);
            CheckFaultRun(op, clean, code, RiddenOutFaults()[rotation % RiddenOutFaults().size()]);
            for (const FaultChoice* choice : Always) CheckFaultRun(op, clean, code, *choice);
        }
    }
}

// A meter that answers every month request with its first answer and says more remains: the page
// shows those months once and the status strip says why the reading stopped.
TEST_F(FaultMatrixTest, RepeatingMeterIsStoppedAndTheStatusStripSaysSo) {
    UseMeters(std::make_unique<sim::MemorySimulator>());
    meters->Meter().AddFault(Cmd::ReadCounterReadingsPrevMonths, 0, {FaultKind::More});
    meters->Meter().AddFault(Cmd::ReadCounterReadingsPrevMonths, 0, {FaultKind::Replay});
    Click("ReadBtn6");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(form->Status->MessageLabel->text(), NoNewRecordsNotice);
    EXPECT_EQ(Find<TBeListView>("ListView6")->RowCount(), 4 + 48) << "four months once, then the day";
    ExpectIdle("repeating meter");
}

}  // namespace
}  // namespace lumenor::test
