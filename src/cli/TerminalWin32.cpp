#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "Terminal.h"
#include "base/WideText.h"

namespace lumenor::cli {
namespace {

HANDLE Input() { return ::GetStdHandle(STD_INPUT_HANDLE); }

bool IsConsole(HANDLE h) {
    DWORD mode = 0;
    return ::GetConsoleMode(h, &mode) != 0;
}

}  // namespace

struct EchoOff::Saved {
    DWORD mode;
};

EchoOff::EchoOff() {
    DWORD mode = 0;
    if (!::GetConsoleMode(Input(), &mode)) return;  // not a console: nothing to hide
    saved_ = std::make_unique<Saved>(Saved{mode});
    ::SetConsoleMode(Input(), mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
}

EchoOff::~EchoOff() {
    if (saved_) ::SetConsoleMode(Input(), saved_->mode);
}

bool WaitForInputLine(std::atomic<bool>& interrupted) {
    // A console signals on any input event, not only a finished line; the read that follows
    // waits for the line. Short slices let Ctrl+C (whose handler only sets a flag) end the wait.
    if (!IsConsole(Input())) return true;
    while (true) {
        const DWORD n = ::WaitForSingleObject(Input(), 50);
        if (interrupted.exchange(false)) return false;
        if (n != WAIT_TIMEOUT) return true;
    }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return {argv + 1, argv + argc};
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(lumenor::Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

void PrepareConsole() {
    // The program's texts are UTF-8; a console would otherwise show them in its OEM code page.
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
}

bool StdinIsTerminal() { return ::_isatty(::_fileno(stdin)) != 0; }

bool StderrIsTerminal() { return ::_isatty(::_fileno(stderr)) != 0; }

}  // namespace lumenor::cli
