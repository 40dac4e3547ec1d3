#include "client/transport/Secrets.h"

#include <string>

#include <gtest/gtest.h>

namespace vlclientui::client {
namespace {

TEST(Secrets, AnAddressWithoutAnyStaysWhatItIs) {
  for (const char* const address :
       {"http://example.org", "https://example.org:8443/wcs?service=WCS&map=/data/a.map", "example.org:80/a",
        "", "http://[::1]:8080/a;b=c", "https://example.org/a@b.tif", "https://example.org/search?at=a@b"}) {
    EXPECT_EQ(withoutSecrets(address), address);
  }
}

TEST(Secrets, UserAndPasswordGo) {
  EXPECT_EQ(withoutSecrets("http://ann:pass@example.org/a"), "http://example.org/a");
  EXPECT_EQ(withoutSecrets("http://ann@example.org:80/a"), "http://example.org:80/a");
  EXPECT_EQ(withoutSecrets("ann:pass@example.org"), "example.org");
}

TEST(Secrets, APasswordGoesWholeAlsoWithSignsThatNobodyEncoded) {
  EXPECT_EQ(withoutSecrets("http://ann:p@ss@example.org/a"), "http://example.org/a");
  EXPECT_EQ(withoutSecrets("http://ann:p/ss@example.org/a"), "http://example.org/a");
  EXPECT_EQ(withoutSecrets("http://ann:p?s#s@example.org/a"), "http://example.org/a");
  EXPECT_EQ(withoutSecrets("http://ann:p@s:s/s@example.org/a"), "http://example.org/a");
}

TEST(Secrets, AUserBehindAUserGoesToo) {
  EXPECT_EQ(withoutSecrets("https://ann:one@http://bob:two@example.org/a"), "https://http://example.org/a");
}

TEST(Secrets, ValuesOfKeysAreHidden) {
  for (const char* const name : {"token",
                                 "key",
                                 "api_key",
                                 "apikey",
                                 "API-KEY",
                                 "access_token",
                                 "sig",
                                 "signature",
                                 "password",
                                 "passw",
                                 "Passwort",
                                 "pwd",
                                 "X-Amz-Signature",
                                 "X-Amz-Security-Token",
                                 "X-Goog-Credential",
                                 "AWSAccessKeyId",
                                 "subscription-key",
                                 "client_secret",
                                 "auth",
                                 "jwt",
                                 "sessionid",
                                 "%74oken",
                                 "to%6Ben"}) {
    const std::string address = "https://example.org/a?x=1&" + std::string(name) + "=";
    EXPECT_EQ(withoutSecrets(address + "abc&y=2"), address + "***&y=2");
  }
}

TEST(Secrets, OtherParametersKeepTheirValues) {
  const std::string address = "https://example.org/a?keyword=dem&design=2&monkey=1&coverageid=a&signal=3";
  EXPECT_EQ(withoutSecrets(address), address);
}

TEST(Secrets, ParametersMayBePartedBySemicolons) {
  EXPECT_EQ(withoutSecrets("http://example.org/?a=1;token=abc;b=2"), "http://example.org/?a=1;token=***;b=2");
}

TEST(Secrets, AFragmentGoes) {
  EXPECT_EQ(withoutSecrets("https://example.org/a#access_token=abc"), "https://example.org/a");
}

TEST(Secrets, AddressesInsideATextAreFound) {
  EXPECT_EQ(
      textWithoutSecrets("cannot open \"https://ann:pass@example.org/a?token=abc\": 404, nor "
                         "http://example.org/b?sig=def&x=1 either"),
      "cannot open \"https://example.org/a?token=***\": 404, nor http://example.org/b?sig=***&x=1 either");
  EXPECT_EQ(textWithoutSecrets("nothing to hide, a@b"), "nothing to hide, a@b");
  EXPECT_EQ(textWithoutSecrets("/vsicurl/https://ann:pass@example.org/a"), "/vsicurl/https://example.org/a");
}

TEST(Secrets, OfAReferenceAreThoseOfTheAddressInIt) {
  EXPECT_EQ(withoutSecrets("ImageService://http://ann:pass@example.org/wcs/Terrain"),
            "ImageService://http://example.org/wcs/Terrain");
}

TEST(Secrets, AreTakenOutOfAnAddress) {
  const TypedSecrets taken =
      secretsTakenOut("https://ann%40home:p%3Aa@example.org/a?map=x;token=a%2Bb;y=1", BehindAddress::Nothing);
  EXPECT_EQ(taken.address, "https://example.org/a?map=x;y=1");
  EXPECT_EQ(taken.user, "ann@home");
  EXPECT_EQ(taken.password, "p:a");
  EXPECT_EQ(taken.parameters, (std::vector<HttpHeader>{{"token", "a+b"}}));
}

TEST(Secrets, ThatAreTakenOutLeaveNoUserBehindAnotherOne) {
  const TypedSecrets taken =
      secretsTakenOut("https://ann:one@http://bob:two@example.org/a?b=1", BehindAddress::Nothing);
  EXPECT_EQ(taken.address, "https://http://example.org/a?b=1");
  EXPECT_EQ(taken.beforeQuery, "https://http://example.org/a");
  EXPECT_EQ(taken.user, "ann");
  EXPECT_EQ(taken.password, "one");
}

TEST(Secrets, ThatAreTakenOutLeaveTheRestAsItWas) {
  for (const char* const address :
       {"http://example.org", "http://example.org/a?", "http://example.org/a?b=1;c=2&", "maps.example:80",
        "https://example.org/search?at=a@b", "/home/ann/a?b", "127.0.0.1"}) {
    EXPECT_EQ(secretsTakenOut(address, BehindAddress::Nothing).address, address);
  }
  EXPECT_EQ(secretsTakenOut("http://example.org/a?key=b", BehindAddress::Nothing).address,
            "http://example.org/a");
}

TEST(Secrets, ThatAreHiddenAlreadyAreNoneToKeep) {
  const TypedSecrets taken = secretsTakenOut("http://example.org/?token=***&key=", BehindAddress::Nothing);
  EXPECT_EQ(taken.address, "http://example.org/");
  EXPECT_TRUE(taken.parameters.empty());
}

TEST(Secrets, OfAReferenceEndWhereTheNameBegins) {
  const TypedSecrets alone =
      secretsTakenOut("http://example.org/wcs?token=abc/World/Geoid", BehindAddress::Name);
  EXPECT_EQ(alone.address, "http://example.org/wcs/World/Geoid");
  EXPECT_EQ(alone.parameters, (std::vector<HttpHeader>{{"token", "abc"}}));
  const TypedSecrets last =
      secretsTakenOut("http://ann:b@example.org/wcs?map=/a.map&token=abc/World/Geoid", BehindAddress::Name);
  EXPECT_EQ(last.address, "http://example.org/wcs?map=/a.map/World/Geoid");
  EXPECT_EQ(last.user, "ann");
  const TypedSecrets first =
      secretsTakenOut("http://example.org/wcs?token=abc&map=/a.map/World/Geoid", BehindAddress::Name);
  EXPECT_EQ(first.address, "http://example.org/wcs?map=/a.map/World/Geoid");
}

TEST(Secrets, OfAPropertyAreHiddenByItsNameAndInItsValue) {
  EXPECT_EQ(propertyWithoutSecrets("store:token", "abc"), "***");
  EXPECT_EQ(propertyWithoutSecrets("token", ""), "");
  EXPECT_EQ(propertyWithoutSecrets("grid:code", "MGRS-32T"), "MGRS-32T");
  EXPECT_EQ(propertyWithoutSecrets("href", "a.tif?v=2&sig=abc"), "a.tif?v=2&sig=***");
  EXPECT_EQ(propertyWithoutSecrets("href", "'https://ann:b@h/a' and sig=abc;v=2"),
            "'https://h/a' and sig=***;v=2");
}

}  // namespace
}  // namespace vlclientui::client
