#pragma once
// A program the user names by its path, such as the mail client: whether the
// path can be started, its icon, and starting it.
//
// Linux programs carry no ".exe" ending and no icon inside the file. A usable
// path is an executable regular file, or a desktop entry (".desktop") that
// describes an application; the icon comes from the program's desktop entry
// or from the icon theme.

#include <QIcon>
#include <QString>

#include <functional>

namespace platform::desktop {

bool IsUsableProgram(const QString& path);

// The program's icon: the Icon of the desktop entry at path, or of an
// installed entry whose command is that program, or the theme's icon named
// after the program file. A null icon when there is none; the caller shows
// its own generic picture then.
QIcon ProgramIcon(const QString& path);

// Told, on the thread's loop, why a program that was started did not start
// after all (a sentence for the user).
using StartFailure = std::function<void(const QString& why)>;

// A program that ends with a failure status or by a signal within this time
// of its start failed to start: it is no mail program the user closed.
inline constexpr int kStartWindowMs = 10'000;

// Starts the program with no arguments, not waiting for it; false, with why
// set, when it could not be started at all. A program that fails within
// kStartWindowMs is told to failed with its status (failed is kept until
// the program ends; it checks itself whether whoever it tells is still
// there). Linux cannot impose a window size on another program, so there is
// no show-window code.
bool StartProgram(const QString& path, QString* why = nullptr, StartFailure failed = {});

}  // namespace platform::desktop
