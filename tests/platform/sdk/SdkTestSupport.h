/*
 * Runs a test against a service process of its own and gathers what listeners report from other
 * threads. The fixture builds the UI first, then starts the service, then points the file layer at
 * a temp folder. A test changes the service's state over HTTP and steps frames until the effect
 * shows or time runs out. The call log takes its entries and answers its queries under one mutex,
 * so listeners may add to it while the test asks.
 */
#pragma once
#include <chrono>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/platform/store/TempFolder.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/ServicesProcess.h"
#include "platform/store/FileSystem.h"

// The SDK layers against a fresh reference service, with the data folder in a temp folder.
class SdkFixture : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        std::string error;
        server = ServicesProcess::Start({}, &error);
        // A failed start returns from here with the service's own error text, and the data path is
        // then left unchanged.
        ASSERT_NE(server, nullptr) << error;
        FileSystem::SetPersistentDataPath(folder.Path());
    }
    void TearDown() override
    {
        server.reset();
        UiFixture::TearDown();
    }

    // A request that got no response is false, and so is a response with any status but 200, for
    // example 201.
    bool Admin(const std::string& path, const nlohmann::json& body) const
    {
        httplib::Client client(server->Url());
        const auto result = client.Post(path.c_str(), body.dump(), "application/json");
        return result && result->status == 200;
    }

    // Steps frames until the condition holds, for at most 20 s of wall time.
    bool StepUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the clock, so one that already holds costs no frame, and
        // one met during a slow last frame still counts.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            Frames(1);
            // The pause gives other threads and the service real time to answer between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Declared before the service, so it is destroyed after it.
    TempFolder folder;
    std::unique_ptr<ServicesProcess> server;
};

// Every call a listener heard, with whether it came on the main (test) thread.
struct CallLog {
    struct Call {
        std::string name;
        std::string placement;
        bool onMainThread { false };
    };
    void Add(std::string name, std::string placement)
    {
        std::lock_guard lock(mutex);
        // The thread is compared here, inside the listener's own call, because that is where the
        // current thread is the one that made the call.
        calls.push_back({ std::move(name), std::move(placement), std::this_thread::get_id() == main });
    }
    int Count(const std::string& name) const
    {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const Call& c : calls) {
            n += c.name == name;
        }
        return n;
    }
    bool AnyOnMainThread() const
    {
        std::lock_guard lock(mutex);
        for (const Call& c : calls) {
            if (c.onMainThread) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> Names() const
    {
        std::lock_guard lock(mutex);
        std::vector<std::string> names;
        for (const Call& c : calls) {
            names.push_back(c.name);
        }
        return names;
    }

    mutable std::mutex mutex;
    std::vector<Call> calls;
    // Taken from whichever thread constructs the log, so the log must be made on the test thread.
    std::thread::id main { std::this_thread::get_id() };
};
