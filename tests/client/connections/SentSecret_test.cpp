#include "client/connections/SentSecret.h"

#include <gtest/gtest.h>

namespace vlclientui::client {
namespace {

SecretScope scope(const std::string& address) { return scopeOf(*parsedAddress(address)); }

bool goesTo(const std::string& connection, const std::string& asked) {
  const auto address = parsedAddress(asked);
  return scope(connection).holds(address->server, address->path);
}

TEST(SentSecret, GoesToItsServerAndBelowItsPathAlone) {
  EXPECT_TRUE(goesTo("https://maps.example/wcs", "https://maps.example/wcs?REQUEST=GetCapabilities"));
  EXPECT_TRUE(goesTo("https://maps.example/wcs", "https://MAPS.example:443/wcs/a/b"));
  EXPECT_TRUE(goesTo("https://maps.example", "https://maps.example/anything"));
  for (const char* const other :
       {"http://maps.example/wcs", "https://maps.example:8443/wcs", "https://maps.example.org/wcs",
        "https://example/wcs", "https://maps.example/wcsx", "https://maps.example/",
        "https://maps.example/other"}) {
    EXPECT_FALSE(goesTo("https://maps.example/wcs", other)) << other;
  }
}

TEST(SentSecret, GoesNoWayThatLeadsUpAgain) {
  for (const char* const path :
       {"/wcs/../admin", "/wcs/%2e%2e/admin", "/wcs/..%2Fadmin", "/wcs/%2e%2e%5cadmin"}) {
    EXPECT_FALSE(scope("https://maps.example/wcs").holds(parsedAddress("https://maps.example")->server, path))
        << path;
  }
}

TEST(SentSecret, OfAFilesAddressGoesToTheFolderAroundIt) {
  EXPECT_TRUE(goesTo("https://maps.example/data/catalog.json", "https://maps.example/data/items/a.tif"));
  EXPECT_FALSE(goesTo("https://maps.example/data/catalog.json", "https://maps.example/other/a.tif"));
  EXPECT_FALSE(goesTo("https://maps.example/cgi/serv.fcgi?map=a", "https://maps.example/cgi/other"));
}

Connection tokenConnection(TokenPlace place, const std::string& name) {
  Connection connection;
  connection.address = "https://maps.example";
  connection.signIn = SignIn::Token;
  connection.tokenPlace = place;
  connection.tokenName = name;
  return connection;
}

TEST(SentSecret, TravelsAsTheConnectionTells) {
  const auto header = [](const std::string& name, const std::string& token) {
    return sentSecret(tokenConnection(TokenPlace::Header, name), token).credentials.headers;
  };
  EXPECT_EQ(header("Authorization", "abc"), (std::vector<HttpHeader>{{"Authorization", "Bearer abc"}}));
  EXPECT_EQ(header("authorization", "Token abc"), (std::vector<HttpHeader>{{"authorization", "Token abc"}}));
  EXPECT_EQ(header("X-Api-Key", "abc"), (std::vector<HttpHeader>{{"X-Api-Key", "abc"}}));
  EXPECT_EQ(sentSecret(tokenConnection(TokenPlace::Parameter, "key"), "abc").credentials.parameters,
            (std::vector<HttpHeader>{{"key", "abc"}}));
}

TEST(TypedSecret, IsTakenOutOfAServerText) {
  const TypedText typed = withoutTypedSecrets(" https://ann:p%20w@maps.example/cgi?map=a&token=xyz ");
  EXPECT_EQ(typed.text, "https://maps.example/cgi?map=a");
  ASSERT_TRUE(typed.secret);
  EXPECT_EQ(typed.secret->credentials.user, "ann");
  EXPECT_EQ(typed.secret->credentials.password, "p w");
  EXPECT_EQ(typed.secret->credentials.parameters, (std::vector<HttpHeader>{{"token", "xyz"}}));
  EXPECT_EQ(typed.secret->scope, scope("https://maps.example/cgi"));
}

TEST(TypedSecret, IsTakenOutOfAHostsTextToo) {
  const TypedText user = withoutTypedSecrets("ann:pw@maps.example:8080");
  EXPECT_EQ(user.text, "maps.example:8080");
  ASSERT_TRUE(user.secret);
  EXPECT_EQ(user.secret->scope, scope("http://maps.example:8080"));
  EXPECT_EQ(withoutTypedSecrets("maps.example/wcs?api_key=abc").text, "maps.example/wcs");
}

TEST(TypedSecret, IsTakenOutOfAReference) {
  const TypedText plain = withoutTypedSecrets("ImageService://http://ann:pw@maps.example/wcs/World/Geoid");
  EXPECT_EQ(plain.text, "ImageService://http://maps.example/wcs/World/Geoid");
  ASSERT_TRUE(plain.secret);
  EXPECT_EQ(plain.secret->scope, scope("http://maps.example"));
  const TypedText query = withoutTypedSecrets("ImageService://http://maps.example/wcs?token=abc/World/Geoid");
  EXPECT_EQ(query.text, "ImageService://http://maps.example/wcs/World/Geoid");
  ASSERT_TRUE(query.secret);
  EXPECT_TRUE(query.secret->scope.holds(parsedAddress("http://maps.example")->server, "/wcs"));
}

TEST(TypedSecret, IsHiddenAlsoWhereNobodyCanTellForWhom) {
  const TypedText typed = withoutTypedSecrets("http://ann:pw@");
  EXPECT_EQ(typed.text.find("pw"), std::string::npos);
  EXPECT_FALSE(typed.secret);
}

TEST(TypedSecret, IsHiddenInAnAddressThatIsTypedLoosely) {
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"http:/ann:SECRET@h", "http:/h"},
      {"https:ann:SECRET@h/x", "https:h/x"},
      {"http:///ann:SECRET@h", "http:///h"},
      {"http:/ann:SE/CRET@h", "http:/h"},
      {"//ann:SECRET@h/x", "//h/x"},
      {"ftp://ann:SECRET@h/x", "ftp://h/x"},
      {"ImageService://http:/ann:SECRET@h/wcs/World", "ImageService://http:/h/wcs/World"},
      {"ImageService:////ann:SECRET@h/World", "ImageService:////h/World"}};
  for (const auto& [typed, shown] : texts) {
    EXPECT_EQ(withoutTypedSecrets(typed).text, shown);
    EXPECT_FALSE(withoutTypedSecrets(typed).secret) << typed;
  }
}

