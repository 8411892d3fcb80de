// A file from outside is opened once and what was opened is what is checked: a link at its name is
// refused, never followed; a pipe is refused at once, even with no writer (opening one to read would
// wait for a writer), and even when it is swapped in after any look at the name.
#include "base/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "support/TempDir.h"

namespace lumenor::test {
namespace {

namespace fs = std::filesystem;

TEST(BoundedFile, WhatIsAtTheNameDecides) {
    TempDir dir;
    WriteFile(dir.File("plain.ini"), "[Settings]\r\n");
    fs::create_symlink(dir.File("plain.ini"), dir.File("link.ini"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.ini").c_str(), 0600), 0);
    fs::create_directory(dir.File("folder.ini"));
    WriteFile(dir.File("big.ini"), std::string(101, 'x'));
    const struct {
        std::string name;
        std::optional<FileReadFailure> failure;  // nothing: read
    } cases[] = {
        {dir.File("plain.ini"), std::nullopt},
        {dir.File("link.ini"), FileReadFailure::Link},
        {dir.File("pipe.ini"), FileReadFailure::NotRegular},
        {"/dev/zero", FileReadFailure::NotRegular},
        {dir.File("folder.ini"), FileReadFailure::Folder},
        {dir.File("big.ini"), FileReadFailure::TooLarge},
        {dir.File("missing.ini"), FileReadFailure::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileReadFailure why = FileReadFailure::Unreadable;
        const std::optional<std::string> text = ReadBoundedFile(c.name, 100, &why);
        EXPECT_EQ(text, c.failure ? std::nullopt : std::optional<std::string>("[Settings]\r\n"));
        if (c.failure) {
            EXPECT_EQ(why, *c.failure);
        }
    }
}

// The name is swapped between a regular file and a pipe as fast as renames go while it is read:
// every read gives the file or refuses the pipe, and none waits for a writer. A reader that opened
// the pipe anyway is set free by the swapper, which opens the pipe for writing and closes it again
// after every swap; that reader then reads an empty text, which fails the test instead of hanging it.
TEST(BoundedFile, APipeSwappedInIsRefusedWhateverTheMoment) {
    TempDir dir;
    const std::string name = dir.File("list.txt");
    const std::string fileAside = dir.File("file-aside");
    const std::string pipeAside = dir.File("pipe-aside");
    WriteFile(name, "1001\n");
    ASSERT_EQ(::mkfifo(pipeAside.c_str(), 0600), 0);

    std::atomic<bool> readerDone{false};
    std::thread swapper([&] {
        for (bool pipeAtName = false; !readerDone; pipeAtName = !pipeAtName) {
            ::rename(name.c_str(), (pipeAtName ? pipeAside : fileAside).c_str());
            ::rename((pipeAtName ? fileAside : pipeAside).c_str(), name.c_str());
            for (const std::string& path : {name, pipeAside}) {
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);  // only a pipe with a reader waiting in it opens so
            }
        }
    });
    for (int i = 0; i < 20000 && !::testing::Test::HasFailure(); ++i) {
        FileReadFailure why = FileReadFailure::Unreadable;
        const std::optional<std::string> text = ReadBoundedFile(name, 100, &why);
        if (text) {
            EXPECT_EQ(*text, "1001\n") << "a read that waited in the pipe";
        } else if (why != FileReadFailure::NotRegular) {
            EXPECT_EQ(why, FileReadFailure::Unreadable);  // between the two renames nothing is there
        }
    }
    readerDone = true;
    swapper.join();
}

}  // namespace
}  // namespace lumenor::test
