#pragma once
// An exchange log as the monitor's rows: every logged frame goes through a MonitorFeed as sent or
// received bytes, so answers get their answer times and statuses, and a request that an exchange
// left without an answer counts as a time-out.
#include <string>

#include "monitor/LogReader.h"
#include "monitor/MonitorFeed.h"
#include "monitor/SettledRows.h"

namespace lumenor {

// Reads the log file (as ReadExchangeLog) and hands every row to sink in log order, a request's
// once its exchange tells whether it was answered; the feed keeps the counts. False with error set
// when the file cannot be read, or when it has lines and not one of them is a log line (a file with
// no line at all, or blank lines only, is a log that holds no exchange yet). stop, when given, is
// asked before every line (counts.Stopped tells that it ended the reading; the last request then is
// not judged unanswered).
bool DecodeExchangeLog(const std::string& fileName, MonitorFeed& feed, const RowSink& sink, LogReadCounts& counts,
                       std::string& error, const std::function<bool()>& stop = {});

}  // namespace lumenor
