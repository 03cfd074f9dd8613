#pragma once
// The bytes a login name and password go out as. Windows-1252 comes first,
// so setups made against servers that compare those bytes keep working;
// most servers today compare UTF-8, which is the second try whenever its
// bytes differ. A character Windows-1252 lacks is never sent as "?": only
// the UTF-8 try is made then.
#include <string>
#include <string_view>
#include <vector>

namespace component::protocol {

struct LoginBytes {
    std::string login;
    std::string password;

    LoginBytes() = default;
    LoginBytes(std::string l, std::string p) : login(std::move(l)), password(std::move(p)) {}
    LoginBytes(const LoginBytes&) = default;
    LoginBytes(LoginBytes&&) noexcept = default;
    LoginBytes& operator=(const LoginBytes&) = default;
    LoginBytes& operator=(LoginBytes&&) noexcept = default;
    // The password leaves no copy in freed memory.
    ~LoginBytes() { Clear(); }
    void Clear();
};

// The tries in order: Windows-1252 when it holds every character of both,
// then UTF-8 when those bytes differ. Empty when neither can carry them (a
// lone UTF-16 surrogate has no character in either).
std::vector<LoginBytes> LoginTries(std::u16string_view login, std::u16string_view password);

}  // namespace component::protocol
