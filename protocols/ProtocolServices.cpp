#include "protocols/ProtocolServices.h"

#include "core/Errors.h"

namespace {
ProtocolSettingsSource& settingsSource()
{
    static ProtocolSettingsSource s;
    return s;
}
SwitchboardChooser& chooser()
{
    static SwitchboardChooser c;
    return c;
}
}  // namespace

void setProtocolSettingsSource(ProtocolSettingsSource source) { settingsSource() = std::move(source); }

ProtocolSettings protocolSettings()
{
    ProtocolSettings s;
    if (settingsSource())
        s = settingsSource()();
    while (s.instruments.size() < 5)
        s.instruments << QString();
    return s;
}

void setSwitchboardChooser(SwitchboardChooser c) { chooser() = std::move(c); }

std::optional<QStringList> chooseSwitchboardDescriptions()
{
    if (!chooser())
        throw AppError(QStringLiteral("Rejestr rozdzielnic jest niedostępny."));
    return chooser()();
}
