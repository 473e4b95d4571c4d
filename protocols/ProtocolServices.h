// What the protocol windows take from other parts of the program, behind small seams that the
// start-up fills in: the firm data and instruments of the settings, and the switchboard chooser.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The firm's data and its five measuring instruments, as the settings hold them now.
struct ProtocolSettings {
    QString name;     // [DC] Name
    QString address;  // [DC] Addres
    QString number;   // [DC] Numer
    QString code;     // [DC] Code
    QString post;     // [DC] Post
    QString nip;      // [DC] NIP
    QStringList instruments;  // [ME] Miernik1 .. Miernik5 (always five entries)
};
using ProtocolSettingsSource = std::function<ProtocolSettings()>;
void setProtocolSettingsSource(ProtocolSettingsSource source);
// The settings now; all empty while no source is set.
ProtocolSettings protocolSettings();

// The switchboard chooser: shows the switchboard register as a chooser and returns the `_opis`
// texts of every layout row of the switchboard the user chose, in table order; nullopt when the
// user cancelled. Throws AppError when the chosen switchboard's layout cannot be read.
using SwitchboardChooser = std::function<std::optional<QStringList>()>;
void setSwitchboardChooser(SwitchboardChooser chooser);
// Runs the chooser; throws AppError when none is set (no switchboard can be opened).
std::optional<QStringList> chooseSwitchboardDescriptions();
