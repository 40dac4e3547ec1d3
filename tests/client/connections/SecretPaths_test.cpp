// To which addresses the secret of a connection goes, case by case.
#include <gtest/gtest.h>

#include "client/connections/LiveSecrets.h"
#include "client/connections/SentSecret.h"

namespace vlclientui::client {
namespace {

struct Way {
  const char* connection;
  const char* asked;
  bool isSent;
};

class SecretWays : public testing::TestWithParam<Way> {};

TEST_P(SecretWays, AreTheConnectionsServerAndWhatIsBelowItsPath) {
  const Way& way = GetParam();
  const auto connection = parsedAddress(way.connection);
  const auto asked = parsedAddress(way.asked);
  ASSERT_TRUE(connection) << way.connection;
  ASSERT_TRUE(asked) << way.asked;
  EXPECT_EQ(scopeOf(*connection).holds(asked->server, asked->path), way.isSent)
      << way.connection << " for " << way.asked;
}

INSTANTIATE_TEST_SUITE_P(Paths, SecretWays,
                         testing::Values(Way{"https://m.example/maps", "https://m.example/maps", true},
                                         Way{"https://m.example/maps", "https://m.example/maps/", true},
                                         Way{"https://m.example/maps", "https://m.example/maps/a.tif", true},
                                         Way{"https://m.example/maps", "https://m.example/maps?a=b", true},
                                         Way{"https://m.example/maps", "https://m.example/maps#a", true},
                                         Way{"https://m.example/maps", "https://m.example/maps-secret",
                                             false},
                                         Way{"https://m.example/maps", "https://m.example/maps.tif", false},
                                         Way{"https://m.example/maps", "https://m.example/map", false},
                                         Way{"https://m.example/maps", "https://m.example/", false},
                                         Way{"https://m.example/maps", "https://m.example", false},
                                         Way{"https://m.example/maps", "https://m.example?/maps", false},
                                         Way{"https://m.example/maps", "https://m.example/Maps", false},
                                         Way{"https://m.example/maps", "https://m.example//maps", false},
                                         Way{"https://m.example/maps", "https://m.example/a/maps", false},
                                         Way{"https://m.example/maps", "https://m.example/maps%2Fa", false},
                                         Way{"https://m.example/maps/", "https://m.example/maps", true},
                                         Way{"https://m.example/maps//", "https://m.example/maps/a", true},
                                         Way{"https://m.example/maps/", "https://m.example/maps-a/b", false},
                                         Way{"https://m.example/", "https://m.example/maps", true},
                                         Way{"https://m.example", "https://m.example", true}));

INSTANTIATE_TEST_SUITE_P(
    Files, SecretWays,
    testing::Values(Way{"https://m.example/a/b.json", "https://m.example/a/c.tif", true},
                    Way{"https://m.example/a/b.json", "https://m.example/a-b/c.tif", false},
                    Way{"https://m.example/b.json", "https://m.example/anything", true},
                    Way{"https://m.example/v1.0/wcs", "https://m.example/v1.0/wcs/a", true},
                    Way{"https://m.example/v1.0/wcs", "https://m.example/v1.0/wms", false},
                    Way{"https://m.example/v1.0/", "https://m.example/v2.0/", false},
                    Way{"https://m.example/serv.cgi?map=a", "https://m.example/serv.cgi?map=b", true},
                    Way{"https://m.example/serv.cgi?map=a", "https://m.example/serv.cgi/wcs", true},
                    Way{"https://m.example/serv.cgi?map=a", "https://m.example/serv.cgi2", false}));

INSTANTIATE_TEST_SUITE_P(Servers, SecretWays,
                         testing::Values(Way{"https://M.Example/maps", "https://m.example/maps", true},
                                         Way{"https://m.example/maps", "https://M.EXAMPLE/maps", true},
                                         Way{"HTTPS://m.example/maps", "https://m.example/maps", true},
                                         Way{"https://m.example:443/maps", "https://m.example/maps", true},
                                         Way{"https://m.example/maps", "https://m.example:443/maps", true},
                                         Way{"http://m.example:80", "http://m.example", true},
                                         Way{"http://m.example:443", "https://m.example", false},
                                         Way{"https://m.example", "http://m.example", false},
                                         Way{"http://m.example:8080", "http://m.example", false},
                                         Way{"http://m.example:8080", "http://m.example:8081", false},
                                         Way{"https://m.example", "https://a.m.example", false},
                                         Way{"https://m.example", "https://m.example.org", false},
                                         Way{"https://m.example", "https://m.example@evil.example", false},
                                         Way{"https://m.example", "https://evil.example/https://m.example",
                                             false},
                                         Way{"https://evil.example", "https://evil.example@m.example", false},
                                         Way{"http://127.0.0.1", "http://localhost", false}));

INSTANTIATE_TEST_SUITE_P(Version6, SecretWays,
                         testing::Values(Way{"http://[::1]/maps", "http://[::1]/maps/a", true},
                                         Way{"http://[::1]/maps", "http://[::1]/maps-a", false},
                                         Way{"http://[::1]:80", "http://[::1]", true},
                                         Way{"http://[::1]:8080", "http://[::1]", false},
                                         Way{"https://[2001:DB8::A]", "https://[2001:db8::a]/x", true},
                                         Way{"https://[2001:db8::a]", "https://[2001:db8::b]/x", false},
                                         Way{"https://[2001:db8::a]", "http://[2001:db8::a]/x", false}));

INSTANTIATE_TEST_SUITE_P(
    LeadingUp, SecretWays,
    testing::Values(Way{"https://m.example/maps", "https://m.example/maps/../admin", false},
                    Way{"https://m.example/maps", "https://m.example/a/../maps/b", true},
                    Way{"https://m.example/maps", "https://m.example/maps/%2E%2e/admin", false},
                    Way{"https://m.example/maps", "https://m.example/maps/a..b/c", true},
                    Way{"https://m.example/maps", "https://m.example/maps/...", true},
                    Way{"https://m.example/maps", "https://m.example/maps/..%5cadmin", false}));

TEST(SecretScopes, RefuseEveryWayUpAsTheTransportAsks) {
  const SecretScope scope = scopeOf(*parsedAddress("https://m.example/maps"));
  for (const char* const path : {"/maps/..", "/maps/../", "/maps/./a", "/maps/%2e/a", "/maps/a/../../b",
                                 "/maps/.%2e/b", "/maps/%2E./b", "/maps\\..\\b", "/maps/..%2f..%2fb"}) {
    EXPECT_FALSE(scope.holds(scope.server, path)) << path;
  }
  EXPECT_TRUE(scope.holds(scope.server, "/maps/.hidden/a"));
}

SentSecret secretFor(const std::string& address, const std::string& user) {
  SentSecret secret{scopeOf(*parsedAddress(address)), {}};
  secret.credentials.user = user;
  return secret;
}

std::string userFor(const LiveSecrets& secrets, const std::string& address) {
  const auto asked = parsedAddress(address);
  return secrets.find(asked->server, asked->path).user;
}

TEST(SecretScopes, ThatSpeakForTheLeastWinWhateverCameFirst) {
  using Origin = LiveSecrets::Origin;
  const std::vector<std::pair<std::string, std::string>> told = {
      {"https://m.example", "server"},        {"https://m.example/maps", "maps"},
      {"https://m.example/maps/old", "old"},  {"https://m.example/maps-secret", "secret"},
      {"http://m.example/maps/old", "plain"}, {"https://[::1]/maps", "here"}};
  LiveSecrets forward;
  LiveSecrets backward;
  for (const auto& [address, user] : told) forward.put(Origin::Named, user, secretFor(address, user));
  for (auto each = told.rbegin(); each != told.rend(); ++each)
    backward.put(Origin::Named, each->second, secretFor(each->first, each->second));
  for (const auto& [address, user] :
       std::vector<std::pair<std::string, std::string>>{{"https://M.example:443/", "server"},
                                                        {"https://m.example/map", "server"},
                                                        {"https://m.example/maps/older", "maps"},
                                                        {"https://m.example/maps/old/a", "old"},
                                                        {"https://m.example/maps-secret/a", "secret"},
                                                        {"https://m.example/maps-secrets", "server"},
                                                        {"http://m.example/maps/old", "plain"},
                                                        {"http://m.example/maps", ""},
                                                        {"https://[::1]/maps/old", "here"},
                                                        {"https://[::1]:444/maps", ""}}) {
    EXPECT_EQ(userFor(forward, address), user) << address;
    EXPECT_EQ(userFor(backward, address), user) << address;
  }
}

struct Typed {
  const char* text;
  const char* shown;
  const char* user;  ///< empty where no secret is found
  const char* password;
  const char* goesTo;  ///< a server and path that get it
};

class TypedWays : public testing::TestWithParam<Typed> {};

TEST_P(TypedWays, AreKeptApartFromTheTextThatIsShown) {
  const Typed& typed = GetParam();
  const TypedText found = withoutTypedSecrets(typed.text);
  EXPECT_EQ(found.text, typed.shown);
  ASSERT_TRUE(found.secret) << typed.text;
  EXPECT_EQ(found.secret->credentials.user, typed.user);
  EXPECT_EQ(found.secret->credentials.password, typed.password);
  const auto asked = parsedAddress(typed.goesTo);
  EXPECT_TRUE(found.secret->scope.holds(asked->server, asked->path)) << found.secret->scope.server.shown();
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedWays,
                         testing::Values(Typed{"http://ann:pw@[::1]:8080/wcs", "http://[::1]:8080/wcs", "ann",
                                               "pw", "http://[::1]:8080/wcs/a"},
                                         Typed{"ann:pw@[::1]", "[::1]", "ann", "pw", "http://[::1]/"},
                                         Typed{"HTTPS://ann:pw@M.Example/wcs", "HTTPS://M.Example/wcs", "ann",
                                               "pw", "https://m.example/wcs"},
                                         Typed{"https://ann@m.example/wcs", "https://m.example/wcs", "ann",
                                               "", "https://m.example/wcs"},
                                         Typed{"https://ann:p%40w%3A@m.example:443", "https://m.example:443",
                                               "ann", "p@w:", "https://m.example/any"},
                                         Typed{"imageservice://https://ann:pw@m.example:8443/wcs/World",
                                               "imageservice://https://m.example:8443/wcs/World", "ann", "pw",
                                               "https://m.example:8443/wcs"}));

}  // namespace
}  // namespace vlclientui::client
