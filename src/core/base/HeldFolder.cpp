// What a held folder is on every platform; opening, closing and the files inside are the
// platform's own (HeldFolderPosix.cpp, HeldFolderWin32.cpp).
#include "base/HeldFolder.h"

#include <utility>

namespace lumenor {

HeldFolder::~HeldFolder() { Close(); }

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : path_(std::move(other.path_)), native_(std::exchange(other.native_, -1)) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::move(other.path_);
        native_ = std::exchange(other.native_, -1);
    }
    return *this;
}

}  // namespace lumenor
