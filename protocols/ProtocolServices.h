// The switchboard chooser the protocol windows take from the switchboards, behind a seam that the
// start-up fills in.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The switchboard chooser: shows the switchboard register as a chooser and returns the `_opis`
// texts of every layout row of the switchboard the user chose, in table order; nullopt when the
// user cancelled. Throws AppError when the chosen switchboard's layout cannot be read.
using SwitchboardChooser = std::function<std::optional<QStringList>()>;
void setSwitchboardChooser(SwitchboardChooser chooser);
// Runs the chooser; throws AppError when none is set (no switchboard can be opened).
std::optional<QStringList> chooseSwitchboardDescriptions();
