#include "meter/AnswerNeeds.h"

#include <algorithm>
#include <bit>

#include "link/CommandLayouts.h"
#include "link/CommandTable.h"

namespace lumenor {
namespace {

// Reads whose every fixed field is a value the program shows or works with.
constexpr struct {
    std::uint8_t Code;
    FieldLayout Layout;
} WholeAnswers[] = {
    {Cmd::ReadCounterIds, layouts::Ids},
    {Cmd::ReadGroupAddressCounter, layouts::GroupAddress},
    {Cmd::ReadCounterDateTime, layouts::Clock},
    {Cmd::ReadCounterState, layouts::State},
    {Cmd::ReadCounterMetroConsts, layouts::MetroConsts},
    {Cmd::ReadCounterCelebDates, layouts::HolidayDates},
    {Cmd::ReadCounterCelebTarif, layouts::HolidayTariffs},
    {Cmd::ReadCounterWorkTarif, layouts::MonthTariffs},
};

std::size_t EndOfFixedFields(FieldLayout layout) {
    std::size_t end = 0;
    for (const FieldSpec& f : layout)
        if (f.Size > 0) end = std::max(end, f.Offset + f.Size);
    return end;
}

// The registers follow the requested masks: four bytes for each tariff asked for and the sum.
std::size_t ReadingsLength(std::span<const std::uint8_t> request) {
    constexpr std::size_t RegisterSize = 4;
    if (request.size() < 2) return 0;
    const int registers = std::popcount(request[0]) + (request[1] & 1);
    return layouts::Registers.Offset + RegisterSize * static_cast<std::size_t>(registers);
}

}  // namespace

std::size_t NeededAnswerLength(std::uint8_t code, std::span<const std::uint8_t> request) {
    if (code == Cmd::ReadCounterReadings) return ReadingsLength(request);
    for (const auto& whole : WholeAnswers)
        if (whole.Code == code) return EndOfFixedFields(whole.Layout);
    return 0;
}

}  // namespace lumenor
