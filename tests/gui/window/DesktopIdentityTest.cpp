// What the desktop knows the window by: the desktop entry's id and the icon of that name, the
// installed theme's first.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "window/DesktopIdentity.h"

namespace lumenor::test {
namespace {

// QIcon keeps its theme name and search paths for the whole process, so the fixture saves both and
// puts them back afterwards; otherwise later tests would look for icons in a deleted folder.
// Pointing the search at the temporary folder also keeps icons installed on the machine out of the
// result.
class DesktopIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        searchPaths_ = QIcon::themeSearchPaths();
        themeName_ = QIcon::themeName();
        QIcon::setThemeName(QStringLiteral("hicolor"));
        QIcon::setThemeSearchPaths({QString::fromStdString(dir.File("icons"))});
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(themeName_);
    }
    // A 48-pixel theme icon of the program's name in one colour.
    void InstallThemeIcon(QColor colour) {
        // Qt takes a folder for a theme by its index.theme, and looks only in the directories
        // listed there. The listed size is fixed at 48, so a request for 48 pixels matches it
        // exactly.
        const std::string theme = dir.File("icons") + "/hicolor";
        std::filesystem::create_directories(theme + "/48x48/apps");
        WriteFile(theme + "/index.theme",
                  "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString(theme + "/48x48/apps/") + DesktopEntryId() + ".png"));
    }
    TempDir dir;

private:
    QStringList searchPaths_;
    QString themeName_;
};

TEST_F(DesktopIdentityTest, IconComesFromTheThemeWhenInstalled) {
    InstallThemeIcon(Qt::red);
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(48).toImage().pixelColor(24, 24), QColor(Qt::red));
}

// Nothing is written to the icons folder here, so the theme lookup finds no icon and the fallback
// has to answer.
TEST_F(DesktopIdentityTest, WithoutTheThemeTheBuiltInIconsServeEverySize) {
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {48, 64, 128, 256}) EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    // Red is the colour the other test installs, so any other colour shows that no theme icon was
    // picked up.
    EXPECT_NE(icon.pixmap(48).toImage().pixelColor(24, 24), QColor(Qt::red));
}

TEST_F(DesktopIdentityTest, ApplicationCarriesTheEntryIdAndIcon) {
    SetDesktopIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.lumenor.lumenor");
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
}

}  // namespace
}  // namespace lumenor::test
