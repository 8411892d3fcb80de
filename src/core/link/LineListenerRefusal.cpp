#include "link/LineListener.h"

namespace lumenor {

std::string PortInUseText(const std::string& device, const std::string& holder) {
    return device + ": порт занят другой программой" + (holder.empty() ? "" : " (" + holder + ")") +
           "; чтобы слушать её линию, подключите второй адаптер к той же паре проводов";
}

}  // namespace lumenor
