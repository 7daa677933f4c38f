// Answers the reference services cannot give: TLS with an untrusted certificate, a body without a
// length, and a redirect.
#include "platform/net/WebRequest.h"
#include "platform/net/WebRequests.h"
#include "tests/platform/net/NetTestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <thread>

using namespace NetTesting;

namespace {

// A throw-away self-signed certificate for 127.0.0.1, written as PEM files.
struct SelfSignedCertificate {
    std::string certPath;
    std::string keyPath;

    SelfSignedCertificate()
    {
        // The process id in the name keeps parallel test runs from overwriting each other's files.
        const std::string base = ::testing::TempDir() + "frandle-net-" + std::to_string(getpid());
        certPath = base + "-cert.pem";
        keyPath = base + "-key.pem";
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        // The version field counts from zero, so 2 means X.509 version 3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Validity starts a minute ago and ends in an hour, so the dates give no reason for a
        // refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate its own authority.
        // Signing comes after all fields are set, because the signature covers them.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        if (FILE* file = std::fopen(certPath.c_str(), "w")) {
            PEM_write_X509(file, cert);
            std::fclose(file);
        }
        if (FILE* file = std::fopen(keyPath.c_str(), "w")) {
            // No cipher and no password: the key is written unencrypted, so the server can load it
            // without asking for one.
            PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
            std::fclose(file);
        }
        // The certificate holds its own reference to the public key, so both objects are freed
        // here.
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    ~SelfSignedCertificate()
    {
        std::remove(certPath.c_str());
        std::remove(keyPath.c_str());
    }
};

// An in-process server on a free loopback port, served from its own thread.
class LocalServer {
public:
    explicit LocalServer(std::unique_ptr<httplib::Server> server)
        : m_server(std::move(server))
    {
        // Binding happens before the thread starts, so the port number is known as soon as the
        // constructor returns.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        // The thread uses this object through its address, so the object must not move; the
        // unique_ptr member and the declared destructor rule out copies and moves.
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // Waits until the server runs, so that a test cannot send, nor the destructor stop it, too
        // early.
        while (!m_server->is_running())
            std::this_thread::yield();
    }
    ~LocalServer()
    {
        // Stopping makes the listening call return; without it the join would wait forever.
        m_server->stop();
        m_thread.join();
    }
    int Port() const { return m_port; }
    httplib::Server& Server() { return *m_server; }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port { 0 };
};

std::unique_ptr<httplib::Server> PlainServer()
{
    auto server = std::make_unique<httplib::Server>();
    server->Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
            // The offset counts the bytes written so far: 0, 600 and 1200 each send a chunk, and
            // 1800 ends the answer.
            if (offset >= 1800) {
                sink.done();
                return true;
            }
            const std::string chunk(600, 'c');
            sink.write(chunk.data(), chunk.size());
            return true;
        });
    });
    server->Get("/hello", [](const httplib::Request&, httplib::Response& response) { response.set_content("hello", "text/plain"); });
    return server;
}

TEST(WebRequestLocalServer, HttpsRefusesACertificateNoAuthorityVouchesFor)
{
    // Declared before the server, so the PEM files are deleted only after the server has stopped.
    const SelfSignedCertificate certificate;
    auto tls = std::make_unique<httplib::SSLServer>(certificate.certPath.c_str(), certificate.keyPath.c_str());
    ASSERT_TRUE(tls->is_valid());
    tls->Get("/hello", [](const httplib::Request&, httplib::Response& response) { response.set_content("hello", "text/plain"); });
    LocalServer server(std::move(tls));

    for (const std::string host : { "127.0.0.1", "localhost" }) {
        WebRequests loop;
        auto request = WebRequest::Get("https://" + host + ":" + std::to_string(server.Port()) + "/hello");
        ASSERT_TRUE(request->Send(loop));
        Pump(loop, *request);
        EXPECT_TRUE(request->IsNetworkError()) << host << ": " << request->GetError();
        EXPECT_NE(request->GetError().find("certificate"), std::string::npos) << host << ": " << request->GetError();
        EXPECT_TRUE(request->GetText().empty());
    }
}

TEST(WebRequestLocalServer, BoundHoldsForAnswersWithoutALength)
{
    LocalServer server(PlainServer());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/chunked";
    // The bound is inclusive. With 1800 the answer just fits, with 1799 the third chunk passes it
    // by one byte, and with 100 the first chunk already does. No length is announced, so the
    // excess shows only as bytes arrive.
    for (const size_t bound : { size_t { 1800 }, size_t { 1799 }, size_t { 100 } }) {
        WebRequests loop;
        auto request = WebRequest::Get(url);
        request->SetMaxResponseBytes(bound);
        ASSERT_TRUE(request->Send(loop));
        Pump(loop, *request);
        if (bound >= 1800) {
            EXPECT_TRUE(request->IsSuccess()) << request->GetError();
            EXPECT_EQ(request->GetText(), std::string(1800, 'c'));
        } else {
            // The connection itself worked, so this counts as a protocol error and not a network
            // error.
            EXPECT_TRUE(request->IsProtocolError()) << bound;
            EXPECT_NE(request->GetError().find("response too large"), std::string::npos) << request->GetError();
        }
    }
}

TEST(WebRequestLocalServer, RedirectsAreFollowedOnlyToHttps)
{
    // The target starts first, because its port is part of the address the other server redirects
    // to.
    LocalServer target(PlainServer());
    const std::string hello = "http://127.0.0.1:" + std::to_string(target.Port()) + "/hello";
    auto redirecting = std::make_unique<httplib::Server>();
    redirecting->Get("/moved", [hello](const httplib::Request&, httplib::Response& response) { response.set_redirect(hello); });
    LocalServer server(std::move(redirecting));

    WebRequests loop;
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/moved");
    ASSERT_TRUE(request->Send(loop));
    Pump(loop, *request);
    // The redirect leads to plain http and is refused, even though the target is on loopback.
    EXPECT_TRUE(request->IsProtocolError()) << request->GetError();
    EXPECT_TRUE(request->GetText().empty());

    // The same address succeeds when asked for directly, which shows that the redirect was refused
    // and not the target. SendAndWait needs no loop from the caller.
    auto direct = WebRequest::Get(hello);
    EXPECT_EQ(direct->SendAndWait(), WebResult::Success);
    EXPECT_EQ(direct->GetText(), "hello");
}

} // namespace
