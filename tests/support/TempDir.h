/*
 * Ties a folder's lifetime to an object and adds helpers that read and write whole files.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <filesystem>
#include <string>

namespace lumenor::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Only builds the path; no file is created.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Reads in binary, so "\r\n" stays as it is; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& fileName);
void WriteFile(const std::string& fileName, const std::string& text);

}  // namespace lumenor::test
