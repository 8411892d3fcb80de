#pragma once
// "Опрос счетчиков": the meters of the line by their serial numbers, what to read from each, and a
// table that fills meter by meter as the round goes; the table can be saved as CSV. The round holds
// the port the whole time, so the main window is disabled as during any operation; the dialog's own
// "Прервать" (or the wait dialog's) ends it after the meter being read.
#include <QDialog>
#include <vector>

#include "batch/RoundCsv.h"
#include "batch/SerialList.h"
#include "dialogs/FileDialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace lumenor {

class QtUserInterface;
class Session;

class TBatchDlg : public QDialog {
    Q_OBJECT
public:
    TBatchDlg(Session& session, QtUserInterface& ui, QWidget* parent = nullptr);

    void StartClick();      // "Начать"
    void StopClick();       // "Прервать"
    void SkipClick();       // "Пропустить": the meter being read, and the round goes on
    void RepeatClick();     // "Повторить неопрошенные": the meters of the table not read, again
    void LoadListClick();   // "Загрузить..."
    void SaveListClick();   // "Сохранить..."
    void SaveCsvClick();    // "Сохранить CSV"

    bool Running() const { return running_; }
    RoundChoices Choices() const;
    const std::vector<RoundRow>& Rows() const { return rows_; }

    // The file dialogs; the window hands its own, tests answer here.
    FileDialogFn ChooseFile;

    QPlainTextEdit* SerialsEdit;
    QPushButton *LoadBtn, *SaveListBtn;
    QCheckBox *IdsBox, *EnergyBox, *ClockBox, *StateBox, *MonthEndBox;
    QComboBox *MonthCombo, *YearCombo;
    QPushButton *StartBtn, *StopBtn, *SkipBtn, *RepeatBtn, *SaveCsvBtn, *CloseBtn;
    QProgressBar* ProgressBar;
    QLabel* ProgressLabel;
    QTableWidget* ResultTable;

protected:
    void reject() override;  // not while the round runs

private:
    QWidget* BuildListPart();
    QWidget* BuildChoicePart();
    QLayout* BuildButtonRow();
    void SetRunning(bool running);
    void StartTable(std::size_t meters);
    // The meter's row: a new one at the end, or the row of the same meter when it is read again.
    void PutRow(const RoundRow& row, const QString& boxes, const QString& took);
    // Reads the meters into the table (fresh: a new table; else their rows are replaced).
    void RunList(const MeterList& meters, bool fresh);
    // The meters of the table that were not read, in the table's order.
    std::vector<std::uint32_t> NotRead() const;
    // The list as typed: one meter a line (its serial number, and its own password after it as in
    // a list file), or numbers separated by commas. Empty with the reason shown when it is refused.
    MeterList TypedList();

    Session& session_;
    QtUserInterface& ui_;
    bool running_ = false;
    bool stopAsked_ = false;
    bool skipAsked_ = false;
    MeterList meters_;  // the list of the last start, its passwords for a repeat
    bool meterRunning_ = false;  // between a meter's start and its end
    std::vector<RoundColumn> columns_;
    std::vector<RoundRow> rows_;
};

}  // namespace lumenor
