#include "client/transport/Errand.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vlclientui::client {
namespace {

using std::chrono::milliseconds;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr milliseconds muchTime = std::chrono::minutes(1);

/// Errands without a server: exchanges have the outcomes that a test tells.
class Errands : public testing::Test {
 protected:
  Errands() {
    settings.sources.now = [] { return std::chrono::system_clock::now(); };
    settings.sources.chance = [] { return 0.0; };
    request.address = "https://example.org/a";
  }

  [[nodiscard]] Errand errand() const {
    return Errand(request, std::make_shared<const TransportSettings>(settings));
  }

  static ExchangeOutcome answered(int status, std::vector<HttpHeader> headers = {},
                                  const std::string& body = "") {
    ExchangeOutcome outcome;
    outcome.answer.status = status;
    outcome.answer.headers = std::move(headers);
    outcome.answer.body = body;
    return outcome;
  }

  static ExchangeOutcome redirect(int status, const std::string& location) {
    return answered(status, {{"Location", location}});
  }

  // The next exchange behind an outcome; fails the test where there is none.
  ExchangePlan planBehind(Errand& errand, ExchangeOutcome outcome) {
    const Errand::Next next = errand.next(std::move(outcome), memory, muchTime);
    EXPECT_TRUE(std::holds_alternative<Errand::Again>(next));
    return errand.plan(memory);
  }

  HttpResult resultBehind(Errand& errand, ExchangeOutcome outcome, milliseconds left = muchTime) {
    Errand::Next next = errand.next(std::move(outcome), memory, left);
    EXPECT_TRUE(std::holds_alternative<HttpResult>(next));
    return std::get<HttpResult>(std::move(next));
  }

  void giveCredentials() {
    settings.credentials = [](const Server& /*server*/, const std::string& path) {
      return Credentials{"ann", "pass", {{"X-Api-Key", "k1"}, {"X-Path", path}}, {{"token", "t1"}}};
    };
  }

  static std::string sent(const ExchangePlan& plan, const std::string& name) {
    return headerValue(plan.headers, name);
  }

