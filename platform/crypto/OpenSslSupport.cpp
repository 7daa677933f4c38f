/*
 * Takes one code from the calling thread's OpenSSL error queue, discards the others and formats it
 * as text.
 */
#include "platform/crypto/OpenSslSupport.h"

#include <openssl/err.h>

std::string OpenSsl::LastError()
{
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return "unknown error";
    }
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return buffer;
}

void OpenSsl::ClearErrors() { ERR_clear_error(); }
