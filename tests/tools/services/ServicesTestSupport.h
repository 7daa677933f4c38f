/*
 * Holds what the service tests share: an HTTP sender, request signing, sample request bodies and a
 * fixture that keeps one server running for a suite. A test builds a body, dumps it to a string,
 * signs that exact string and sends it, and gets back a plain Answer instead of an exception or a
 * library type. The fixture starts its server once per suite and resets it before each test, so
 * tests share the process but not the state that Reset clears.
 */
#pragma once
#include "tests/support/ServicesProcess.h"
#include "tools/services/Md5.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace ServicesTesting {

constexpr const char* SECRET = "qmxvtesthsecretabz";
constexpr int64_t CLOCK_MS = 1'700'000'000'123;

// Either status holds the HTTP code and error is empty, or status is 0 and error names the
// transport failure. An HTTP error such as 403 counts as an answer, with its body.
struct Answer {
    int status { 0 }; // 0: no answer
    std::string body;
    std::string error;
};

// Makes a new client for each call, so calls from several threads share no connection. GET ignores
// body, and any other method name is sent as POST. A read that stalls gives up after 10 s.
inline Answer Send(const ServicesProcess& server, const std::string& method, const std::string& path, const std::string& body,
    const httplib::Headers& headers = {})
{
    httplib::Client client(server.Url());
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto result = method == "GET" ? client.Get(path.c_str(), headers)
                                        : client.Post(path.c_str(), headers, body, "application/json;charset=utf-8");
    if (!result)
        return { 0, {}, httplib::to_string(result.error()) };
    return { result->status, result->body, {} };
}

// The signature covers the exact bytes of body followed by the secret. Dump a request once and use
// that string for both signing and sending; a different key order or spacing gives another digest.
inline std::string Sign(const std::string& body)
{
    return Md5Hex(body + SECRET);
}

inline Answer PostSigned(const ServicesProcess& server, const std::string& path, const std::string& body)
{
    return Send(server, "POST", path, body, { { "sign", Sign(body) } });
}

// A configuration request as the game writes it: compact, keys in the documented order.
inline nlohmann::ordered_json ConfigRequest()
{
    // ordered_json keeps the keys in the order written here, whereas plain nlohmann::json would
    // sort them when dumping.
    return nlohmann::ordered_json::parse(R"({"device_id":"dev-1","idfa":"","isVPN":"false","timezone":"+8","channel":"Organic",)"
                                         R"("device_info":{"country":"US","language":"English","brand":"","model":"Pixel","system":"android","system_ver":"Android 14"},)"
                                         R"("package_info":{"pn":"com.example.game","game_version":"gameversion","game_id":"g-1"},)"
                                         R"("sdk_version":"v0.0.5","timestamp":1700000000000})");
}

// The amount goes in twice, as a number under cash_info and as text under achievement. With
// itemValue 1000 and amount 1200, item_value is 1000, amount is 1200 and the achievement entry is
// "1200".
inline nlohmann::ordered_json ReviewRequest(const std::string& device, const std::string& item, int itemValue, int amount)
{
    nlohmann::ordered_json body;
    body["game_id"] = "g-1";
    body["pn"] = "com.example.game";
    body["device_id"] = device;
    body["cash_info"]["amount"] = amount;
    body["cash_info"]["paypal_account"] = "player@example.com";
    body["cash_info"]["email"] = "player@example.com";
    body["cash_info"]["item_name"] = item;
    body["cash_info"]["item_value"] = itemValue;
    body["condition_info"]["config_version"] = "dev-1";
    body["condition_info"]["achievement"]["QO_SDK_cash_amount-1"] = std::to_string(amount);
    body["condition_info"]["achievement"]["QO_SDK_last_date-2"] = "2023-11-14";
    return body;
}

// One server for the whole suite, with a known secret and clock, reset before every test.
class ServerSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        ServicesProcess::Options options;
        options.args = { "--secret", SECRET, "--clock-ms", std::to_string(CLOCK_MS), "--rules", RulesPath() };
        // Ownership moves from the unique_ptr to the static raw pointer, so TearDownTestSuite has
        // to delete it. A failed start leaves null there, which is harmless to delete.
        s_server = ServicesProcess::Start(options, &error).release();
        ASSERT_NE(s_server, nullptr) << error;
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        // Fails the test here if the suite's server never started, so a test body can use Server()
        // without checking for null.
        ASSERT_NE(s_server, nullptr);
        ASSERT_TRUE(s_server->Reset());
    }

    static std::string RulesPath() { return FRANDLE_SOURCE_DIR "/assets/cashout/dev_rules.json"; }
    static const ServicesProcess& Server() { return *s_server; }

    // Suites derived from this fixture all use this one pointer. That works because suites run one
    // after another, each starting its own server and clearing the pointer at its end.
    static inline ServicesProcess* s_server { nullptr };
};

} // namespace ServicesTesting
