// The detail beneath a box's text: broken at spaces only, a command whole on its line.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "window/QtUserInterface.h"

namespace lumenor::test {
namespace {

QStringList Lines(const QString& html) {
    QString inner = html;
    inner.remove(QRegularExpression(QStringLiteral("^<p[^>]*>|</p>$")));
    return inner.split(QStringLiteral("<br>"));
}

TEST(BoxDetailText, CommandStaysWholeAndLinesBreakAtSpaces) {
    const QString note = QString::fromUtf8(
        "/dev/serial/by-id/usb-adapter-if00: Permission denied (нет прав на порт: добавьте пользователя в "
        "группу dialout командой sudo usermod -aG dialout $USER; изменение вступит в силу при следующем входе в "
        "систему)");
    const QStringList lines = Lines(BoxDetailText(note));
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines.join(QLatin1Char(' ')), note);  // nothing lost, a line ends only where a space was
    EXPECT_EQ(lines.filter(QStringLiteral("sudo usermod -aG dialout $USER;")).size(), 1);
    for (const QString& line : lines) EXPECT_LE(line.size(), 64) << line.toStdString();
}

TEST(BoxDetailText, TextIsEscapedAndKeptOnItsLines) {
    const QString html = BoxDetailText(QStringLiteral("<b>a & b</b>"));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;a &amp; b&lt;/b&gt;")));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<p style=\"white-space:pre\">")));
}

}  // namespace
}  // namespace lumenor::test
