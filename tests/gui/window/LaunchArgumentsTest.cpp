// The window program answers its command line before it reaches for a display: without one,
// --help and --version print and end, and a refused argument ends with status 2 and its reason.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QLabel>

#include "dialogs/AboutDlg.h"
#include "support/Process.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "window/DisplayProbe.h"

namespace lumenor::test {
namespace {

// No display of any kind, and no platform chosen: Qt could reach nothing.
const ProcessInput NoDisplay{{}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}};

TEST(LaunchArguments, AnsweredWithoutADisplay) {
    const struct {
        std::vector<std::string> Args;
        int Exit;
        std::string Out, Err;
    } cases[] = {
        {{"--help"}, 0, "usage: lumenor [--port PORT | --demo]", ""},
        {{"--version"}, 0, "lumenor 1.", ""},
        {{"--bogus"}, 2, "", "lumenor: unknown option --bogus"},
        {{"--port"}, 2, "", "lumenor: --port needs a port name"},
        {{"--demo", "--port", "COM1"}, 2, "", "exclude each other"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = RunProgram(BuiltProgram("lumenor"), c.Args, NoDisplay);
        EXPECT_EQ(r.ExitCode, c.Exit) << c.Args.front() << "\n" << r.Err;
        EXPECT_NE(r.Out.find(c.Out), std::string::npos) << c.Args.front() << ": " << r.Out;
        EXPECT_NE(r.Err.find(c.Err), std::string::npos) << c.Args.front() << ": " << r.Err;
        if (c.Exit == 2) {
            EXPECT_NE(r.Err.find("usage: lumenor"), std::string::npos) << c.Args.front();
        }
    }
}

// The About box and --version tell one version, the build's.
TEST(LaunchArguments, AboutBoxShowsTheVersionThatVersionPrints) {
    const ProcessResult r = RunProgram(BuiltProgram("lumenor"), {"--version"}, NoDisplay);
    ASSERT_EQ(r.ExitCode, 0);
    ASSERT_EQ(r.Out.rfind("lumenor ", 0), 0u) << r.Out;
    const std::string version = r.Out.substr(8, r.Out.find('\n') - 8);
    TAboutDlg about;
    const auto* label = about.findChild<QLabel*>("Version");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "Версия " + version + " для XP/Vista/7");
}

// Installed, the window keeps its settings and log in the per-user folder: the help says where.
TEST(LaunchArguments, HelpNamesThePerUserFolder) {
    TempDir dir;
    const ProcessResult r = RunProgram(BuiltProgram("lumenor"), {"--help"},
                                       {{}, {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME=" + dir.File("data")}});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_NE(r.Out.find("\nThe per-user folder: " + dir.File("data") + "/Lumenor ($XDG_DATA_HOME/Lumenor"),
              std::string::npos)
        << r.Out;
}

TEST(LaunchArguments, NoBoxWhereNobodyCouldAnswerIt) {
    // An offscreen platform would show the box to no one and wait for ever.
    const ProcessResult r = RunProgram(BuiltProgram("lumenor"), {"--bogus"}, {{}, {"QT_QPA_PLATFORM=offscreen"}});
    EXPECT_EQ(r.ExitCode, 2);
}

// Its dialogs take passwords: a crash must leave no core file holding one.
TEST(LaunchArguments, TheWindowRunsWithoutCoreDumps) {
    ScopedEnv painted("LUMENOR_REPORT_FIRST_PAINT", "1");
    ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    BackgroundProcess window(BuiltProgram("lumenor"), {});
    ASSERT_TRUE(window.WaitForOut("painted")) << window.Output().Err;
    EXPECT_EQ(ProcessLimit(window.Pid(), "Max core file size"), "Max core file size 0 0 bytes");
}

// A unix socket that takes connections, standing in for a display server.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
    }
    ~ListeningSocket() { ::close(fd_); }

private:
    int fd_ = -1;
};

TEST(DisplayProbe, ReachesOnlyADisplayThatAnswers) {
    TempDir dir;
    ListeningSocket wayland(dir.File("wayland-0"));
    const struct {
        DisplayEnvironment Env;
        bool Reachable;
    } cases[] = {
        {{"", "", "", ""}, false},
        {{"", "", "wayland-0", dir.Path().string()}, true},
        {{"", "", dir.File("wayland-0"), ""}, true},
        {{"", "", "wayland-9", dir.Path().string()}, false},
        {{"", "", "wayland-0", ""}, false},
        {{"offscreen", "", "wayland-0", dir.Path().string()}, false},
        {{"xcb", "", "wayland-0", dir.Path().string()}, false},
        {{"wayland", "", "wayland-0", dir.Path().string()}, true},
        {{"", ":98765", "", ""}, false},
        {{"", "nonsense", "", ""}, false},
        {{"", "remote.example:0", "", ""}, true},  // taken on trust
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopDisplayReachable(c.Env), c.Reachable)
            << c.Env.Platform << " / " << c.Env.X11Display << " / " << c.Env.WaylandDisplay;
}

}  // namespace
}  // namespace lumenor::test
