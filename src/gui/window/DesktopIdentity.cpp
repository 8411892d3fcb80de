#include "window/DesktopIdentity.h"

#include <QGuiApplication>

namespace lumenor {

QString DesktopEntryId() { return QStringLiteral(LUMENOR_APP_ID); }

QIcon ProgramIcon() {
    QIcon builtIn;
    for (const int size : {48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(DesktopEntryId()), QSize(size, size));
    return QIcon::fromTheme(DesktopEntryId(), builtIn);
}

void SetDesktopIdentity() {
    QGuiApplication::setDesktopFileName(DesktopEntryId());
    QGuiApplication::setWindowIcon(ProgramIcon());
}

}  // namespace lumenor
