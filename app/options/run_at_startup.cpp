#include "app/options/run_at_startup.h"

namespace modOptions {

ViewSlot<StartupEntry> gStartupEntry;

bool SetRunAtStartup(QString* why) {
    StartupEntry* entry = gStartupEntry.Get();
    QString reason;
    if (entry && entry->Write(reason)) return true;
    if (why) *why = reason;
    return false;
}

bool RemoveRunAtStartup() {
    StartupEntry* entry = gStartupEntry.Get();
    return entry && entry->Remove();
}

bool RunsAtStartup() {
    const StartupEntry* entry = gStartupEntry.Get();
    return entry && entry->Exists();
}

QString EntryNotWrittenText(const QString& appName, const QString& why) {
    QString text = QStringLiteral("The autostart entry could not be written, so ") + appName +
                   QStringLiteral(" will not start when you log on.");
    if (!why.isEmpty()) text += QStringLiteral("\r\n\r\n") + why;
    return text;
}

}  // namespace modOptions
