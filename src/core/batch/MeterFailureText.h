#pragma once
// Why a meter was not read, in the words of a table that lists the meters of a line.
#include <string>
#include <string_view>

#include "batch/BatchRunner.h"

namespace lumenor {

// A meter of the list that the round ended before.
inline constexpr char NotTriedStatus[] = "Не опрошен";
// A meter whose report file could not be written; the reason follows after ": ".
inline constexpr char ReportNotWrittenStatus[] = "Отчет не записан";

std::string_view MeterFailureText(MeterFailure failure);

// What the table says of a meter when it ends: the operation's own reason when it gave one, else
// the words for its failure.
std::string MeterStatusText(const MeterResult& result);

// A status as it stands inside a sentence, its first letter in lower case: "нет ответа".
std::string StatusInSentence(std::string_view status);

}  // namespace lumenor
