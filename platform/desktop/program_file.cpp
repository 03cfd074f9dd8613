#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/desktop/program_file.h"

#include "platform/desktop/gobject_ptr.h"

#include <sys/wait.h>

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace platform::desktop {
namespace {

bool IsDesktopEntryName(const QString& path) {
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

// Null unless path is a regular file holding an application entry with a
// command whose program exists.
GObjectPtr<GDesktopAppInfo> LoadDesktopEntry(const QString& path) {
    if (!IsDesktopEntryName(path) || !QFileInfo(path).isFile()) return nullptr;
    const QByteArray file = QFile::encodeName(path);
    GObjectPtr<GDesktopAppInfo> entry(g_desktop_app_info_new_from_filename(file.constData()));
    if (!entry) return nullptr;
    const char* const command = g_app_info_get_commandline(G_APP_INFO(entry.get()));
    if (command == nullptr || *command == '\0') return nullptr;
    return entry;
}

QString CanonicalProgram(const char* command) {
    if (command == nullptr) return {};
    const GCharPtr found(g_find_program_in_path(command));
    return found ? QFileInfo(QFile::decodeName(found.get())).canonicalFilePath() : QString();
}

// An installed application entry whose command runs the program at path.
GObjectPtr<GDesktopAppInfo> FindEntryFor(const QString& path) {
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty()) return nullptr;
    GList* const all = g_app_info_get_all();
    GObjectPtr<GDesktopAppInfo> match;
    for (GList* item = all; item != nullptr; item = item->next) {
        auto* const app = static_cast<GAppInfo*>(item->data);
        if (!match && G_IS_DESKTOP_APP_INFO(app) &&
            CanonicalProgram(g_app_info_get_executable(app)) == wanted)
            match.reset(G_DESKTOP_APP_INFO(g_object_ref(app)));
    }
    g_list_free_full(all, g_object_unref);
    return match;
}

QIcon IconNamed(const QString& name) {
    if (name.isEmpty()) return {};
    if (QFileInfo(name).isAbsolute()) return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}

QIcon EntryIcon(GDesktopAppInfo* entry) {
    if (entry == nullptr) return {};
    const GCharPtr icon(g_desktop_app_info_get_string(entry, "Icon"));
    return icon ? IconNamed(QString::fromUtf8(icon.get())) : QIcon();
}

bool Fail(QString* why, const QString& text) {
    if (why) *why = text;
    return false;
}

// What a started program came to, known when it ends.
struct StartWatch {
    StartFailure failed;
    gint64 started = g_get_monotonic_time();
};

void StartEnded(GPid pid, gint status, gpointer data) {
    const StartWatch& watch = *static_cast<const StartWatch*>(data);
    g_spawn_close_pid(pid);
    if (g_get_monotonic_time() - watch.started >= gint64{kStartWindowMs} * 1000) return;
    QString why;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        why = QStringLiteral("It ended right after its start with the status ") +
              QString::number(WEXITSTATUS(status)) + QLatin1Char('.');
    else if (WIFSIGNALED(status))
        why = QStringLiteral("It was ended right after its start by signal ") +
              QString::number(WTERMSIG(status)) + QStringLiteral(" (") +
              QString::fromLocal8Bit(strsignal(WTERMSIG(status))) + QStringLiteral(").");
    if (!why.isEmpty() && watch.failed) watch.failed(why);
}

// Every started program is reaped when it ends, whenever that is; GLib owns
// the watch from here and frees it then.
void WatchStart(GPid pid, StartFailure failed) {
    auto watch = std::make_unique<StartWatch>();
    watch->failed = std::move(failed);
    g_child_watch_add_full(G_PRIORITY_DEFAULT, pid, StartEnded, watch.release(),
                           [](gpointer data) { delete static_cast<StartWatch*>(data); });
}

}  // namespace

bool IsUsableProgram(const QString& path) {
    if (IsDesktopEntryName(path)) return LoadDesktopEntry(path) != nullptr;
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

QIcon ProgramIcon(const QString& path) {
    if (IsDesktopEntryName(path)) return EntryIcon(LoadDesktopEntry(path).get());
    if (!QFileInfo(path).isFile()) return {};
    if (QIcon icon = EntryIcon(FindEntryFor(path).get()); !icon.isNull()) return icon;
    return IconNamed(QFileInfo(path).fileName());
}

bool StartProgram(const QString& path, QString* why, StartFailure failed) {
    GError* raw = nullptr;
    GPid pid = 0;
    bool started = false;
    if (IsDesktopEntryName(path)) {
        const GObjectPtr<GDesktopAppInfo> entry = LoadDesktopEntry(path);
        if (!entry) return Fail(why, QStringLiteral("It is no application's desktop entry."));
        // The entry's own program is watched; an entry started through D-Bus has none.
        started = g_desktop_app_info_launch_uris_as_manager(
            entry.get(), nullptr, nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
            nullptr, nullptr,
            [](GDesktopAppInfo*, GPid child, gpointer out) { *static_cast<GPid*>(out) = child; }, &pid, &raw);
    } else {
        if (!IsUsableProgram(path)) return Fail(why, QStringLiteral("It is no program that may be run."));
        const QByteArray program = QFile::encodeName(QFileInfo(path).absoluteFilePath());
        char* argv[] = {const_cast<char*>(program.constData()), nullptr};
        started =
            g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, &raw);
    }
    const GErrorPtr error(raw);
    if (!started) return Fail(why, error ? QString::fromUtf8(error->message) + QLatin1Char('.') : QString());
    if (pid > 0) WatchStart(pid, std::move(failed));
    return true;
}

}  // namespace platform::desktop