  TransportSettings settings;
  HttpRequest request;
  DocumentMemory memory{1000000};
};

TEST_F(Errands, RefuseWhatIsNoWebAddress) {
  for (const char* const address : {"", "example.org", "ftp://example.org/", "file:///etc/passwd"}) {
    request.address = address;
    ASSERT_TRUE(errand().refusal()) << address;
    EXPECT_EQ(errand().refusal()->fault, HttpFault::BadAddress);
  }
}

TEST_F(Errands, RefuseAnAddressWithAUserAndDoNotRepeatIt) {
  request.address = "https://ann:5ecret@example.org/a";
  ASSERT_TRUE(errand().refusal());
  EXPECT_EQ(errand().refusal()->fault, HttpFault::BadAddress);
  EXPECT_THAT(errand().refusal()->text, testing::Not(testing::HasSubstr("ann")));
  EXPECT_THAT(errand().refusal()->text, testing::Not(testing::HasSubstr("5ecret")));
}

TEST_F(Errands, RefuseHeadersThatHideOthers) {
  for (const HttpHeader& header :
       {HttpHeader{"Accept", "a\r\nX-Other: b"}, HttpHeader{"X: Y", "a"}, HttpHeader{"", "a"}}) {
    request.headers = {header};
    EXPECT_TRUE(errand().refusal()) << header.name;
  }
  request.headers = {{"Accept", "text/xml, */*; q=0.5"}};
  EXPECT_FALSE(errand().refusal());
}

TEST_F(Errands, RefuseARangeThatEndsBeforeItBegins) {
  request.range = {5, 4};
  EXPECT_TRUE(errand().refusal());
}

TEST_F(Errands, FollowARedirect) {
  Errand sent = errand();
  EXPECT_EQ(planBehind(sent, redirect(302, "/b?x=1")).address, "https://example.org/b?x=1");
  const auto answer = std::get<HttpAnswer>(resultBehind(sent, answered(200, {}, "text")));
  EXPECT_EQ(answer.address, "https://example.org/b?x=1");
  EXPECT_EQ(answer.body, "text");
}

TEST_F(Errands, EndAChainOfRedirectsThatIsTooLong) {
  settings.mostRedirects = 3;
  Errand sent = errand();
  for (int i = 0; i < 3; ++i) planBehind(sent, redirect(302, "/b"));
  EXPECT_EQ(std::get<HttpFailure>(resultBehind(sent, redirect(302, "/b"))).fault,
            HttpFault::TooManyRedirects);
}

TEST_F(Errands, FollowNoRedirectOutOfTheWeb) {
  for (const char* const location :
       {"ftp://example.org/a", "file:///etc/passwd", "gopher://example.org:70/"}) {
    Errand sent = errand();
    EXPECT_EQ(std::get<HttpFailure>(resultBehind(sent, redirect(302, location))).fault,
              HttpFault::NotAllowed);
  }
}

TEST_F(Errands, HandOutARedirectThatLeadsNowhere) {
  Errand sent = errand();
  EXPECT_EQ(std::get<HttpAnswer>(resultBehind(sent, answered(302))).status, 302);
}

TEST_F(Errands, PostAgainOnlyWhereTheRedirectKeepsTheMethod) {
  request.body = "text";
  for (const auto& [status, body] :
       {std::pair{301, ""}, {302, ""}, {303, ""}, {307, "text"}, {308, "text"}}) {
    Errand sent = errand();
    EXPECT_EQ(planBehind(sent, redirect(status, "/b")).body, body) << status;
  }
}

TEST_F(Errands, SendCredentialsByServerAndPath) {
  giveCredentials();
  Errand first = errand();
  const ExchangePlan plan = first.plan(memory);
  EXPECT_EQ(plan.user, "ann");
  EXPECT_EQ(plan.password, "pass");
  EXPECT_EQ(sent(plan, "X-Api-Key"), "k1");
  EXPECT_EQ(sent(plan, "X-Path"), "/a");
  EXPECT_EQ(plan.address, "https://example.org/a?token=t1");
  EXPECT_EQ(sent(planBehind(first, redirect(302, "/b")), "X-Path"), "/b");
}

TEST_F(Errands, SendCredentialsToNoOtherServer) {
  giveCredentials();
  request.headers = {{"X-Own-Key", "k2"}, {"Accept", "text/xml"}};
  for (const char* const location :
       {"https://other.org/b", "http://example.org/b", "https://example.org:8443/b", "//www.example.org/b"}) {
    Errand first = errand();
    const ExchangePlan plan = planBehind(first, redirect(307, location));
    EXPECT_EQ(plan.user + plan.password, "") << location;
    EXPECT_THAT(plan.headers, ElementsAre(HttpHeader{"Accept", "text/xml"})) << location;
    EXPECT_EQ(plan.address.find("token"), std::string::npos) << location;
  }
}

TEST_F(Errands, SendNoneBackToTheFirstServerThatAnotherOneLeadsTo) {
  giveCredentials();
  Errand first = errand();
  planBehind(first, redirect(302, "https://other.org/b"));
  EXPECT_EQ(planBehind(first, redirect(302, "https://example.org/c")).password, "");
}

TEST_F(Errands, TakeNoUserFromARedirect) {
  Errand first = errand();
  EXPECT_EQ(planBehind(first, redirect(302, "https://eve:pass@example.org/b")).address,
            "https://example.org/b");
}

TEST_F(Errands, GoWithoutCredentialsThatCannotBeHad) {
  settings.credentials = [](const Server& /*server*/, const std::string& /*path*/) -> Credentials {
    throw std::runtime_error("the store is locked");
  };
  Errand first = errand();
  EXPECT_EQ(first.plan(memory).password, "");
}

TEST_F(Errands, AreTriedAgainAndThenHandOutWhatThereIs) {
  settings.tries = 3;
  Errand sent = errand();
  EXPECT_EQ(planBehind(sent, answered(503)).address, request.address);
  EXPECT_EQ(planBehind(sent, answered(503)).address, request.address);
  EXPECT_EQ(std::get<HttpAnswer>(resultBehind(sent, answered(503))).status, 503);
}

TEST_F(Errands, BeginNoPauseThatIsLongerThanTheTimeThatIsLeft) {
  Errand sent = errand();
  EXPECT_EQ(std::get<HttpAnswer>(resultBehind(sent, answered(503), milliseconds(10))).status, 503);
}

TEST_F(Errands, RememberWhatTheyMayAndAskWhetherItHolds) {
  request.remember = true;
  Errand first = errand();
  EXPECT_THAT(first.plan(memory).headers, IsEmpty());
  resultBehind(first, answered(200, {{"ETag", "\"1\""}}, "text"));
  Errand second = errand();
  EXPECT_THAT(second.plan(memory).headers, ElementsAre(HttpHeader{"If-None-Match", "\"1\""}));
  const auto answer = std::get<HttpAnswer>(resultBehind(second, answered(304)));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "text");
}

