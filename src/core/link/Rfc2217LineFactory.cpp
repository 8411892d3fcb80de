/*
 * Wraps an existing line in the RFC 2217 layer; a null line gives null back.
 */
#include "link/Rfc2217LineFactory.h"

#include "link/Rfc2217Line.h"

namespace lumenor {

std::unique_ptr<Line> MakeRfc2217Line(std::unique_ptr<Line> inner, const LineAddress& address) {
    if (!inner) return nullptr;
    return std::make_unique<Rfc2217Line>(std::move(inner), address.Text);
}

}  // namespace lumenor
