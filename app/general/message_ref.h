#pragma once
// A stored message named by its account and the server's UID, so that a
// window showing it keeps acting on that message while the list behind it is
// sorted, refilled by a check or shortened by a deletion, and while accounts
// are deleted or moved: the account is known by its record's Id for the run
// (a UID is unique only within its own mailbox), and the numbers it and the
// message were last found at are only where the search starts.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "app/common/view_slot.h"

namespace modGeneral {

struct MessageRef {
    uint64_t accountId = 0;  // the account record's Id; 0 for none
    int16_t account = 0;     // the account's number where last found; 0 when gone
    int16_t slot = 0;        // where the message was last found; 0 when gone
    QString uid;
    // A message without a UID is known by these instead (empty for one with a UID).
    QString from;
    QString subject;
    std::optional<QDateTime> date;
};

// Whether (account, msg) addresses a message of the store: an account 1 to
// gAccountCount and a message 1 to its MsgCount.
bool IsStoredMessage(int16_t account, int16_t msg);

// The reference of a stored message; no account and slot 0 when (account,
// msg) is none, which Locate never finds.
MessageRef RefOf(int16_t account, int16_t msg);

// The slot that holds the message now, kept in ref.slot, with the account's
// number now in ref.account: the last slot when it still holds it, else the
// first slot of the account that does; 0 when the account holds it no more
// (ref.account 0 too when the account itself is gone).
int16_t Locate(MessageRef& ref);

// Whether two references name the same stored message now.
bool SameMessage(MessageRef a, MessageRef b);

// What a window that shows one stored message (the preview) is told when the
// store changes under it, so that it follows its message at once.
class ShownMessageView {
public:
    // Account's messages are about to go while a check downloads them anew.
    virtual void MessagesReplacing(int16_t account) = 0;
    // Accounts were deleted or moved, or an account's messages were replaced.
    virtual void StoreChanged() = 0;

protected:
    ~ShownMessageView() = default;
};
extern ViewSlot<ShownMessageView> gShownMessageView;

// Tell the registered view, if any.
void TellMessagesReplacing(int16_t account);
void TellStoreChanged();

}  // namespace modGeneral
