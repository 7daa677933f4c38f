#pragma once
#include <string>
#include <string_view>

// MD5 of the bytes of a UTF-8 text as 32 lowercase hex digits (the cash-out service's signature form).
// Answers "" only if the crypto library refuses the digest, which a normal build never does.
std::string Md5Hex(std::string_view utf8);
