#include <algorithm>
#include <iterator>

#include "link/LineRate.h"

namespace lumenor {

int LineBaudRate(int requested) {
    static constexpr int Rates[] = {600, 1200, 2400, 4800, 9600};
    return std::find(std::begin(Rates), std::end(Rates), requested) != std::end(Rates) ? requested : 600;
}

}  // namespace lumenor
