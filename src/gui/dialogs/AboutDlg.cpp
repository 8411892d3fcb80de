/*
 * Builds a small modal dialog entirely in its constructor; the close button ends it through
 * accept, and the widgets belong to the dialog, which deletes them with itself.
 */
#include "dialogs/AboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumenor {

TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDlg");
    setWindowTitle(QStringLiteral("О программе"));
    setModal(true);
    auto* name = new QLabel(QStringLiteral("Lumenor"), this);
    name->setObjectName("ProductName");
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    // LUMENOR_VERSION has to be a macro for a string literal, because it is joined to its
    // neighbours at compile time.
    auto* version = new QLabel(QStringLiteral("Версия " LUMENOR_VERSION " для XP/Vista/7"), this);
    version->setObjectName("Version");
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName("CloseBtn");
    close->setAccessibleName(close->text());
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->setSpacing(10);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // Ties the dialog to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace lumenor
