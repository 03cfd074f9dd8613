#include "component/protocol/login_bytes.h"

#include <openssl/crypto.h>

#include <optional>

#include "platform/text/code_page.h"
#include "platform/text/utf8.h"

namespace component::protocol {

namespace {

bool IsSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDFFF; }
bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::optional<std::string> ToWindows1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t u : text) {
        const auto byte = text::Utf16ToAnsiByte(u);
        if (!byte) return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

std::optional<std::string> ToUtf8(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsSurrogate(text[i])) continue;
        if (!IsHighSurrogate(text[i]) || i + 1 >= text.size() || !IsLowSurrogate(text[i + 1]))
            return std::nullopt;
        ++i;
    }
    return text::ToUtf8(text);
}

void Cleanse(std::string& bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

}  // namespace

void LoginBytes::Clear() {
    Cleanse(login);
    Cleanse(password);
}

std::vector<LoginBytes> LoginTries(std::u16string_view login, std::u16string_view password) {
    std::vector<LoginBytes> tries;
    auto utf8Login = ToUtf8(login);
    auto utf8Password = ToUtf8(password);
    if (!utf8Login || !utf8Password) return tries;
    auto ansiLogin = ToWindows1252(login);
    auto ansiPassword = ToWindows1252(password);
    if (ansiLogin && ansiPassword) tries.emplace_back(std::move(*ansiLogin), std::move(*ansiPassword));
    if (tries.empty() || tries.front().login != *utf8Login || tries.front().password != *utf8Password)
        tries.emplace_back(std::move(*utf8Login), std::move(*utf8Password));
    if (utf8Password) Cleanse(*utf8Password);
    if (ansiPassword) Cleanse(*ansiPassword);
    return tries;
}

}  // namespace component::protocol
