/*
 * Builds bold caption labels to stand over lists. Both public builders start from Panel, which
 * sets names, font and alignment, and then add either a coloured background or a raised frame.
 * NameListByPanel ties a finished panel to its list.
 */
#include "pages/CaptionPanel.h"

namespace lumenor {
namespace {

QLabel* Panel(const char* name, const QString& caption, QWidget* parent) {
    auto* panel = new QLabel(caption, parent);
    panel->setObjectName(QString::fromUtf8(name));
    // The leading blank only chooses the alignment below, so it is left out of the spoken name.
    panel->setAccessibleName(caption.trimmed());
    QFont font = panel->font();
    font.setBold(true);
    panel->setFont(font);
    panel->setMargin(3);
    // Captions that begin with a blank are meant to sit at the left edge.
    panel->setAlignment(Qt::AlignVCenter | (caption.startsWith(u' ') ? Qt::AlignLeft : Qt::AlignHCenter));
    return panel;
}

}  // namespace

QLabel* ColouredPanel(const char* name, const QString& caption, const QColor& colour, QWidget* parent) {
    QLabel* panel = Panel(name, caption, parent);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(palette);
    return panel;
}

QLabel* TitlePanel(const char* name, const QString& caption, QWidget* parent) {
    QLabel* panel = Panel(name, caption, parent);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    return panel;
}

void NameListByPanel(QLabel* panel, QWidget* list) {
    // The list's name is copied from the panel once, so a later change of the panel's name does
    // not reach it.
    panel->setBuddy(list);
    list->setAccessibleName(panel->accessibleName());
}

}  // namespace lumenor
