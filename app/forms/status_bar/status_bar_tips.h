#pragma once
// The tool tips of the Email page's status-bar panels: what the count, the
// last check, the next automatic check and the clock stand for, in words,
// told from what each panel shows rather than from its text.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace forms {

// The counts that decide the tip of the count panel, for the account shown.
struct CountPanelCounts {
    int16_t spam = 0;
    int16_t marked = 0;  // for deletion
    int16_t messages = 0;
    int16_t fresh = 0;        // new
    bool attachment = false;  // a list tally of attachments is 1 or more
};
// count is the number the panel shows (none: the panel is empty): "1 Message
// Marked as Spam", "2 New Messages", ...
QString CountPanelTip(std::optional<int16_t> count, const CountPanelCounts& counts);

// A status that tells of a check made at checkedAt gives "Last Check: " and
// its date and time; any other status (checkedAt invalid) is its own tip.
QString StatusPanelTip(const QString& panelText, const QDateTime& checkedAt);

// What the automatic-check panel shows.
enum class AutoCheckShown {
    kOff,         // the check is off, or nothing is scheduled yet
    kScheduled,   // the time of the next check
    kRetrieving,  // a download's progress
    kStopping,    // a stopped download ending
};
// A schedule gives "Next Auto Check: " and the moment of the next check (its
// own text without one); a download's progress is its own tip; anything else
// means the automatic check is off.
QString AutoCheckPanelTip(AutoCheckShown shown, const QString& panelText, const QDateTime& nextCheck);

// "Current: " and now.
QString ClockPanelTip(const QDateTime& now);

}  // namespace forms
