#include "app/check/stored_message.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/accounts/account_table.h"

namespace modCheck {

int64_t SizeInKb(int32_t bytes) {
    // nearbyint rounds half to even under the default rounding mode.
    return static_cast<int64_t>(std::nearbyint(bytes / 1000.0));
}

QString CleanFrom(const QString& from) {
    QString text = from;
    text.replace(QLatin1Char('&'), QLatin1String("and"));
    text.remove(QLatin1Char('"'));
    return text;
}

QString CleanTo(const QString& to) {
    QString text = to;
    text.remove(QLatin1Char('"'));
    return text.isEmpty() ? QStringLiteral("Undisclosed-Recipient") : text;
}

modGeneral::StoredMessage ToStoredMessage(DownloadedMessage message) {
    modGeneral::StoredMessage stored;
    stored.Size = SizeInKb(message.size);
    stored.From = CleanFrom(message.from);
    stored.To = CleanTo(message.to);
    stored.Subject = std::move(message.subject);
    stored.Date = message.date;
    stored.Body = std::move(message.body);
    stored.File = std::move(message.file);
    modGeneral::SetPlainText(stored, std::move(message.plainText));
    stored.Uid = std::move(message.uid);
    stored.Attach = message.attachments > 0;
    stored.AttachNames = std::move(message.attachmentNames);
    return stored;
}

bool LooksCutShort(const DownloadedMessage& message) {
    return message.from.isEmpty() && message.to.isEmpty() && SizeInKb(message.size) < 2;
}

int16_t MarkNewMessages(int16_t a, const std::function<void()>& betweenMessages) {
    modGeneral::AccountMessages& row = modGeneral::AccountRow(a);
    const int16_t count = modAccounts::gAccounts[a].MsgCount;
    std::vector<QString> keys;
    keys.reserve(static_cast<size_t>(std::max<int16_t>(count, 0)));
    for (int m = 1; m <= count; ++m) {
        keys.push_back(modGeneral::SeenKey(modGeneral::Msg(a, static_cast<int16_t>(m))));
        if (betweenMessages) betweenMessages();
    }
    // The same messages in the same order as the last check: each answers
    // for itself, none is new and the seen ones stay as they are.
    if (!keys.empty() && keys == row.LastSeenOrder) {
        for (int m = 1; m <= count; ++m) modGeneral::Msg(a, static_cast<int16_t>(m)).New = false;
        return 0;
    }
    // Each message the last check saw answers for one message now: of two
    // alike, one more than before is new.
    modGeneral::SeenMessages last = std::move(row.LastSeen);
    modGeneral::SeenMessages seen;
    seen.reserve(count);
    int16_t fresh = 0;
    for (int m = 1; m <= count; ++m) {
        modGeneral::StoredMessage& message = modGeneral::Msg(a, static_cast<int16_t>(m));
        const QString& key = keys[static_cast<size_t>(m - 1)];
        auto found = last.find(key);
        message.New = found == last.end() || found.value() == 0;
        if (message.New)
            ++fresh;
        else
            --found.value();
        ++seen[key];
        if (betweenMessages) betweenMessages();
    }
    row.LastSeen = std::move(seen);
    row.LastSeenOrder = std::move(keys);
    return fresh;
}

}  // namespace modCheck
