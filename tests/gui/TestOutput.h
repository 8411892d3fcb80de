#pragma once
// Where the widget tests leave their screenshots: the build folder.
#include <QString>

QString TestOutputFile(const QString& name);
