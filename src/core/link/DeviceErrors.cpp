/*
 * Keeps the table of meter error bits and turns an error word into message boxes; bits without a
 * row pass silently.
 */
#include "link/DeviceErrors.h"

namespace lumenor {

std::span<const DeviceErrorBit> DeviceErrorBits() {
    // Static storage keeps the returned span valid after the call.
    static constexpr DeviceErrorBit Bits[] = {
        {0x0001, "Не открыт нужный уровень доступа, команда не может быть выполнена"},
        {0x0002, "На плате нет технологической перемычки, команда не может быть выполнена"},
        {0x0004, "Неисправность внешнего ПЗУ, команда не может быть выполнена"},
        {0x0008, "Недопустимый код команды"},
        {0x0100, "Неверная длина поля \"Данные\""},
        {0x0200, "Неверная информация в поле \"Данные\""},
        {0x0400, "Запрошенная информация отсутствует"},
        {0x0800, "Низкий уровень напряжения"},
    };
    return Bits;
}

void ShowErrorMessage(UserInterface& ui, std::uint32_t errorCode) {
    // 0x0201 shows two boxes, the one for 0x0001 first; 0 shows none.
    for (const DeviceErrorBit& bit : DeviceErrorBits())
        if (errorCode & bit.Mask) ui.ShowError(bit.Message);
}

}  // namespace lumenor
