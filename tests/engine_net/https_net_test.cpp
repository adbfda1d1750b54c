// HttpClient over HTTPS: the chain and the host name are always checked.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "support/local_server.h"
#include "support/test_certs.h"

namespace {

using engine::HttpClient::SendSync;
using engine::HttpClient::SetCaBundle;
using engine::HttpRequest;
using engine::HttpResponse;

// Both servers in these tests answer with this same body, so a test that fails to get it differs
// in its certificates or trust settings, not in its handler.
void Hello(const httplib::Request&, httplib::Response& res) { res.set_content("hello over tls", "text/plain"); }

// Members are built in the order they are declared: server_ takes its certificate and key paths
// from certs_, so certs_ must stay above it.
class HttpsNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok()) << certs_.error();
    server_.http().Get("/hello", Hello);
    ASSERT_TRUE(server_.Start()) << server_.error();
  }
  // The bundle is set through a free function and outlives the fixture, so it is put back here;
  // otherwise the next test would start with the path of this one's CA.
  void TearDown() override { SetCaBundle(""); }

  testsupport::TestCertificates certs_;
  testsupport::LocalServer server_{certs_.certFile(), certs_.keyFile()};
};

TEST_F(HttpsNetTest, SucceedsWhenTheTestCaIsTrusted) {
  SetCaBundle(certs_.caFile());
  EXPECT_EQ(engine::HttpClient::CaBundle(), certs_.caFile());

  HttpResponse response = SendSync(HttpRequest{.url = server_.Url("/hello")});

  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello over tls");
}

TEST_F(HttpsNetTest, FailsWhenTheCaIsNotTrusted) {
  // A second, separate set of certificates: its CA did not sign the one server_ presents.
  testsupport::TestCertificates other;
  ASSERT_TRUE(other.ok()) << other.error();
  struct Case {
    const char* name;
    std::string bundle;
  };
  for (const Case& c : {Case{"system store", ""}, Case{"another CA", other.caFile()}}) {
    SCOPED_TRACE(c.name);
    SetCaBundle(c.bundle);

    HttpResponse response = SendSync(HttpRequest{.url = server_.Url("/hello")});

    EXPECT_FALSE(response.ok);
    // The handshake fails before any HTTP answer arrives, so there is neither a status nor a body
    // to report.
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.empty());
    // Code 60 is curl's failed peer verification. Checking the number keeps a refused connection
    // or a timeout from passing as a rejected certificate.
    EXPECT_NE(response.error.find("curl error 60"), std::string::npos) << response.error;
  }
}

TEST_F(HttpsNetTest, FailsForACertificateMadeForAnotherHostEvenWithTheCaTrusted) {
  testsupport::CertificateFiles wrong = certs_.Issue({"wrong.example"});
  // Issue runs after SetUp looked at certs_, so its result needs a check of its own.
  ASSERT_TRUE(certs_.ok()) << certs_.error();
  testsupport::LocalServer impostor(wrong.certFile, wrong.keyFile);
  impostor.http().Get("/hello", Hello);
  ASSERT_TRUE(impostor.Start()) << impostor.error();
  // With the CA trusted, the host name is the one thing left that can make this request fail.
  SetCaBundle(certs_.caFile());

  HttpResponse response = SendSync(HttpRequest{.url = impostor.Url("/hello")});

  EXPECT_FALSE(response.ok);
  EXPECT_TRUE(response.body.empty());
  EXPECT_NE(response.error.find("curl error 60"), std::string::npos) << response.error;
  // The same CA and address with the right name still works.
  EXPECT_TRUE(SendSync(HttpRequest{.url = server_.Url("/hello")}).ok);
}

TEST_F(HttpsNetTest, MissingCaBundleFails) {
  SetCaBundle((certs_.dir() / "absent.pem").string());

  HttpResponse response = SendSync(HttpRequest{.url = server_.Url("/hello")});

  EXPECT_FALSE(response.ok);
  EXPECT_FALSE(response.error.empty());
}

}  // namespace

namespace {

// curl's own account of the trust it set up for one request, on a connection of its own.
std::vector<std::string> TrustLines(const std::string& url) {
  std::mutex mutex;
  std::vector<std::string> lines;
  // The callback holds references to the two locals above, so it must be removed before they go
  // out of scope.
  engine::HttpClient::SetTrace([&](const std::string& line) {
    if (line.rfind("CAfile:", 0) == 0 || line.rfind("CApath:", 0) == 0) {
      std::lock_guard lock(mutex);
      lines.push_back(line);
    }
  });
  // Asking the server to close the connection makes the next request open a new one, with a TLS
  // setup of its own to trace. The response is dropped: callers see the trace, not whether the
  // request succeeded.
  SendSync(HttpRequest{.url = url, .headers = {{"Connection", "close"}}});
  engine::HttpClient::SetTrace({});
  return lines;
}

TEST_F(HttpsNetTest, ACaBundleReplacesTheSystemRootsInsteadOfAddingToThem) {
  SetCaBundle(certs_.caFile());
  // Comparing the whole list also proves that no directory of system roots was added beside the
  // file.
  EXPECT_EQ(TrustLines(server_.Url("/hello")),
            (std::vector<std::string>{"CAfile: " + certs_.caFile(), "CApath: none"}));
  // Without a bundle the system's store is what curl trusts: its bundle file.
  SetCaBundle("");
  const std::vector<std::string> system = TrustLines(server_.Url("/hello"));
  ASSERT_EQ(system.size(), 2u);
  EXPECT_NE(system[0], "CAfile: " + certs_.caFile());
  EXPECT_NE(system[0], "CAfile: none");
}

TEST_F(HttpsNetTest, ANewConnectionOfTheSameThreadReusesTheLoadedStore) {
  SetCaBundle(certs_.caFile());
  ASSERT_FALSE(TrustLines(server_.Url("/hello")).empty());
  // The store comes from the thread's cache: no file is read again.
  EXPECT_TRUE(TrustLines(server_.Url("/hello")).empty());
  // An empty trace would also come from a request that never reached the TLS setup, so a full
  // request confirms that the cached store still verifies the server.
  HttpResponse response = SendSync(HttpRequest{.url = server_.Url("/hello")});
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.body, "hello over tls");
  // Another file is loaded anew.
  testsupport::TestCertificates other;
  ASSERT_TRUE(other.ok()) << other.error();
  // This CA does not match server_, so the request itself cannot verify; the trace lines are
  // enough to show that the changed path was read.
  SetCaBundle(other.caFile());
  EXPECT_EQ(TrustLines(server_.Url("/hello")),
            (std::vector<std::string>{"CAfile: " + other.caFile(), "CApath: none"}));
}

}  // namespace
