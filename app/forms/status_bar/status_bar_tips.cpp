#include "app/forms/status_bar/status_bar_tips.h"

#include "app/common/date_text.h"

namespace forms {

namespace {

QString LongDate(const QDateTime& moment) { return FormatDate(moment, "mmmm dd, yyyy"); }
QString ShortTime(const QDateTime& moment) { return FormatDate(moment, "h:mm AM/PM"); }

// " Message" for a count below 2, else " Messages".
QString Word(int16_t count) { return count < 2 ? QStringLiteral(" Message") : QStringLiteral(" Messages"); }

}  // namespace

QString CountPanelTip(std::optional<int16_t> count, const CountPanelCounts& c) {
    const QString t = count ? QString::number(*count) : QString();
    if (c.spam > 0) return t + Word(c.spam) + QStringLiteral(" Marked as Spam");
    if (c.marked > 0) return t + Word(c.marked) + QStringLiteral(" for Deletion");
    if (c.messages >= 1 && c.attachment) return t + Word(c.messages) + QStringLiteral(" with an Attachment");
    if (c.fresh < 1) return t.isEmpty() ? QString() : t + Word(c.messages);
    return t + QStringLiteral(" New") + Word(c.fresh);
}

QString StatusPanelTip(const QString& panelText, const QDateTime& checkedAt) {
    if (!checkedAt.isValid()) return panelText;
    const QDateTime moment = checkedAt.toLocalTime();
    return QStringLiteral("Last Check: ") + LongDate(moment) + QStringLiteral(" at ") + ShortTime(moment);
}

QString AutoCheckPanelTip(AutoCheckShown shown, const QString& panelText, const QDateTime& nextCheck) {
    switch (shown) {
        case AutoCheckShown::kScheduled: {
            if (!nextCheck.isValid()) return panelText;
            const QDateTime next = nextCheck.toLocalTime();
            return QStringLiteral("Next Auto Check: ") + LongDate(next) + QStringLiteral(" at ") +
                   ShortTime(next);
        }
        case AutoCheckShown::kRetrieving:
            return panelText;
        case AutoCheckShown::kOff:
        case AutoCheckShown::kStopping:
            break;
    }
    return QStringLiteral("Auto Check is Off");
}

QString ClockPanelTip(const QDateTime& now) {
    return QStringLiteral("Current: ") + LongDate(now) + QStringLiteral(" ") + ShortTime(now);
}

}  // namespace forms
