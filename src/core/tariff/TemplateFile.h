#pragma once
// Template files (*.dat): the tariff schedule and the setup page's values, carried from one meter
// to the next. INI-style text, CR LF line ends, sections [Version], [Primary], [TariffList].
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/UserInterface.h"
#include "meter/Records.h"

namespace lumenor {

inline constexpr char TemplateRefused[] = "Неверный файл шаблона";
inline constexpr char TemplateNotWritten[] = "Не удалось записать файл шаблона";

// The setup page's controls as they stand when a template is saved.
struct TemplatePrimary {
    std::array<bool, 6> RelayModes{};  // CB2_1 ... CB2_6
    std::string LimPwr;                // Edit2_8, as typed
    std::string LimEng;                // Edit2_9
    std::string FineTarif;             // Edit2_10, the penalty tariff (stored under "TimeOff")
    std::string TimeOff;               // Edit2_11, the limitation time (stored under "FineTarif")
    int SpeedIndex = 2;                // Combo2_1: 0 "2400 бод", 1 "4800 бод", 2 "9600 бод"
    std::string Pass1, Pass2;          // Edit2_17, Edit2_19
    std::string SystemNumber;          // Edit2_2
};

// What a load puts straight into the setup page's controls; the rest goes to TSetupData.
struct LoadedPrimaryFields {
    std::array<bool, 6> RelayModes{};
    std::optional<std::string> Pass1, Pass2;  // nothing: leave both fields of that level as they are
};

// The file's text; without primary values it says "Valid=0" and carries no primary block.
std::string TemplateText(const TTariffList& schedule, const TSetupData& setup, const TemplatePrimary* primary);
// Written through a temporary file renamed over the target; false (after a box) when it could not be.
bool SaveTemplate(UserInterface& ui, const std::string& fileName, const TTariffList& schedule,
                  const TSetupData& setup, const TemplatePrimary* primary);

// Reads a template into the schedule and, while loadPrimary is true and the file has a primary
// block, into setup and fields; loadPrimary comes back false when the file has none. A file that is
// not a template, holds more than the records can take or a value that does not fit its field is
// refused as a whole with TemplateRefused (the reason goes to ui.Note) and changes nothing.
bool LoadTemplate(UserInterface& ui, const std::string& fileName, bool& loadPrimary, TTariffList& schedule,
                  TSetupData& setup, LoadedPrimaryFields& fields);
bool LoadTemplateText(UserInterface& ui, std::string_view text, bool& loadPrimary, TTariffList& schedule,
                      TSetupData& setup, LoadedPrimaryFields& fields);

}  // namespace lumenor
