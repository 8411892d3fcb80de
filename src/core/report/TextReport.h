#pragma once
// "Сохранить как текст": one operation that reads everything the program can read from one meter
// and, only when all of it arrived and the meter was closed, writes the text report.
#include <string>
#include <string_view>

#include "app/Session.h"
#include "report/ReportLines.h"
#include "report/ReportOptions.h"

namespace lumenor {

class HeldFolder;

inline constexpr char ReportSavedMessage[] = "Файл отчета успешно сохранен.";
inline constexpr char ReportNotWrittenMessage[] = "Не удалось записать файл отчета";
inline constexpr char SliceRangeReversedMessage[] = "Дата конца суточных срезов раньше даты начала";
inline constexpr char EventRangeReversedMessage[] = "Дата конца журнала событий раньше даты начала";
inline constexpr char MonthRangeReversedMessage[] = "Месяц конца архива месячных срезов раньше месяца начала";
inline constexpr char SliceDateOutOfRangeMessage[] = "Введите даты суточных срезов от 01.01.2001 до 31.12.2099";
inline constexpr char EventDateOutOfRangeMessage[] = "Введите даты журнала событий от 01.01.2001 до 31.12.2099";

// Refuses (with a box) options that must not reach the meter: a date the meter cannot hold (it
// counts years from 2000 in two digits; an empty date field gives 0) and a range that ends before
// it begins. Only the parts chosen are checked. True when nothing is wrong.
bool ReportOptionsAccepted(UserInterface& ui, const ReportOptions& o);

// The read-out steps on an open meter; they fill the records and append the report's lines.
// False at the first command that failed for good.
bool ReadReport(OperationContext& c, const ReportOptions& o, ReportLines& lines);

// The file's bytes: code page 1251, CR LF after every line.
std::string ReportFileBytes(const ReportLines& lines);

// "Не удалось записать файл отчета" with the file's name and the reason.
std::string ReportNotWrittenText(const std::string& fileName, const std::string& reason);

// The whole command after both dialogs: validation, a trial write in the file's folder, the
// operation, the file, the box. An earlier file of that name is replaced only after a complete
// read-out. Done when the file was written.
OperationResult SaveTextReport(Session& s, const ReportOptions& o, const std::string& fileName);
// The same with the file called name inside a folder held open (shown: its name in messages).
// When the file could not be written, before the read-out or after it, notWritten holds the reason.
OperationResult SaveTextReport(Session& s, const ReportOptions& o, const HeldFolder& folder, const std::string& name,
                               const std::string& shown, std::string& notWritten);

}  // namespace lumenor
