#pragma once
#include <string>

// Where the cash-out service is and the secret that signs requests to it. Both are deployment
// settings: "cashout_host" and "cashout_secret" in the asset folder's config/deployment.json,
// overridden by FRANDLE_CASHOUT_HOST and FRANDLE_CASHOUT_SECRET.
class QoDeployment {
public:
    static std::string Host();
    // Empty when nothing configures one (an error in the log); requests are then never sent.
    static std::string Secret();
    // A secret is 18 lowercase ASCII letters.
    static bool IsWellFormedSecret(const std::string& secret);
};
