#pragma once
// Reads a data field by its layout (link/CommandTable) into named values, with the meter's
// encodings. Fields the data does not hold whole are left out.
#include <cstdint>
#include <span>
#include <vector>

#include "link/FieldLayout.h"
#include "monitor/FrameDescription.h"

namespace lumenor {

struct FieldData {
    std::span<const std::uint8_t> Data;     // the data field, or what there is of it
    std::vector<bool> Secret;               // per data byte: the log hides it, so its field reads "**"
    std::span<const std::uint8_t> Request;  // the data field of the request answered, when known
};

void DescribeFields(FieldLayout layout, const FieldData& in, std::vector<DescribedField>& out);

}  // namespace lumenor
