#pragma once
// A short message as a mail server holds it, for the tests that check
// mailboxes from the main window.
#include <string>

namespace test_mail {

// From, To, the subject, a fixed date and a one-line body.
inline std::string Plain(const std::string& subject) {
    return "From: a@example.org\r\nTo: b@example.org\r\nSubject: " + subject +
           "\r\nDate: Tue, 08 Dec 2026 21:05:00 +0000\r\n\r\nHello.\r\n";
}

}  // namespace test_mail
