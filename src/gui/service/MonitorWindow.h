#pragma once
// "Монитор обмена": every frame the program sends and receives, in plain words, as it happens, with
// the counts of what went wrong. The window listens to the meter link while it is open; it has no
// parent, so it stays usable while the main window is disabled by an operation.
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "dialogs/FileDialogs.h"
#include "service/MonitorFile.h"
#include "service/MonitorTap.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;

namespace lumenor {

class MeterLink;
class TMonitorModel;

// The list; Ctrl+C copies whole rows rather than the current cell.
class TMonitorTable : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void()> OnCopy;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TMonitorWindow : public QWidget {
    Q_OBJECT
public:
    // How long rows wait before the list takes them in one go.
    static constexpr int FlushMs = 250;
    // While exchanges go on, the list takes its rows at most this often, right after a request has
    // left: painting then costs the exchange nothing, and an operation of a second or less runs
    // without any.
    static constexpr int LiveFlushMs = 1000;

    // folder: where the save dialog starts.
    TMonitorWindow(MeterLink& link, UserInterface& ui, QString folder);
    ~TMonitorWindow() override;

    // Moves the waiting rows into the list now (the timer does it otherwise).
    void Flush();
    // The timer's turn: the rows wait while an exchange goes on, unless they have waited long.
    void FlushWhenIdle();
    // How long rows wait at most; 0 takes them at the next turn of the event loop.
    void SetFlushInterval(int ms) { flushTimer_.setInterval(ms); }
    void ClearClick();   // "Очистить"
    void CopyClick();    // "Копировать": the selected rows to the clipboard
    void SaveClick();    // "Сохранить..."
    // The rows the list shows (through the filter), in order.
    MonitorRows ShownRows() const;
    const TMonitorModel& Model() const { return *model_; }
    // What the link is given while the window is open.
    ExchangeObserver& Observer() { return tap_; }

    FileDialogFn ChooseFile;

    TMonitorTable* List = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QPushButton *PauseBtn = nullptr, *ClearBtn = nullptr, *CopyBtn = nullptr, *SaveBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildList();
    QLayout* BuildCounters();
    QLayout* BuildButtons();
    void ShowCounters();
    void Resume(bool paused);

    MeterLink& link_;
    UserInterface& ui_;
    QString folder_;
    TMonitorTap tap_;
    TMonitorModel* model_ = nullptr;
    QSortFilterProxyModel* filter_ = nullptr;
    QTimer flushTimer_;
    QElapsedTimer sinceFlush_;  // since the list last took its rows
    std::vector<QLabel*> counterLabels_;
};

}  // namespace lumenor