TEST(TypedSecret, MayHoldSignsThatNobodyEncoded) {
  for (const std::string password : {"SE/CRET", "SE CRET", "SE\\CRET", "SE:C@RET", "S/E?CRET"}) {
    const TypedText typed = withoutTypedSecrets("ann:" + password + "@maps.example/x");
    EXPECT_EQ(typed.text, "maps.example/x");
    ASSERT_TRUE(typed.secret) << password;
    EXPECT_EQ(typed.secret->credentials.password, password);
  }
}

TEST(TypedSecret, IsNoneWhereThereIsNone) {
  for (const char* const text : {"",
                                 "127.0.0.1",
                                 " localhost ",
                                 "maps.example:8080/wcs",
                                 "https://maps.example/wcs?map=a&design=x",
                                 "C:\\ann@home\\b",
                                 "Z:/data/a:b@c/d",
                                 "/home/ann:x@y/data",
                                 "ImageService:///home/a:b@c/World",
                                 "VLDef:///home/a@b/c.VLDef",
                                 "data@2020/x.tif",
                                 "ImageService://127.0.0.1/World/Geoid",
                                 "./a?token=b",
                                 "//server/share/a:b@c",
                                 "\\\\server\\a:b@c",
                                 "C:/a@b",
                                 "//C:/a@b",
                                 "file:///home/a:b@c",
                                 "VLDef://C:/a:b@c",
                                 "data/a:b@c",
                                 "http:/home/a:b@c",
                                 "maps.example:8080/a@b",
                                 "./a:b@c"}) {
    EXPECT_EQ(withoutTypedSecrets(text).text, text);
    EXPECT_FALSE(withoutTypedSecrets(text).secret) << text;
  }
}

}  // namespace
}  // namespace vlclientui::client
