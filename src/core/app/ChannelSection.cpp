#include "app/ChannelSection.h"

#include <algorithm>

#include "app/ChannelChoice.h"
#include "base/IniFile.h"

namespace lumenor {
namespace {

constexpr char KindKey[] = "Kind";

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; };
               return lower(x) == lower(y);
           });
}

const ChannelKindInfo* KindNamed(std::string_view key) {
    for (const ChannelKindInfo& info : ChannelKinds())
        if (SameNoCase(info.Key, key)) return &info;
    return nullptr;
}

}  // namespace

void ReadChannel(const IniFile& ini, LineSettings& line) {
    if (!ini.HasSection(ChannelSection)) return;
    const ChannelKindInfo* kind = KindNamed(ini.ReadString(ChannelSection, KindKey, ""));
    if (!kind) return UseSerialPort(line);
    ChannelTexts texts;
    texts.Kind = kind->Kind;
    for (const ChannelFieldInfo& field : FieldsOf(kind->Kind))
        texts.Of(field.Field) = ini.ReadString(ChannelSection, FieldKey(field.Field), "");
    const auto checked = CheckChannel(texts);
    if (const auto* channel = std::get_if<ChannelLine>(&checked))
        UseChannel(*channel, line);
    else
        UseSerialPort(line);
}

void WriteChannel(IniFile& ini, const LineSettings& line) {
    const ChannelTexts texts = ChannelTextsOf(line);
    if (texts.Kind == ChannelKind::Serial && !ini.HasSection(ChannelSection)) return;
    ini.WriteString(ChannelSection, KindKey, InfoOf(texts.Kind).Key);
    for (const ChannelFieldInfo& field : FieldsOf(texts.Kind))
        ini.WriteString(ChannelSection, FieldKey(field.Field), texts.Of(field.Field));
}

}  // namespace lumenor
