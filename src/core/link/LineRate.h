#pragma once
// The line rates the meters speak.

namespace lumenor {

// 600, 1200, 2400, 4800 and 9600 are used as they are; any other rate opens at 600.
int LineBaudRate(int requested);

}  // namespace lumenor