TEST_F(Errands, RememberForEachUserAndFormApart) {
  request.remember = true;
  Errand first = errand();
  static_cast<void>(first.plan(memory));
  resultBehind(first, answered(200, {{"ETag", "\"1\""}}, "text"));
  giveCredentials();
  EXPECT_EQ(sent(errand().plan(memory), "If-None-Match"), "");
  settings.credentials = nullptr;
  request.headers = {{"Accept", "application/json"}};
  EXPECT_EQ(sent(errand().plan(memory), "If-None-Match"), "");
}

TEST_F(Errands, RememberNeitherPartsNorWhatIsPosted) {
  request.remember = true;
  request.range = {0, 3};
  Errand part = errand();
  static_cast<void>(part.plan(memory));
  resultBehind(part, answered(200, {{"ETag", "\"1\""}}, "text"));
  request.range.reset();
  request.body = "text";
  Errand posted = errand();
  static_cast<void>(posted.plan(memory));
  resultBehind(posted, answered(200, {{"ETag", "\"1\""}}, "text"));
  EXPECT_EQ(memory.bytes(), 0U);
}

TEST_F(Errands, AskAnewWhereTheDocumentWasForgottenMeanwhile) {
  request.remember = true;
  Errand sent = errand();
  static_cast<void>(sent.plan(memory));
  EXPECT_THAT(planBehind(sent, answered(304)).headers, IsEmpty());
  EXPECT_EQ(std::get<HttpAnswer>(resultBehind(sent, answered(304))).status, 304);
}

TEST_F(Errands, HandOutThe304OfACallerThatAskedForIt) {
  request.remember = true;
  request.headers = {{"If-None-Match", "\"own\""}};
  Errand sent = errand();
  static_cast<void>(sent.plan(memory));
  EXPECT_EQ(std::get<HttpAnswer>(resultBehind(sent, answered(304))).status, 304);
}

TEST_F(Errands, LimitABodyByTheRequestThenByTheSettings) {
  settings.mostBytes = 1000;
  EXPECT_EQ(errand().plan(memory).mostBytes, 1000U);
  request.range = {0, 99999};
  EXPECT_EQ(errand().plan(memory).mostBytes, 100000U);
  request.range = {10, 19};
  EXPECT_EQ(errand().plan(memory).mostBytes, 65536U);
  request.mostBytes = 77;
  EXPECT_EQ(errand().plan(memory).mostBytes, 77U);
}

TEST_F(Errands, HaveTheTimeLimitsOfTheirKind) {
  EXPECT_EQ(errand().plan(memory).limits.whole, settings.document.whole);
  request.patience = Patience::Pixels;
  EXPECT_EQ(errand().plan(memory).limits.whole, settings.pixels.whole);
}

}  // namespace
}  // namespace vlclientui::client
