#include "window/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace lumenor {
namespace {

QAction* Named(QAction* action, const char* name) {
    action->setObjectName(QString::fromUtf8(name));
    return action;
}

// Entries whose work belongs to the report and the template file: present, not yet usable.
QAction* NotYetUsable(QAction* action) {
    action->setEnabled(false);
    return action;
}

}  // namespace

TMainMenu BuildMainMenu(QMenuBar& bar) {
    TMainMenu m;
    QMenu* file = bar.addMenu(QStringLiteral("Файл"));
    file->setObjectName("N1");
    m.FileOpenTemplate = Named(file->addAction(QStringLiteral("Открыть шаблон")), "FileOpenTemplate");
    m.FileSaveTemplate = Named(file->addAction(QStringLiteral("Сохранить шаблон")), "FileSaveTemplate");
    m.FileOpenTemplate->setVisible(false);
    m.FileSaveTemplate->setVisible(false);
    m.N4 = Named(file->addAction(QStringLiteral("Выход")), "N4");
    m.SaveText = Named(bar.addAction(QStringLiteral("Сохранить как текст")), "SaveText");
    m.OpenTemplate = NotYetUsable(Named(bar.addAction(QStringLiteral("Открыть шаблон")), "OpenTemplate"));
    m.SaveTemplate = NotYetUsable(Named(bar.addAction(QStringLiteral("Сохранить шаблон")), "SaveTemplate"));
    m.N5 = Named(bar.addAction(QStringLiteral("Пароль счетчика")), "N5");
    QMenu* help = bar.addMenu(QStringLiteral("Помощь"));
    help->setObjectName("N2");
    m.N3 = Named(help->addAction(QStringLiteral("О программе...")), "N3");
    return m;
}

}  // namespace lumenor
