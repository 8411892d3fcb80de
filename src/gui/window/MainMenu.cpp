#include "window/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace lumenor {
namespace {

// Hands the action back so that naming it fits into the assignment that creates it.
QAction* Named(QAction* action, const char* name) {
    action->setObjectName(QString::fromUtf8(name));
    return action;
}

}  // namespace

TMainMenu BuildMainMenu(QMenuBar& bar) {
    TMainMenu m;
    QMenu* file = bar.addMenu(QStringLiteral("Файл"));
    file->setObjectName("N1");
    m.FileOpenTemplate = Named(file->addAction(QStringLiteral("Открыть файл шаблона...")), "N8");
    m.FileSaveTemplate = Named(file->addAction(QStringLiteral("Сохранить файл шаблона...")), "N9");
    m.FileOpenTemplate->setVisible(false);
    m.FileSaveTemplate->setVisible(false);
    m.N4 = Named(file->addAction(QStringLiteral("Выход")), "N4");
    m.SaveText = Named(bar.addAction(QStringLiteral("Сохранить как текст")), "N11");
    m.OpenTemplate = Named(bar.addAction(QStringLiteral("Открыть шаблон")), "N6");
    m.SaveTemplate = Named(bar.addAction(QStringLiteral("Сохранить шаблон")), "N10");
    m.N5 = Named(bar.addAction(QStringLiteral("Пароль счетчика")), "N5");
    QMenu* service = bar.addMenu(QStringLiteral("Сервис"));
    service->setObjectName("ServiceMenu");
    m.MonitorItem = Named(service->addAction(QStringLiteral("Монитор обмена")), "MonitorItem");
    m.Batch = Named(service->addAction(QStringLiteral("Опрос счетчиков...")), "BatchItem");
    m.Channel = Named(service->addAction(QStringLiteral("Канал связи...")), "ChannelItem");
    QMenu* help = bar.addMenu(QStringLiteral("Помощь"));
    help->setObjectName("N2");
    m.N3 = Named(help->addAction(QStringLiteral("О программе...")), "N3");
    return m;
}

}  // namespace lumenor
