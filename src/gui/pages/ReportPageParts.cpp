/*
 * Builds two ready-made pieces for pages that show records read from a meter. Both give their
 * widgets the object names passed in and the given parent. The list comes back inside a layout
 * that the caller still has to install.
 */
#include "pages/ReportPageParts.h"

#include <QBoxLayout>
#include <QPushButton>

#include "pages/CaptionPanel.h"

namespace lumenor {

QPushButton* ReadFromMeterButton(const char* name, QWidget* parent) {
    const QString caption = QStringLiteral("Считать данные из счетчика");
    auto* button = new QPushButton(QStringLiteral("&") + caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    // The accessible name is set separately so that it lacks the ampersand, which only marks the
    // shortcut letter.
    button->setAccessibleName(caption);
    return button;
}

QLayout* TitledRecordList(const char* listName, const char* titleName, const QString& title,
                          std::span<const ListColumn> columns, QWidget* parent) {
    QLabel* panel = TitlePanel(titleName, title, parent);
    auto* list = new TBeListView(parent);
    list->setObjectName(QString::fromUtf8(listName));
    // Where Tahoma is missing, a condensed face keeps the captions within their fixed columns.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPixelSize(11);
    list->setFont(font);
    list->SetHeaderFont(font);
    list->SetGridLines(true);
    SetUpListView(*list, columns);
    NameListByPanel(panel, list);

    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    layout->addWidget(panel);
    // The stretch of 1 gives spare height to the list, not the title.
    layout->addWidget(list, 1);
    return layout;
}

}  // namespace lumenor
