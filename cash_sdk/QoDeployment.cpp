/*
 * Reads host and secret through DeploymentConfig on every call, tidies the host and checks the
 * secret's form without logging its text.
 */
#include "cash_sdk/QoDeployment.h"

#include "framework/DeploymentConfig.h"
#include "platform/runtime/Log.h"

std::string QoDeployment::Host()
{
    std::string host = DeploymentConfig::Get("cashout_host", "FRANDLE_CASHOUT_HOST");
    // Callers append paths that begin with a slash, so "host//" becomes "host".
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    return host;
}

std::string QoDeployment::Secret()
{
    std::string secret = DeploymentConfig::Get("cashout_secret", "FRANDLE_CASHOUT_SECRET");
    if (secret.empty()) {
        Log::Error("qo:no signing secret is configured; requests to the cash-out service are not sent");
    } else if (!IsWellFormedSecret(secret)) {
        // Only a warning: the malformed secret is still returned to the caller.
        Log::Warning("qo:the configured signing secret is not 18 lowercase letters");
    }
    return secret;
}

bool QoDeployment::IsWellFormedSecret(const std::string& secret)
{
    if (secret.size() != 18) {
        return false;
    }
    for (char c : secret) {
        if (c < 'a' || c > 'z') {
            return false;
        }
    }
    return true;
}
