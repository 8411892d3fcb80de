#pragma once
// Driving the tariff page's lists and dialogs in tests: the texts a row is painted with, and
// dialog answers that choose their entries and press "Ввод" as a person would.
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <functional>

#include "controls/BeListView.h"
#include "controls/CellText.h"
#include "dialogs/TariffEditDlg.h"
#include "dialogs/ZoneEditDlg.h"

namespace lumenor::test {

// Every column's text for the row, as the list paints it.
inline QStringList PaintedRow(TBeListView* view, int row) {
    QStringList texts;
    for (int c = 1; c <= view->Header().Count(); ++c) {
        TItemPaintArgs a;
        a.Column = c;
        a.Row = row;
        a.DataType = view->Header().Item(c).DataType;
        a.Value = view->GetCellValue(c, row);
        a.Text = DefaultCellText(a.Value, a.DataType);
        if (view->OnItemPaint) view->OnItemPaint(a);
        texts << a.Text;
    }
    return texts;
}

inline QStringList PaintedRows(TBeListView* view) {
    QStringList rows;
    for (int r = 0; r < view->RowCount(); ++r) rows << PaintedRow(view, r).join(" ");
    return rows;
}

// Loads the dialog as showing it would, chooses the date and presses "Ввод".
inline std::function<bool(TTariffEditDlg&)> ChooseDate(int day, int month, int* opened = nullptr) {
    return [=](TTariffEditDlg& dlg) {
        if (opened) ++*opened;
        dlg.Load();
        dlg.DayCombo->setCurrentIndex(day - 1);
        dlg.MonthCombo->setCurrentIndex(month - 1);
        dlg.OkBtn->click();
        return true;
    };
}

inline std::function<bool(TZoneEditDlg&)> ChooseZone(int hour, int minute, int tariff, int* opened = nullptr) {
    return [=](TZoneEditDlg& dlg) {
        if (opened) ++*opened;
        dlg.Load();
        dlg.HourButtons->button(hour)->click();
        dlg.MinButtons->button(minute)->click();
        dlg.TarifButtons->button(tariff)->click();
        dlg.OkBtn->click();
        return true;
    };
}

}  // namespace lumenor::test
