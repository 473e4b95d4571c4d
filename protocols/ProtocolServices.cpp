/*
 * Keeps one switchboard chooser in a function-local static. setSwitchboardChooser replaces it, and
 * chooseSwitchboardDescriptions throws AppError while none is set; otherwise it returns the
 * chooser's result.
 */
#include "protocols/ProtocolServices.h"

#include "core/Errors.h"

namespace {
SwitchboardChooser& chooser()
{
    static SwitchboardChooser c;
    return c;
}
}  // namespace

void setSwitchboardChooser(SwitchboardChooser c) { chooser() = std::move(c); }

std::optional<QStringList> chooseSwitchboardDescriptions()
{
    if (!chooser())
        throw AppError(QStringLiteral("Rejestr rozdzielnic jest niedostępny."));
    return chooser()();
}
