#pragma once
// CqelPop3Com: the component object a client creates to read a POP3 mailbox.
// It holds the connection settings, the Messages collection and the session
// (one line socket per connection), reports failures as numbered errors and
// tells the client what happens through its events.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "component/protocol/login_bytes.h"
#include "component/protocol/pop3_msg.h"
#include "component/protocol/pop3_msgs.h"
#include "component/transport/command_line_socket.h"
#include "component/transport/openssl_types.h"
#include "platform/com/bstr.h"
#include "platform/com/com_class.h"
#include "platform/com/connection_point_container.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"
#include "qelpop3/qelpop3.h"

namespace component::protocol {

using com::BSTR;
using com::E_FAIL;
using com::HRESULT;
using com::S_OK;

class CqelPop3Com final : public com::ComClass<com::DispatchImpl<IqelPop3Com>, com::ISupportErrorInfo,
                                               com::ConnectionPointContainerImpl>,
                          private transport::CommandLineSocketOwner {
public:
    CqelPop3Com();
    HRESULT FinalConstruct() override;

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(const com::IID& iid) override;

    // IqelPop3Com
    HRESULT get_Hostname(BSTR* value) override;
    HRESULT put_Hostname(BSTR value) override;
    HRESULT get_Port(std::int32_t* value) override;
    HRESULT put_Port(std::int32_t value) override;
    HRESULT get_Login(BSTR* value) override;
    HRESULT put_Login(BSTR value) override;
    HRESULT get_Password(BSTR* value) override;
    HRESULT put_Password(BSTR value) override;
    HRESULT Connect() override;
    HRESULT Disconnect() override;
    HRESULT get_State(StatesEnum* value) override;
    HRESULT get_StateText(com::VARIANT StateNum, BSTR* value) override;
    HRESULT get_Messages(IPop3Msgs** value) override;
    HRESULT get_LastError(std::int32_t* value) override;
    HRESULT get_LastErrorText(BSTR* value) override;
    HRESULT get_Blocking(com::VARIANT_BOOL* value) override;
    HRESULT put_Blocking(com::VARIANT_BOOL value) override;
    HRESULT get_Timeout(std::int16_t* value) override;
    HRESULT put_Timeout(std::int16_t value) override;
    HRESULT get_DebugFile(BSTR* value) override;
    HRESULT put_DebugFile(BSTR value) override;
    HRESULT get_MyHostname(BSTR* value) override;
    HRESULT put_MyHostname(BSTR value) override;
    HRESULT get_MyIP(BSTR* value) override;
    HRESULT put_MyIP(BSTR value) override;
    HRESULT get_Tag(com::VARIANT* value) override;
    HRESULT put_Tag(com::VARIANT value) override;
    HRESULT Reset() override;
    HRESULT get_Version(BSTR* value) override;
    HRESULT put_Version(BSTR value) override;
    HRESULT get_Notification(IqelPopClientNotify** value) override;
    HRESULT putref_Notification(IqelPopClientNotify* value) override;
    HRESULT get_Authentication(Pop3Authentications* value) override;
    HRESULT put_Authentication(Pop3Authentications value) override;
    HRESULT get_Certificate(com::IDispatch** value) override;
    HRESULT putref_Certificate(com::IDispatch* value) override;
    HRESULT get_Security(Pop3SecurityEnum* value) override;
    HRESULT put_Security(Pop3SecurityEnum value) override;
    HRESULT get_Language(LanguageEnum* value) override;
    HRESULT put_Language(LanguageEnum value) override;
    HRESULT SendCommand(BSTR Command) override;

    // The session operations the message objects call.
    HRESULT FetchMessage(std::int16_t index, bool headersOnly, std::int16_t lines);
    // GetAll, GetAllHeaders, GetAllLines: a new download chain.
    HRESULT StartChain(bool headersOnly, std::int16_t lines);
    StatesEnum CurrentState() const { return state; }

    // Sets LastError and LastErrorText from the table and the thread's
    // error information; returns 0x800A0000 + code.
    HRESULT ReportError(std::int32_t code);
    // The error information with a text of the caller's.
    HRESULT SetErrorInfoText(std::int32_t code, const std::u16string& text);

protected:
    void FinalRelease() override;
    const com::DispatchTable<IqelPop3Com>& GetDispatchTable() const override;

private:
    using MsgRef = com::ComPtr<CPop3Msg>;
    // What a blocking call waits for: the session reached one of these.
    enum class SessionFlag : unsigned {
        FlagRequestDone = 0x01,
        FlagConnectFailed = 0x04,
        FlagLoggedIn = 0x10,
        FlagClosed = 0x20,
        // QUIT went out: the server commits the deletions it accepted.
        FlagQuitSent = 0x40,
    };
    // The flag word: set one flag at a time, cleared as a whole before a
    // blocking call waits.
    class SessionFlags {
    public:
        void Set(SessionFlag flag) { bits |= static_cast<unsigned>(flag); }
        void Clear() { bits = 0; }
        bool Has(SessionFlag flag) const { return (bits & static_cast<unsigned>(flag)) != 0; }
        bool Any() const { return bits != 0; }

    private:
        unsigned bits = 0;
    };
    // The login sequence, named after the reply each step waits for.
    enum class LoginStep {
        Greeting,
        StlsReply,
        Login,
        UserReply,
        PassReply,
        StatReply,
        ListLines,
        UidlLines,
        LoggedIn
    };
    // Where the lines of a download go: the message (whole messages), its
    // memory data (headers), nowhere (a reply whose message cannot be kept).
    enum class MessageFile { None, Whole, Memory, Discard };
    static constexpr int kIdleTimerId = 1;

    // CommandLineSocketOwner
    void OnConnected(std::int32_t code) override;
    bool OnReplyLine(std::string_view line) override;
    void OnClosed(std::int32_t code) override;
    void OnTimerTick(int timerId) override;
    void OnSendReady() override;
    void OnLineTooLong() override;
    bool TakesLongLines() const override;
    void OnLinePiece(std::string_view piece) override;
    bool OnHostCertificate(const std::vector<unsigned char>& der, std::int32_t verifyCode) override;
    const std::string& TraceFile() const override;

    bool IsZombie() const { return !IsAlive(); }
    // Stores the state and raises StateChange when it changed; false when
    // the object lost its last outside reference in that event.
    bool SetState(StatesEnum newState);
    // SetState, true only when the session that asked still runs after it:
    // a StateChange handler may end the session or release the object.
    bool EnterState(StatesEnum newState) {
        const std::uint32_t gen = generation;
        return SetState(newState) && gen == generation;
    }
    void FailSession(std::int32_t code);
    // Fails the session with a text of its own (not the table's).
    void FailSession(std::int32_t code, const std::u16string& text);
    // Opens a connection to Hostname and Port for the session: 0 once it
    // is on its way, the error code when it fails at once, -1 when a
    // client handler ended the session or released the object.
    std::int32_t OpenConnection();
    HRESULT FailBlockingCall(bool toDisconnected);
    void EndSession();
    // Ends the session, goes to Disconnected and raises Disconnected; false
    // when a client handler replaced the session or released the object.
    bool EndAndReportDisconnected(std::int32_t code, const std::u16string& text);
    // The one place the login step changes.
    void SetLoginStep(LoginStep next) { loginStep = next; }
    // Runs the loop until the request settles (a session flag is set or an
    // error recorded) or `busy` turns false; false when the object was
    // finally released meanwhile.
    template <class Busy>
    bool WaitWhile(Busy busy) {
        while (!sessionFlags.Any() && lastError == 0 && busy()) {
            WaitForEvents();
            if (IsZombie()) return false;
        }
        return !IsZombie();
    }
    void ReplaceMessages();
    // Queues a command and its line end; false when it cannot go out (no
    // session, no memory), and then the session does not move on.
    bool SendLine(std::string_view command);
    void RunLoginStep(std::string_view line);
    void SendLogin();
    // The server refused the login (its USER when `userRefused`): the next
    // try goes out when there is one whose bytes differ where it matters;
    // false when none is left.
    bool TryNextLogin(bool userRefused);
    // The server hung up on the next try: it goes on over a new connection.
    void ReconnectForNextLogin();
    // Loads the client certificate, then starts the handshake; false when
    // the session ended on the way.
    bool BeginTls(bool implicit);
    HRESULT LoadClientCertificate();
    void OnStatReply(std::string_view line);
    // Counts a line of the LIST or UIDL reply (not its status line); false
    // (the session failed) when the reply runs past its bound.
    bool TakeListingLine(std::string_view line);
    void OnListLine(std::string_view line);
    void OnUidlLine(std::string_view line);
    void OnDeleReply(std::string_view line);
    HRESULT DeleteMarkedAndQuit(bool fromReply);
    // Sends QUIT when the session is idle and closes; false when deletions
    // the server accepted were not committed (LastError 30011 says why).
    bool QuitAndClose();
    // QUIT's reply commits the accepted deletions (their marks cleared) or
    // fails them; false for a failure.
    bool CommitDeletions(const transport::CCommandLineSocket::FinalReply& reply);
    void WaitForEvents();
    HRESULT FetchNext(std::int16_t lines, bool fromReply);
    bool SendFetch(std::uint32_t index, std::int16_t lines);
    bool OnMessageData(std::string_view line);
    // Stores a line of the message being received (`lineEnds`), or the next
    // bytes of a line that came in pieces, within the download's bound;
    // false when the session ended or the object went.
    bool StoreMessageBytes(std::string_view data, bool lineEnds);
    bool OpenMessage();
    // The session ended inside a download: the message's bytes are missing.
    void AbortMessage();
    // The rest of the reply is read and dropped: the message cannot hold it
    // (the request then fails with `code` and `text`).
    void DiscardReply(std::int32_t code, std::u16string text);
    // DiscardReply for a headers download past the memory data's capacity.
    void DiscardForMemory();
    // Ends the request with the error of its dropped reply.
    bool FailDiscardedReply(std::uint32_t gen);
    // Ends the session with 30036: the reply ran past what the message's
    // listed size allows.
    void FailDownloadTooLong();
    // "Message n", n as the server numbers it.
    std::u16string MessageName() const;

    // Events: each answers whether the object is still referenced.
    bool RaiseStateChange(StatesEnum oldState);
    bool RaiseConnected();
    bool RaiseDisconnected(std::int32_t code, const std::u16string& text);
    bool RaiseDone(std::int32_t code, const std::u16string& text, bool headers);
    bool RaiseReceived(CPop3Msg* message, bool headers);
    // Positions and sizes past 32 bits are shown as the largest 32-bit value.
    bool RaiseProgress(std::int64_t position, std::int64_t total);
    bool RaiseHostCertificate(ICertificate* cert, std::int32_t code, const std::u16string& text,
                              bool& accept);
    // The raise rule: the object holds a reference to itself while the
    // event is delivered, to the notification sink when one is set, else to
    // the connection point's sinks (arguments built only then).
    template <class NotifyCall, class MakeArgs>
    bool Raise(com::DISPID dispid, NotifyCall&& notify, MakeArgs&& makeArgs);

    // Properties.
    std::u16string hostname;
    std::u16string login;
    std::u16string password;
    std::u16string debugFile;
    std::string debugFile8;
    std::u16string lastErrorText;
    std::int32_t port = 110;
    std::int32_t lastError = 0;
    std::int16_t timeout = 120;
    bool blocking = false;
    StatesEnum state = Disconnected;
    com::ComPtr<CPop3Msgs> messages;
    Pop3Authentications authentication = AuthUserPass;
    Pop3SecurityEnum security = SecurityNone;
    com::ComPtr<com::IDispatch> certificate;
    com::ComPtr<IqelPopClientNotify> notification;
    com::Variant tag;
    std::u16string myHostname;
    std::u16string myIP;
    bool myIPKnown = false;  // looked up, or set by the client

    // The client certificate and its key, loaded from `certificate` for
    // each handshake.
    openssl::X509Ptr clientCertificate;
    openssl::PkeyPtr clientKey;

    // Session.
    std::unique_ptr<transport::CCommandLineSocket> socket;
    // The bytes of the login's current try, and of the one after it when
    // the server refuses these (UTF-8 after Windows-1252).
    LoginBytes loginBytes;
    std::optional<LoginBytes> nextLoginTry;
    // The next try went out on the connection that refused the first and
    // no reply came yet: a close now is the server hanging up after the
    // refusal, and the try goes on over a new connection.
    bool loginTryUnanswered = false;
    // The greeting's APOP timestamp, for a try on the same connection.
    std::string greetingTimestamp;
    // Why the client refused the server's certificate, for the session's
    // end it brings.
    std::u16string certificateRefusal;
    LoginStep loginStep = LoginStep::Greeting;
    std::string apopTimestamp;
    bool apopAllowed = true;
    bool userPassAllowed = true;
    std::uint32_t listIndex = 0;
    // Lines of the LIST or UIDL reply so far, and how many it may hold: the
    // count that STAT (for LIST) or LIST (for UIDL) gave, with a margin.
    std::uint32_t listingLines = 0;
    std::uint64_t listingLimit = 0;
    bool listingAwaitsStatus = false;
    std::int16_t idleSeconds = 0;
    SessionFlags sessionFlags;
    std::uint32_t fetchIndex = 0;
    std::uint32_t getAllCursor = 0;
    // The message whose DELE awaits its reply, and the messages whose DELE
    // the server accepted, which QUIT commits.
    std::uint32_t deleteIndex = 0;
    std::vector<std::uint32_t> acceptedDeletions;
    bool headersOnly = false;
    std::int16_t chainLines = 0;
    // The current download's bytes stored so far, its listed size and the
    // most it may store.
    std::int64_t bytesReceived = 0;
    std::int64_t expectedSize = 0;
    std::int64_t downloadLimit = 0;
    MessageFile messageFile = MessageFile::None;
    // A line of the message came in pieces and has not ended yet.
    bool lineOpen = false;
    // Why a dropped reply fails its request.
    std::int32_t discardCode = 0;
    std::u16string discardText;
    MsgRef currentMessage;
    // Moves on whenever a session ends: a frame that raised an event
    // compares it to learn whether its session is still the one running.
    std::uint32_t generation = 0;
};

}  // namespace component::protocol
