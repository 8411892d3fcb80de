// Replacing a file through a temporary one: nothing already at a temporary name (a link planted by
// someone else, another writer's file) is ever opened, and the new file has its final mode from
// the moment it exists.
#include "base/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <set>
#include <thread>

#include "base/HeldFolder.h"
#include "support/ScopedUmask.h"
#include "support/TempDir.h"

namespace lumenor::test {
namespace {

namespace fs = std::filesystem;

fs::perms Mode(const std::string& file) { return fs::symlink_status(file).permissions() & fs::perms::all; }

std::set<std::string> Names(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) names.insert(entry.path().filename().string());
    return names;
}

// Temporary names taken from a list of files in the target's folder, so that a test can put things
// in their way.
TempNameSource Scripted(std::deque<std::string> files) {
    return [files = std::move(files)](const std::string&) mutable {
        const std::string next = fs::path(files.front()).filename().string();
        files.pop_front();
        return next;
    };
}

TEST(AtomicFile, PlantedLinksAreNeverFollowed) {
    for (const FileAccess access : {FileAccess::Default, FileAccess::OwnerOnly}) {
        TempDir dir;
        const std::string target = dir.File("lumenor.ini");
        const std::string victim = dir.File("victim");
        WriteFile(victim, "victim's own");
        fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        const std::string absent = dir.File("made-through-link");  // a dangling link would create it
        // The fixed name used once, and names a writer might pick, each a link.
        const std::vector<std::string> planted = {target + ".tmp~", target + ".aaaaaaaaaaaa.tmp~",
                                                  target + ".bbbbbbbbbbbb.tmp~"};
        fs::create_symlink(victim, planted[0]);
        fs::create_symlink(victim, planted[1]);
        fs::create_symlink(absent, planted[2]);

        EXPECT_TRUE(WriteFileAtomically(target, "one", access));  // names of its own choice
        EXPECT_TRUE(WriteFileAtomically(target, "two", access,
                                        Scripted({planted[1], planted[2], planted[0], target + ".free.tmp~"})));
        EXPECT_EQ(ReadFile(target), "two");
        EXPECT_EQ(ReadFile(victim), "victim's own");
        EXPECT_EQ(Mode(victim), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_FALSE(fs::exists(absent));
        for (const std::string& link : planted) EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(Names(dir).size(), 2u + planted.size()) << "no temporary file left";
    }
}

TEST(AtomicFile, WritersNeverShareATemporaryFile) {
    TempDir dir;
    const std::string target = dir.File("report.txt");
    // Another writer's temporary file at the first name tried stays as it is.
    const std::string other = target + ".taken.tmp~";
    WriteFile(other, "another writer's half");
    ASSERT_TRUE(WriteFileAtomically(target, "mine", FileAccess::Default, Scripted({other, target + ".free.tmp~"})));
    EXPECT_EQ(ReadFile(other), "another writer's half");
    EXPECT_EQ(ReadFile(target), "mine");
    fs::remove(other);

    // Two programs saving the same file at once: each save is whole, the last one wins.
    const std::string a(300000, 'a'), b(300000, 'b');
    auto save = [&](const std::string& text, bool& ok) {
        for (int i = 0; i < 40; ++i) ok = WriteFileAtomically(target, text) && ok;
    };
    bool okA = true, okB = true;
    std::thread first(save, std::cref(a), std::ref(okA));
    std::thread second(save, std::cref(b), std::ref(okB));
    first.join();
    second.join();
    EXPECT_TRUE(okA && okB);
    const std::string last = ReadFile(target);
    EXPECT_TRUE(last == a || last == b) << "a mix of " << last.size() << " bytes";
    EXPECT_EQ(Names(dir), std::set<std::string>{"report.txt"});
}

TEST(AtomicFile, ModeIsFinalFromCreation) {
    const struct {
        mode_t umask;
        bool ownerOnly;
        fs::perms mode;
    } cases[] = {
        {0, true, fs::perms::owner_read | fs::perms::owner_write},
        {022, true, fs::perms::owner_read | fs::perms::owner_write},
        {022, false, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read},
        {0, false, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                       fs::perms::others_read | fs::perms::others_write},
    };
    TempDir dir;
    HeldFolder folder;
    ASSERT_EQ(folder.Open(dir.Path().string(), FolderOpen::Held), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.umask) + (c.ownerOnly ? " owner only" : " default"));
        const ScopedUmask mask(c.umask);
        // The file is opened with its mode; nothing narrows it afterwards, so an empty file shows
        // what it had the moment it was created.
        const std::string created = dir.File("created-" + std::to_string(&c - cases));
        ASSERT_EQ(folder.WriteNewFile(fs::path(created).filename().string(), "", c.ownerOnly), NewFile::Created);
        EXPECT_EQ(Mode(created), c.mode);
        EXPECT_EQ(folder.WriteNewFile(fs::path(created).filename().string(), "again", c.ownerOnly), NewFile::Exists);
        EXPECT_EQ(ReadFile(created), "");

        const std::string replaced = dir.File("replaced");
        ASSERT_TRUE(WriteFileAtomically(replaced, "x", c.ownerOnly ? FileAccess::OwnerOnly : FileAccess::Default));
        EXPECT_EQ(Mode(replaced), c.mode);
    }
}

}  // namespace
}  // namespace lumenor::test
