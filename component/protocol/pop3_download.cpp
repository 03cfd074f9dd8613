// Downloads of CqelPop3Com: RETR and TOP of one message or of a chain over
// the messages marked for getting, streamed line by line into the message's
// file (whole messages) or its memory data (headers).
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "component/protocol/pop3_reply.h"
#include "component/protocol/qel_pop3_com.h"
#include "component/transport/error_table.h"
#include "platform/text/code_page.h"

namespace component::protocol {

using transport::LookupErrorText;

namespace {

// A reply may run past its message's listed size, as servers count line ends
// and stuffing dots differently, but not without end: the idle time-out
// never ends a reply whose lines keep coming.
constexpr std::int64_t kDownloadRoom = std::int64_t{1} << 20;

std::int64_t DownloadLimit(std::int64_t listedSize) {
    return 2 * std::max<std::int64_t>(listedSize, 0) + kDownloadRoom;
}

}  // namespace

bool CqelPop3Com::SendFetch(std::uint32_t index, std::int16_t lines) {
    char command[48];
    if (headersOnly) {
        // The count is widened with its sign and written unsigned.
        std::snprintf(command, sizeof command, "TOP %u %u", index + 1,
                      static_cast<std::uint32_t>(static_cast<std::int32_t>(lines)));
    } else {
        std::snprintf(command, sizeof command, "RETR %u", index + 1);
    }
    return SendLine(command);
}

HRESULT CqelPop3Com::FetchMessage(std::int16_t index, bool headersOnlyRequest, std::int16_t lines) {
    CallGuard guard(*this);
    if (state == Disconnected) return ReportError(errNotConnected);
    if (state != Connected) return ReportError(errBusy);
    if (index < 0 || static_cast<std::uint32_t>(index) >= messages->Count())
        return ReportError(errInvalidMessage);
    lastError = 0;
    fetchIndex = static_cast<std::uint32_t>(index);
    headersOnly = headersOnlyRequest;
    chainLines = lines;
    if (!SendFetch(fetchIndex, lines)) return ReportError(errOutOfMemory);
    if (!EnterState(ReceivingMessage)) return E_FAIL;
    if (!blocking) return S_OK;
    sessionFlags.Clear();
    if (!WaitWhile([&] { return socket && state != Connected; })) return E_FAIL;
    // Only a download that reached its end is a success: a session that
    // ended in the middle leaves an incomplete message.
    if (sessionFlags.Has(SessionFlag::FlagRequestDone)) return S_OK;
    if (lastError != 0) return FailBlockingCall(false);
    return E_FAIL;
}

HRESULT CqelPop3Com::StartChain(bool headersOnlyRequest, std::int16_t lines) {
    CallGuard guard(*this);
    // Checked before the cursor and mode change, so that a refused call
    // leaves a running download alone.
    if (state == Disconnected) return ReportError(errNotConnected);
    if (state != Connected) return ReportError(errBusy);
    getAllCursor = 0;
    headersOnly = headersOnlyRequest;
    return FetchNext(lines, false);
}

HRESULT CqelPop3Com::FetchNext(std::int16_t lines, bool fromReply) {
    CallGuard guard(*this);
    if (getAllCursor == 0) {
        if (state == Disconnected) return ReportError(errNotConnected);
        if (state != Connected) return ReportError(errBusy);
        lastError = 0;
    }
    const std::uint32_t count = messages->Count();
    if (count == 0) return S_OK;
    do {
        fetchIndex = getAllCursor;
        ++getAllCursor;
        if (fetchIndex == count) {
            getAllCursor = 0;
            break;
        }
    } while (!messages->At(fetchIndex)->MarkGetFlag());

    const std::uint32_t gen = generation;
    if (getAllCursor != 0) {
        chainLines = lines;
        if (!SendFetch(fetchIndex, lines)) {
            getAllCursor = 0;
            return ReportError(errOutOfMemory);
        }
        if (!EnterState(ReceivingMessage)) return E_FAIL;
        if (fromReply || !blocking) return S_OK;
        sessionFlags.Clear();
        if (!WaitWhile([&] { return gen == generation && state != Connected; })) return E_FAIL;
        // The session ended in the middle: a dropped connection reports its
        // error; a Disconnect of the client's own has none to report.
        if (gen != generation) return lastError != 0 ? FailBlockingCall(false) : E_FAIL;
        const bool done = sessionFlags.Has(SessionFlag::FlagRequestDone);
        if (!done && lastError != 0) return FailBlockingCall(false);
        if (!done) sessionFlags.Clear();
        return S_OK;
    }
    if (!EnterState(Connected)) return fromReply ? S_OK : E_FAIL;
    if (RaiseDone(0, u"", headersOnly) && gen == generation) sessionFlags.Set(SessionFlag::FlagRequestDone);
    return S_OK;
}

bool CqelPop3Com::OpenMessage() {
    currentMessage = messages->Ref(fetchIndex);
    currentMessage->PrepareDownload(headersOnly);
    bytesReceived = 0;
    expectedSize = currentMessage->ListedSize();
    downloadLimit = DownloadLimit(expectedSize);
    lineOpen = false;
    if (headersOnly) {
        messageFile = MessageFile::Memory;
        return true;
    }
    if (!currentMessage->BeginDownload(expectedSize)) return false;
    messageFile = MessageFile::Whole;
    return true;
}

std::u16string CqelPop3Com::MessageName() const {
    return u"Message " + text::FromAnsi(std::to_string(fetchIndex + 1));
}

void CqelPop3Com::FailDownloadTooLong() {
    FailSession(errMessageTooLong, MessageName() + u" is longer than its listed size of " +
                                       text::FromAnsi(std::to_string(expectedSize)) +
                                       u" bytes allows: the server sent more than " +
                                       text::FromAnsi(std::to_string(downloadLimit)) + u" bytes.");
}

void CqelPop3Com::AbortMessage() {
    if ((messageFile == MessageFile::Whole || messageFile == MessageFile::Memory) && currentMessage) {
        currentMessage->DropDownload();
    }
    messageFile = MessageFile::None;
    lineOpen = false;
}

void CqelPop3Com::DiscardReply(std::int32_t code, std::u16string text) {
    if (currentMessage) currentMessage->DropDownload();
    currentMessage = nullptr;
    messageFile = MessageFile::Discard;
    discardCode = code;
    discardText = std::move(text);
}

void CqelPop3Com::DiscardForMemory() {
    DiscardReply(errMessageTooLong, MessageName() + u": the reply to TOP holds more than the " +
                                        text::FromAnsi(std::to_string(transport::Buffer::kMaxCapacity)) +
                                        u" bytes a download into memory may take.");
}

bool CqelPop3Com::FailDiscardedReply(std::uint32_t gen) {
    messageFile = MessageFile::None;
    getAllCursor = 0;
    lastError = discardCode;
    lastErrorText = discardText;
    if (!EnterState(Connected)) return false;
    RaiseDone(lastError, lastErrorText, headersOnly);
    return gen == generation && !IsZombie();
}

bool CqelPop3Com::TakesLongLines() const {
    return state == ReceivingMessage && messageFile != MessageFile::None;
}

void CqelPop3Com::OnLinePiece(std::string_view piece) {
    CallGuard guard(*this);
    // The bytes keep coming: the server is not idle.
    idleSeconds = 0;
    const bool lineStart = !std::exchange(lineOpen, true);
    StoreMessageBytes(lineStart ? UnstuffDataLine(piece) : piece, false);
}

bool CqelPop3Com::StoreMessageBytes(std::string_view data, bool lineEnds) {
    const std::uint32_t gen = generation;
    // Also a reply that is being dropped must end.
    const std::int64_t stored = bytesReceived + static_cast<std::int64_t>(data.size()) + (lineEnds ? 2 : 0);
    if (stored > downloadLimit) {
        FailDownloadTooLong();
        return false;
    }
    bytesReceived = stored;
    switch (messageFile) {
        case MessageFile::Whole:
            if (lineEnds ? currentMessage->AppendDownload(data) : currentMessage->AppendDownloadPiece(data))
                break;
            // The rest of the reply is read and dropped; its end fails the
            // request with 30007.
            DiscardReply(errCannotCreateFile, text::FromAnsi(LookupErrorText(errCannotCreateFile)));
            return true;
        case MessageFile::Memory:
            if (lineEnds ? currentMessage->AppendMemoryLine(data) : currentMessage->AppendMemoryPiece(data))
                break;
            DiscardForMemory();
            return true;
        case MessageFile::Discard:
            return true;
        case MessageFile::None:
            break;
    }
    return RaiseProgress(bytesReceived, expectedSize) && gen == generation && !IsZombie();
}

bool CqelPop3Com::OnMessageData(std::string_view line) {
    const std::uint32_t gen = generation;
    auto stillHere = [&](bool referenced) { return referenced && gen == generation && !IsZombie(); };

    if (messageFile == MessageFile::None) {
        if (IsPositiveReply(line)) {
            if (OpenMessage()) return stillHere(RaiseProgress(0, expectedSize));
            // The file cannot be written: the reply's lines are read and
            // dropped up to its end, then the request fails with 30007.
            DiscardReply(errCannotCreateFile, text::FromAnsi(LookupErrorText(errCannotCreateFile)));
            return true;
        }
        getAllCursor = 0;
        lastError = errCommandFailed;
        lastErrorText = text::FromAnsi(LookupErrorText(errCommandFailed));
        if (!EnterState(Connected)) return false;
        RaiseDone(errCommandFailed, lastErrorText, headersOnly);
        return stillHere(true);
    }

    // The rest of a line that came in pieces: it has no stuffing dot and
    // never ends the reply.
    if (std::exchange(lineOpen, false)) return StoreMessageBytes(line, true);
    if (!IsEndOfData(line)) return StoreMessageBytes(UnstuffDataLine(line), true);

    if (messageFile == MessageFile::Discard) return FailDiscardedReply(gen);
    const bool headers = messageFile == MessageFile::Memory;
    // A headers download ends with the empty line that closes the block.
    if (headers && !currentMessage->AppendMemoryLine("")) {
        DiscardForMemory();
        return FailDiscardedReply(gen);
    }
    const std::int64_t length = headers ? 0 : currentMessage->FinishDownload();
    if (length < 0) {
        // The file lost data: the message was not received.
        DiscardReply(errCannotCreateFile, text::FromAnsi(LookupErrorText(errCannotCreateFile)));
        return FailDiscardedReply(gen);
    }
    messageFile = MessageFile::None;
    MsgRef held = currentMessage;
    if (bytesReceived != expectedSize && !stillHere(RaiseProgress(expectedSize, expectedSize))) return false;
    held->SetEndOffset(length);
    if (!stillHere(RaiseReceived(held.Get(), headers))) return false;
    held = nullptr;
    currentMessage = nullptr;
    if (getAllCursor != 0) {
        FetchNext(chainLines, true);
        return gen == generation && !IsZombie();
    }
    if (!EnterState(Connected)) return false;
    if (RaiseDone(0, u"", headersOnly) && gen == generation) sessionFlags.Set(SessionFlag::FlagRequestDone);
    return stillHere(true);
}

}  // namespace component::protocol
