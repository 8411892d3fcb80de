#pragma once
// A title bar over a list: a label on a coloured or framed panel, as the pages show them.
#include <QColor>
#include <QLabel>

namespace lumenor {

// A panel in the colour given, white bold text; the panel names the list it sits over.
QLabel* ColouredPanel(const char* name, const QString& caption, const QColor& colour, QWidget* parent);
// A plain raised panel with bold text, for the single list of a page.
QLabel* TitlePanel(const char* name, const QString& caption, QWidget* parent);
// Makes the panel the caption of the list below it, for screen readers and the keyboard.
void NameListByPanel(QLabel* panel, QWidget* list);

}  // namespace lumenor
