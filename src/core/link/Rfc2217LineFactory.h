#pragma once
// MakeLine's case for an "rfc2217://" address: the COM-port control layer over the plain line that
// reaches the gateway.
#include <memory>

#include "link/Line.h"
#include "link/LineAddress.h"

namespace lumenor {

// inner: the connection to the address's host and port, as for "tcp://".
std::unique_ptr<Line> MakeRfc2217Line(std::unique_ptr<Line> inner, const LineAddress& address);

}  // namespace lumenor
