#include "client/transport/Address.h"

#include <gtest/gtest.h>

namespace vlclientui::client {
namespace {

TEST(Addresses, AreTakenApart) {
  const auto address = parsedAddress("HTTPS://Example.ORG:8443/a/b.tif?x=1&y=2#part");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->server, (Server{"https", "example.org", 8443}));
  EXPECT_EQ(address->path, "/a/b.tif");
  EXPECT_EQ(address->query, "x=1&y=2");
  EXPECT_FALSE(address->hasUser);
  EXPECT_EQ(address->text(), "https://example.org:8443/a/b.tif?x=1&y=2");
}

TEST(Addresses, HaveTheUsualPortAndPathWhereTheyTellNone) {
  EXPECT_EQ(parsedAddress("http://example.org")->server.port, 80);
  EXPECT_EQ(parsedAddress("https://example.org")->server.port, 443);
  EXPECT_EQ(parsedAddress("https://example.org")->text(), "https://example.org/");
  EXPECT_EQ(parsedAddress("http://[::1]:8080/a")->text(), "http://[::1]:8080/a");
}

TEST(Addresses, TellThatAUserIsInThem) {
  for (const char* const text :
       {"http://ann:pass@example.org/", "http://ann@example.org/", "http://:@example.org/"}) {
    EXPECT_TRUE(parsedAddress(text)->hasUser) << text;
  }
  EXPECT_FALSE(parsedAddress("http://example.org/a@b?c@d")->hasUser);
}

TEST(Addresses, AreOfTheWebAlone) {
  for (const char* const text :
       {"", "example.org", "/a/b", "ftp://example.org/a", "file:///etc/passwd", "gopher://example.org",
        "http://", "http:///a", "https:/ps://example.org/", "http://exa%6Dple.org/", "http://a%40b/",
        "http://example.org:port/", "http://exam ple.org/", "http://example.org/a\r\nHost: b",
        "http://example.org:99999/"}) {
    EXPECT_FALSE(parsedAddress(text)) << text;
  }
}

TEST(Addresses, ShowTheirServerWithItsPortOnlyWhereThatIsUnusual) {
  EXPECT_EQ(parsedAddress("http://example.org:80/")->server.shown(), "example.org");
  EXPECT_EQ(parsedAddress("http://example.org:443/")->server.shown(), "example.org:443");
}

TEST(Addresses, ReferencesAreSeenFromTheirDocument) {
  const std::string base = "https://example.org/catalogue/a/item.json?x=1";
  EXPECT_EQ(resolvedAddress(base, "./b.json"), "https://example.org/catalogue/a/b.json");
  EXPECT_EQ(resolvedAddress(base, "../../c.tif"), "https://example.org/c.tif");
  EXPECT_EQ(resolvedAddress(base, "/d"), "https://example.org/d");
  EXPECT_EQ(resolvedAddress(base, "?page=2"), "https://example.org/catalogue/a/item.json?page=2");
  EXPECT_EQ(resolvedAddress(base, "//other.org/e"), "https://other.org/e");
  EXPECT_EQ(resolvedAddress(base, "http://other.org/f#g"), "http://other.org/f");
}

TEST(Addresses, ReferencesLeadToTheWebAlone) {
  const std::string base = "https://example.org/a";
  for (const char* const reference :
       {"ftp://example.org/a", "file:///etc/passwd", "javascript:alert(1)", "a b", ""}) {
    EXPECT_FALSE(resolvedAddress(base, reference)) << reference;
  }
  EXPECT_FALSE(resolvedAddress("item.json", "b.json"));
}

TEST(Addresses, TakeParametersEncoded) {
  EXPECT_EQ(withParameter("http://example.org/a", "id", "x y&z"), "http://example.org/a?id=x%20y%26z");
  EXPECT_EQ(withParameter("http://example.org/a?", "id", "1"), "http://example.org/a?id=1");
  EXPECT_EQ(withParameter("http://example.org/a?b=2", "id", "1"), "http://example.org/a?b=2&id=1");
  EXPECT_EQ(withParameter("http://example.org/a?b=2&#c", "id", "1"), "http://example.org/a?b=2&id=1");
}

TEST(Addresses, TextIsEncodedAndReadBack) {
  EXPECT_EQ(percentEncoded("a/b c\xc3\xa4-._~"), "a%2Fb%20c%C3%A4-._~");
  EXPECT_EQ(percentDecoded("a%2Fb%20c%C3%A4+%"), "a/b c\xc3\xa4+%");
  EXPECT_EQ(percentEncoded(""), "");
  EXPECT_EQ(percentDecoded(""), "");
}

}  // namespace
}  // namespace vlclientui::client
