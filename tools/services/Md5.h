#pragma once
#include <string>
#include <string_view>

// MD5 of bytes as 32 lowercase hexadecimal digits: the signature the cash-out service checks.
std::string Md5Hex(std::string_view bytes);

// Compares two texts in time that does not depend on where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);
