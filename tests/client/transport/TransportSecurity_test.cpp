#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/transport/TransportFixture.h"

namespace vlclientui::client {
namespace {

using test::FaultProxy;
using test::requestFor;
using test::TemporaryVariable;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// A server with certificates whose authority the environment tells.
class TransportSecurity : public test::TransportFixture {
 protected:
  TransportSecurity() { writeFile("a.txt", "hello"); }

  FaultProxy& secured() { return server(FaultProxy::Ports::Secured); }
};

TEST_F(TransportSecurity, ACertificateOfATrustedAuthorityIsTaken) {
  const TemporaryVariable trusted("SSL_CERT_FILE", secured().authority().c_str());
  EXPECT_EQ(answerOf(secured().securedAddress("/a.txt")).body, "hello");
}

TEST_F(TransportSecurity, ACertificateOfAnUnknownAuthorityIsRefused) {
  const TemporaryVariable none("SSL_CERT_FILE", nullptr);
  const HttpFailure failure = failureOf(secured().securedAddress("/a.txt"));
  EXPECT_EQ(failure.fault, HttpFault::Certificate);
  EXPECT_THAT(failure.text, HasSubstr("localhost"));
  EXPECT_THAT(failure.text, HasSubstr("comes from an authority that this system does not trust"));
  EXPECT_EQ(secured().counts().requests, 0U);
}

TEST_F(TransportSecurity, ACertificateOfAnAuthorityInTheSettingsIsTaken) {
  const TemporaryVariable none("SSL_CERT_FILE", nullptr);
  settings.trusted.file = secured().authority();
  EXPECT_EQ(answerOf(secured().securedAddress("/a.txt")).body, "hello");
}

TEST_F(TransportSecurity, AFileOfAuthoritiesThatCannotBeReadIsTold) {
  settings.trusted.file = "/no/such/file";
  EXPECT_EQ(failureOf(secured().securedAddress("/a.txt")).fault, HttpFault::Certificate);
}

TEST_F(TransportSecurity, ACertificateThatHasExpiredIsRefused) {
  const TemporaryVariable trusted("SSL_CERT_FILE", secured().authority().c_str());
  const HttpFailure failure = failureOf(secured().expiredAddress("/a.txt"));
  EXPECT_EQ(failure.fault, HttpFault::Certificate);
  EXPECT_THAT(failure.text, HasSubstr("has expired"));
}

TEST_F(TransportSecurity, ACertificateForAnotherNameIsRefused) {
  const TemporaryVariable trusted("SSL_CERT_FILE", secured().authority().c_str());
  std::string address = secured().securedAddress("/a.txt");
  address.replace(address.find("localhost"), 9, "127.0.0.1");
  const HttpFailure failure = failureOf(address);
  EXPECT_EQ(failure.fault, HttpFault::Certificate);
  EXPECT_THAT(failure.text, HasSubstr("is made out to another name"));
}

TEST_F(TransportSecurity, ASecuredConnectionIsKeptToo) {
  const TemporaryVariable trusted("SSL_CERT_FILE", secured().authority().c_str());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(answerOf(secured().securedAddress("/a.txt")).body, "hello");
  EXPECT_EQ(secured().counts().connections, 1U);
}

TEST_F(TransportSecurity, AServerThatSpeaksHttp2IsSpokenToInIt) {
  const TemporaryVariable trusted("SSL_CERT_FILE", secured().authority().c_str());
  const std::vector<HttpRequest> requests(5, requestFor(secured().http2Address()));
  for (const HttpResult& result : transport().fetchAll(requests, 1)) {
    ASSERT_TRUE(std::holds_alternative<HttpAnswer>(result)) << std::get<HttpFailure>(result).text;
    EXPECT_EQ(std::get<HttpAnswer>(result).body, "spoken in HTTP/2\n");
  }
  EXPECT_EQ(secured().counts().requests, 5U);
  EXPECT_EQ(secured().counts().connections, 1U);
}

TEST_F(TransportSecurity, CredentialsGoToTheServerThatTheyAreToldFor) {
  settings.credentials = [](const Server& server, const std::string& path) {
    EXPECT_EQ(server.scheme, "http");
    EXPECT_EQ(path, "/echo");
    return Credentials{"ann", "5ecret", {{"X-Api-Key", "k1"}}, {{"api_key", "k2"}}};
  };
  const HttpAnswer answer = answerOf(secured().address("/echo"));
  EXPECT_THAT(answer.body, HasSubstr("authorization: Basic YW5uOjVlY3JldA=="));
  EXPECT_THAT(answer.body, HasSubstr("x-api-key: k1"));
  EXPECT_THAT(answer.body, HasSubstr("GET /echo?api_key=k2"));
  EXPECT_EQ(answer.address, secured().address("/echo"));
}

TEST_F(TransportSecurity, FailuresTellNoSecrets) {
  settings.tries = 1;
  settings.mostBytes = 1000;
  settings.document.silence = std::chrono::milliseconds(100);
  settings.credentials = [](const Server&, const std::string&) {
    return Credentials{"ann", "5ecret", {{"X-Api-Key", "5ecret"}}, {{"token", "5ecret"}}};
  };
  std::vector<std::string> told;
  settings.observer = [&](const ExchangeReport& report) { told.push_back(report.address); };
  for (const char* const fault : {"reset", "hang", "endless", "garbage", "loop", "truncate", "notgzip"}) {
    told.push_back(
        failureOf(secured().address("/fault/" + std::string(fault) + "/a.txt?api_key=5ecret&sig=5ecret"))
            .text);
  }
  told.push_back(failureOf("https://ann:5ecret@localhost/a?key=5ecret").text);
  told.push_back(failureOf("5ecret://ann:5ecret@localhost/a?key=5ecret").text.substr(8));
  dropTransport();
  for (const std::string& text : told) EXPECT_THAT(text, Not(HasSubstr("5ecret")));
}

TEST_F(TransportSecurity, TheProxyOfTheEnvironmentIsUsed) {
  const TemporaryVariable proxy("http_proxy", secured().address("").c_str());
  const TemporaryVariable exceptions("no_proxy", nullptr);
  EXPECT_EQ(answerOf("http://far-away.invalid/a.txt").body, "hello");
  EXPECT_THAT(secured().requests(), ElementsAre("GET http://far-away.invalid/a.txt"));
}

TEST_F(TransportSecurity, ServersThatTheEnvironmentExceptsAreAskedWithoutAProxy) {
  const TemporaryVariable proxy("http_proxy", "http://127.0.0.1:1");
  const TemporaryVariable exceptions("no_proxy", "127.0.0.1");
  EXPECT_EQ(answerOf(secured().address("/a.txt")).body, "hello");
}

TEST_F(TransportSecurity, SecuredServersAreReachedThroughTheProxyToo) {
  const TemporaryVariable trusted("SSL_CERT_FILE", secured().authority().c_str());
  const TemporaryVariable proxy("https_proxy", secured().address("").c_str());
  const TemporaryVariable exceptions("no_proxy", nullptr);
  const std::string address = secured().securedAddress("/a.txt");
  EXPECT_EQ(answerOf(address).body, "hello");
  const std::string place = address.substr(8, address.find("/a.txt") - 8);
  EXPECT_THAT(secured().requests(), Contains("CONNECT " + place));
}

TEST_F(TransportSecurity, AProxyThatRefusesIsTold) {
  const TemporaryVariable proxy("https_proxy", secured().address("").c_str());
  const TemporaryVariable exceptions("no_proxy", nullptr);
  secured().arm(1, "status=407");
  const HttpFailure failure = failureOf(secured().securedAddress("/a.txt"));
  EXPECT_EQ(failure.fault, HttpFault::NoConnection);
  EXPECT_THAT(failure.text, HasSubstr("The proxy on the way to localhost"));
  EXPECT_EQ(secured().counts().requests, 1U);
}

TEST_F(TransportSecurity, AProxyThatIsNotFoundIsTold) {
  const TemporaryVariable proxy("http_proxy", "http://ann:5ecret@no-such-proxy.invalid:3128");
  const TemporaryVariable exceptions("no_proxy", nullptr);
  const HttpFailure failure = failureOf("http://far-away.invalid/a.txt");
  EXPECT_EQ(failure.fault, HttpFault::NoSuchHost);
  EXPECT_EQ(failure.text, "The proxy on the way to far-away.invalid was not found.");
}

}  // namespace
}  // namespace vlclientui::client
