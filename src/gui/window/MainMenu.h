#pragma once
// The main menu: "Файл" with "Выход", the report and template entries, "Пароль счетчика",
// "Сервис" (what the program offers beyond the meter's pages) and "Помощь".
class QAction;
class QMenuBar;

namespace lumenor {

struct TMainMenu {
    QAction* N4 = nullptr;            // "Файл" / "Выход"
    QAction* FileOpenTemplate = nullptr;  // hidden entries of "Файл"
    QAction* FileSaveTemplate = nullptr;
    QAction* SaveText = nullptr;      // "Сохранить как текст"
    QAction* OpenTemplate = nullptr;  // "Открыть шаблон"
    QAction* SaveTemplate = nullptr;  // "Сохранить шаблон"
    QAction* N5 = nullptr;            // "Пароль счетчика"
    QAction* MonitorItem = nullptr;   // "Сервис" / "Монитор обмена"
    QAction* Batch = nullptr;         // "Сервис" / "Опрос счетчиков..."
    QAction* Channel = nullptr;       // "Сервис" / "Канал связи..."
    QAction* N3 = nullptr;            // "Помощь" / "О программе..."
};

TMainMenu BuildMainMenu(QMenuBar& bar);

}  // namespace lumenor
