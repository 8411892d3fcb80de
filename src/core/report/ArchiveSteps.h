#pragma once
// The read-out steps of the text report that the dialog's choices add; each reads into the
// archive or event record and appends its lines, and passes over what was not chosen.
#include "app/Session.h"
#include "report/ReportLines.h"
#include "report/ReportOptions.h"

namespace lumenor {

bool MonthArchiveStep(OperationContext& c, const ReportOptions& o, ReportLines& out);
bool SliceArchiveStep(OperationContext& c, const ReportOptions& o, ReportLines& out);
bool EventLogSteps(OperationContext& c, const ReportOptions& o, ReportLines& out);

}  // namespace lumenor
