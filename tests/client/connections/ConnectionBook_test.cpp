#include "client/connections/ConnectionBook.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <gmock/gmock.h>

#include "client/connections/ConnectionFixture.h"
#include "client/waiting/Wait.h"
#include "contracts/RuntimeFailure.h"
#include "contracts/Silence.h"

namespace vlclientui::client {
namespace {

class ConnectionBookTest : public ConnectionFixture {
 protected:
  /// Anew, with a connection to a whole server and one to a part of it, whose secrets were forgotten.
  [[nodiscard]] std::unique_ptr<ConnectionBook> openedWithWholeAndPart() const {
    book->save(withPassword("Whole", "https://maps.example", SecretKeeping::Session));
    book->save(withPassword("Part", "https://maps.example/wcs", SecretKeeping::Session));
    return openBook();
  }

  std::unique_ptr<ConnectionBook> book = openBook();
};

TEST_F(ConnectionBookTest, KeepsAConnectionWithItsPasswordInTheDesktopsStore) {
  EXPECT_EQ(book->save(withPassword("Home", "https://maps.example/wcs")),
            "The password is kept in the secret store of the desktop.");
  const auto again = openBook();
  ASSERT_EQ(again->connections().size(), 1U);
  const Connection found = again->connections().front();
  EXPECT_EQ(found.name, "Home");
  EXPECT_EQ(found.user, "ann");
  EXPECT_EQ(found.kept, SecretPlace::Desktop);
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/wcs?a=b").password, "hemlig-ord");
  EXPECT_EQ(everythingWritten().find("hemlig"), std::string::npos);
  EXPECT_EQ(desktop->labels.begin()->second, "VLClientUI: Home");
}

TEST_F(ConnectionBookTest, KeepsThePasswordInItsFileWhereThereIsNoStoreAndSaysSo) {
  desktop->problem = "nobody is at home";
  const std::string told = book->save(withPassword("Home", "https://maps.example/wcs"));
  EXPECT_EQ(told, "The password is kept in the file '" + file().string() +
                      "', which only you can read, since nobody is at home.");
  EXPECT_EQ(credentialsFor(*openBook(), "https://maps.example/wcs").password, "hemlig-ord");
  EXPECT_EQ(std::filesystem::status(file()).permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(std::filesystem::status(folder()).permissions(), std::filesystem::perms(0700));
}

TEST_F(ConnectionBookTest, KeepsNothingWhereTheStoreIsWantedAndMissing) {
  desktop->problem = "nobody is at home";
  EXPECT_EQ(
      refusal([&] { book->save(withPassword("Home", "https://maps.example", SecretKeeping::Desktop)); }),
      "The password cannot be kept: nobody is at home");
  EXPECT_TRUE(book->connections().empty());
}

TEST_F(ConnectionBookTest, KeepsAPasswordOfASessionInMemoryAlone) {
  EXPECT_EQ(book->save(withPassword("Home", "https://maps.example", SecretKeeping::Session)),
            "The password is kept for this session only.");
  EXPECT_EQ(credentialsFor(*book, "https://maps.example/a").password, "hemlig-ord");
  EXPECT_EQ(everythingWritten().find("hemlig"), std::string::npos);
  EXPECT_TRUE(desktop->secrets.empty());
  const auto again = openBook();
  EXPECT_TRUE(credentialsFor(*again, "https://maps.example/a").password.empty());
}

TEST_F(ConnectionBookTest, AsksOnceForAPasswordOfAnotherSession) {
  book->save(withPassword("Home", "https://maps.example", SecretKeeping::Session));
  const auto again = openBook();
  int asked = 0;
  again->setQuestion([&](const Connection& connection) {
    ++asked;
    return std::optional(connection.name + " word");
  });
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/a").password, "Home word");
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/b").password, "Home word");
  EXPECT_TRUE(credentialsFor(*again, "https://other.example/").password.empty());
  EXPECT_EQ(asked, 1);
}

TEST_F(ConnectionBookTest, AsksByAQuestionThatCameAfterASecretWasLacking) {
  book->save(withPassword("Home", "https://maps.example", SecretKeeping::Session));
  const auto again = openBook();
  EXPECT_TRUE(credentialsFor(*again, "https://maps.example/a").password.empty());
  again->setQuestion([](const Connection&) { return std::optional<std::string>("late-word"); });
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/a").password, "late-word");
}

TEST_F(ConnectionBookTest, TellsWhyASecretIsNotAtHandAndAsksTheStoreOnce) {
  book->save(withPassword("Home", "https://maps.example"));
  desktop->problem = "the store is locked";
  desktop->asked = 0;
  const auto again = openBook();
  std::string told;
  const SilenceListener listener([&](const SilentEnd& end) { told = end.reason; });
  EXPECT_TRUE(credentialsFor(*again, "https://maps.example/a").user.empty());
  EXPECT_TRUE(credentialsFor(*again, "https://maps.example/b").user.empty());
  EXPECT_EQ(told, "the password of the connection 'Home' is not at hand: the store is locked");
  EXPECT_EQ(desktop->asked, 1);
}

TEST_F(ConnectionBookTest, TakesTheSecretsOutOfAnAddressThatWasPasted) {
  Connection pasted;
  pasted.name = "Pasted";
  pasted.address = "https://eva:lösen@maps.example/wcs";
  book->save({pasted, std::nullopt, SecretKeeping::Best, ""});
  pasted.name = "Key";
  pasted.address = "https://keys.example/wcs?map=a&api_key=qwertz";
  book->save({pasted, std::nullopt, SecretKeeping::Best, ""});
  EXPECT_EQ(book->find("pasted")->address, "https://maps.example/wcs");
  EXPECT_EQ(book->find("Key")->address, "https://keys.example/wcs?map=a");
  EXPECT_EQ(credentialsFor(*book, "https://maps.example/wcs").password, "lösen");
  EXPECT_EQ(credentialsFor(*book, "https://keys.example/wcs").parameters,
            (std::vector<HttpHeader>{{"api_key", "qwertz"}}));
  EXPECT_EQ(everythingWritten().find("qwertz"), std::string::npos);
}

TEST_F(ConnectionBookTest, RefusesWhatCannotWork) {
  const auto told = [&](const ConnectionEdit& edit) { return refusal([&] { book->save(edit); }); };
  for (const char* const name :
       {"", " Home", "a/b", "a\\b", "http:", "localhost", "127.0.0.1", "..", "a\nb", "a\xff"}) {
    EXPECT_NE(told(withPassword(name, "https://maps.example")), "") << name;
  }
  for (const char* const address :
       {"", "maps.example", "ftp://maps.example", "https://", "/home/ann", "https://a b/"}) {
    EXPECT_EQ(told(withPassword("Home", address)),
              "The address must begin with https:// or http:// and name a server.");
  }
  for (const char* const header : {"", "Host", "content-length", "X Key", "X:Key", "X\nKey"}) {
    EXPECT_NE(told(withToken("Home", "https://maps.example", TokenPlace::Header, header)), "") << header;
  }
  ConnectionEdit edit = withPassword("Home", "https://maps.example");
  edit.connection.user = "a:b";
  EXPECT_EQ(told(edit), "The user must be plain text without a colon.");
  edit.connection.user = "ann";
  edit.secret = "";
  EXPECT_EQ(told(edit), "The password is missing.");
  edit.secret = "two\r\nlines";
  EXPECT_EQ(told(edit), "The password holds characters that cannot be sent.");
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_TRUE(desktop->secrets.empty());
}

TEST_F(ConnectionBookTest, HasEachNameOnceWhateverItsCapitals) {
  book->save(withPassword("Home", "https://maps.example"));
  EXPECT_EQ(refusal([&] { book->save(withPassword("HOME", "https://other.example")); }),
            "There is a connection 'Home' already");
  EXPECT_EQ(desktop->secrets.size(), 1U);
  EXPECT_EQ(book->find("home")->address, "https://maps.example");
}

TEST_F(ConnectionBookTest, ChangesAConnectionAndKeepsItsSecret) {
  book->save(withPassword("Home", "https://maps.example/a"));
  ConnectionEdit edit{*book->find("Home"), std::nullopt, SecretKeeping::Best, "Home"};
  edit.connection.name = "Away";
  edit.connection.address = "https://maps.example/b";
  book->save(edit);
  EXPECT_FALSE(book->find("Home"));
  EXPECT_EQ(credentialsFor(*book, "https://maps.example/b").password, "hemlig-ord");
  EXPECT_EQ(desktop->secrets.size(), 1U);
  edit = {*book->find("Away"), std::nullopt, SecretKeeping::File, "Away"};
  book->save(edit);
  EXPECT_EQ(credentialsFor(*book, "https://maps.example/b").password, "hemlig-ord");
  EXPECT_TRUE(desktop->secrets.empty());
}

TEST_F(ConnectionBookTest, DoesNotTakeASecretAlongToAnotherServer) {
  book->save(withPassword("Home", "https://maps.example/a"));
  ConnectionEdit edit{*book->find("Home"), std::nullopt, SecretKeeping::Best, "Home"};
  edit.connection.address = "https://other.example/a";
  EXPECT_EQ(refusal([&] { book->save(edit); }), "The password is missing.");
  EXPECT_EQ(book->find("Home")->address, "https://maps.example/a");
}

TEST_F(ConnectionBookTest, RemovesAConnectionWithItsSecret) {
  book->save(withPassword("Home", "https://maps.example"));
  EXPECT_EQ(book->remove("home"), "");
  EXPECT_TRUE(book->connections().empty());
  EXPECT_TRUE(desktop->secrets.empty());
  EXPECT_TRUE(credentialsFor(*book, "https://maps.example/").user.empty());
  EXPECT_EQ(refusal([&] { book->remove("Home"); }), "There is no connection 'Home'");
}

TEST_F(ConnectionBookTest, SeesWhatAnotherProcessChanges) {
  const auto other = openBook();
  EXPECT_TRUE(book->connections().empty());
  other->save(withPassword("Home", "https://maps.example", SecretKeeping::File));
  EXPECT_EQ(book->connections().size(), 1U);
  EXPECT_EQ(credentialsFor(*book, "https://maps.example/").password, "hemlig-ord");
  other->remove("Home");
  EXPECT_TRUE(credentialsFor(*book, "https://maps.example/").password.empty());
}

TEST_F(ConnectionBookTest, KeepsSecretsAtHandWhereAnotherProcessChangesTheFile) {
  book->save(withPassword("Home", "https://maps.example"));
  EXPECT_EQ(credentialsFor(*book, "https://maps.example/").password, "hemlig-ord");
  const int asked = desktop->asked;
  openBook()->save(withPassword("Other", "https://other.example"));
  EXPECT_EQ(book->connections().size(), 2U);
  const Server server = parsedAddress("https://maps.example")->server;
  EXPECT_EQ(book->credentials(server, "/").password, "hemlig-ord");
  EXPECT_EQ(desktop->asked, asked);
}

TEST_F(ConnectionBookTest, IsTheMeaningOfAServerText) {
  book->save(withPassword("Home maps", "https://maps.example/wcs?map=a"));
  EXPECT_EQ(book->addressOf(" home maps "), "https://maps.example/wcs?map=a");
  EXPECT_EQ(book->addressOf("maps.example"), "maps.example");
  EXPECT_EQ(book->addressOfReference("Home maps/World/Geoid"), "https://maps.example/wcs?map=a/World/Geoid");
  EXPECT_EQ(book->addressOfReference("127.0.0.1/World/Geoid"), "127.0.0.1/World/Geoid");
}

TEST_F(ConnectionBookTest, SendsWhatWasTypedInThisSessionAndKeepsItNowhere) {
  EXPECT_EQ(book->withoutSecrets("http://eva:typed-word@maps.example/wcs"), "http://maps.example/wcs");
  EXPECT_EQ(credentialsFor(*book, "http://maps.example/wcs/a").password, "typed-word");
  EXPECT_TRUE(credentialsFor(*book, "https://maps.example/wcs").password.empty());
  EXPECT_TRUE(credentialsFor(*book, "http://maps.example/other").password.empty());
  EXPECT_EQ(book->withoutSecrets("http://eva:newer@maps.example/wcs"), "http://maps.example/wcs");
  EXPECT_EQ(credentialsFor(*book, "http://maps.example/wcs").password, "newer");
  EXPECT_EQ(everythingWritten().find("eva"), std::string::npos);
}

TEST_F(ConnectionBookTest, PrefersTheConnectionThatSpeaksForLess) {
  book->save(withPassword("Whole", "https://maps.example"));
  book->save(withToken("Part", "https://maps.example/wcs", TokenPlace::Header, "X-Key"));
  EXPECT_EQ(credentialsFor(*book, "https://maps.example/a").user, "ann");
  const Credentials part = credentialsFor(*book, "https://maps.example/wcs");
  EXPECT_TRUE(part.user.empty());
  EXPECT_EQ(part.headers, (std::vector<HttpHeader>{{"X-Key", "geheim.zeichen"}}));
}

TEST_F(ConnectionBookTest, TriesASecretForAsLongAsTheTrialLives) {
  const ConnectionEdit edit = withPassword("New", "https://maps.example/wcs");
  {
    const ConnectionBook::Trial trial(*book, edit.connection, edit.secret);
    EXPECT_EQ(credentialsFor(*book, "https://maps.example/wcs").password, "hemlig-ord");
  }
  EXPECT_TRUE(credentialsFor(*book, "https://maps.example/wcs").password.empty());
  book->save(edit);
  const ConnectionBook::Trial trial(*book, *book->find("New"), std::nullopt);
  EXPECT_EQ(credentialsFor(*book, "https://maps.example/wcs").password, "hemlig-ord");
}

TEST_F(ConnectionBookTest, KeepsNothingWithoutAFolder) {
  ConnectionBook nowhere({{}, nullptr});
  EXPECT_TRUE(nowhere.connections().empty());
  EXPECT_EQ(nowhere.withoutSecrets("http://a:b@c/d"), "http://c/d");
  EXPECT_NE(refusal([&] { nowhere.save(withPassword("Home", "https://maps.example")); }), "");
  EXPECT_NE(refusal([&] { nowhere.remove("Home"); }), "");
}

TEST_F(ConnectionBookTest, SavesNothingWhereTheWaitForTheDesktopIsGivenUp) {
  CancelToken token;
  desktop->onCall = [&] {
    token.cancel();
    desktop->problem = "given up";
  };
  const WaitScope scope(nullptr, token);
  EXPECT_THROW(book->save(withPassword("Home", "https://maps.example")), RuntimeFailure);
  EXPECT_TRUE(book->connections().empty());
  EXPECT_EQ(everythingWritten().find("hemlig-ord"), std::string::npos);
}

TEST_F(ConnectionBookTest, SendsNoSecretOfAConnectionThatChangedWhileTheDesktopWasAsked) {
  book->save(withPassword("Home", "https://maps.example"));
  const auto again = openBook();
  desktop->onFound = [&] {
    desktop->onFound = nullptr;
    ConnectionEdit edit = withPassword("Home", "https://other.example");
    edit.replaced = "Home";
    edit.secret = "new-word";
    book->save(edit);
  };
  EXPECT_TRUE(credentialsFor(*again, "https://maps.example/a").password.empty());
  EXPECT_FALSE(desktop->onFound) << "the desktop was asked";
  EXPECT_EQ(credentialsFor(*again, "https://other.example/a").password, "new-word");
}

TEST_F(ConnectionBookTest, SendsNoSecretOfAConnectionThatWasRemovedWhileAPersonWasAsked) {
  book->save(withPassword("Home", "https://maps.example", SecretKeeping::Session));
  const auto again = openBook();
  int asked = 0;
  again->setQuestion([&](const Connection& connection) {
    ++asked;
    again->remove(connection.name);
    return std::optional<std::string>("late-word");
  });
  EXPECT_TRUE(credentialsFor(*again, "https://maps.example/a").password.empty());
  EXPECT_EQ(asked, 1);
  again->save(
      {withPassword("Home", "https://maps.example").connection, std::nullopt, SecretKeeping::Session, ""});
  again->setQuestion(nullptr);
  EXPECT_TRUE(credentialsFor(*again, "https://maps.example/a").password.empty());
}

TEST_F(ConnectionBookTest, DoesNotTakeAPasswordAlongToAnotherUser) {
  book->save(withPassword("Home", "https://maps.example"));
  ConnectionEdit edit{*book->find("Home"), std::nullopt, SecretKeeping::Best, "Home"};
  edit.connection.user = "eva";
  EXPECT_EQ(refusal([&] { book->save(edit); }), "The password is missing.");
  EXPECT_EQ(book->find("Home")->user, "ann");
  edit.connection.name = "Home";
  const ConnectionBook::Trial trial(*book, edit.connection, std::nullopt);
  EXPECT_TRUE(credentialsFor(*book, "https://maps.example/").password.empty());
}

TEST_F(ConnectionBookTest, RefusesAnAddressWithSeveralWaysToSignIn) {
  for (const char* const address :
       {"https://maps.example/wcs?user_token=a&apikey=b", "https://maps.example/wcs?apikey=a&apikey=b",
        "https://eva:word@maps.example/wcs?apikey=b", "https://eva@maps.example/wcs?apikey=b"}) {
    Connection pasted;
    pasted.name = "Pasted";
    pasted.address = address;
    EXPECT_EQ(refusal([&] {
                book->save({pasted, std::nullopt, SecretKeeping::Best, ""});
              }),
              "The address holds several ways to sign in; leave one user or key there at most.")
        << address;
  }
  EXPECT_TRUE(book->connections().empty());
  EXPECT_TRUE(desktop->secrets.empty());
}

TEST_F(ConnectionBookTest, MakesNoPasswordOfATokenThatIsGivenBesideAUserInTheAddress) {
  EXPECT_EQ(refusal([&] {
              book->save(withToken("Home", "https://eva@maps.example", TokenPlace::Header, "X-Key"));
            }),
            "The address must not hold a user, a password or a key.");
  EXPECT_EQ(refusal([&] { book->save(withPassword("Home", "https://maps.example?apikey=b")); }),
            "The address must not hold a user, a password or a key.");
  EXPECT_TRUE(book->connections().empty());
  book->save(withPassword("Home", "https://eva@maps.example"));
  EXPECT_EQ(credentialsFor(*book, "https://maps.example/").user, "eva");
}

TEST_F(ConnectionBookTest, TellsThatAFormerSecretMayBeLeftOnTheDesktop) {
  book->save(withPassword("Home", "https://maps.example"));
  desktop->problem = "the store is locked";
  ConnectionEdit edit = withPassword("Home", "https://maps.example", SecretKeeping::Session);
  edit.replaced = "Home";
  const std::string left =
      "Its former secret may still be in the secret store of the desktop: the store is locked";
  EXPECT_EQ(book->save(edit), "The password is kept for this session only. " + left);
  desktop->problem.clear();
  edit.keeping = SecretKeeping::Desktop;
  book->save(edit);
  desktop->problem = "the store is locked";
  edit.connection.signIn = SignIn::None;
  EXPECT_EQ(book->save(edit), left);
}

TEST_F(ConnectionBookTest, AsksForNoSecretThatTheRequestWouldNotUse) {
  const auto again = openedWithWholeAndPart();
  std::string asked;
  again->setQuestion([&](const Connection& connection) {
    asked += connection.name + " ";
    return std::optional(connection.name + " word");
  });
  EXPECT_EQ(again->withoutSecrets("https://eva:typed@maps.example/wcs/a?map=b"),
            "https://maps.example/wcs/a?map=b");
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/wcs/a").password, "typed");
  {
    const ConnectionBook::Trial trial(*again, withPassword("New", "https://maps.example").connection,
                                      "tried");
    EXPECT_EQ(credentialsFor(*again, "https://maps.example/wcs").password, "tried");
  }
  EXPECT_EQ(asked, "");
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/wcs").password, "Part word");
  EXPECT_EQ(asked, "Part ");
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/").password, "Whole word");
  EXPECT_EQ(asked, "Part Whole ");
}

TEST_F(ConnectionBookTest, AsksForTheNextBestSecretWhereTheBestOneIsNotGiven) {
  const auto again = openedWithWholeAndPart();
  std::string asked;
  again->setQuestion([&](const Connection& connection) {
    asked += connection.name + " ";
    return connection.name == "Part" ? std::nullopt : std::optional<std::string>("whole-word");
  });
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/wcs").password, "whole-word");
  EXPECT_EQ(asked, "Part Whole ");
}

TEST_F(ConnectionBookTest, RefusesAQuestionThatAsksItsOwnServerRatherThanWaitForItself) {
  book->save(withPassword("Home", "https://maps.example", SecretKeeping::Session));
  const auto again = openBook();
  std::string told;
  std::string toldHelper;
  const auto ask = [&] { credentialsFor(*again, "https://maps.example/a"); };
  again->setQuestion([&](const Connection&) {
    told = refusal(ask);
    std::thread([&, link = WaitScope::link()] {
      const WaitScope helper(link);
      toldHelper = refusal(ask);
    }).join();
    EXPECT_TRUE(credentialsFor(*again, "https://other.example/").password.empty());
    return std::optional<std::string>("word");
  });
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/a").password, "word");
  EXPECT_EQ(
      told,
      "The password of the connection 'Home' is not at hand, and a question about a secret cannot ask for "
      "another one");
  EXPECT_EQ(toldHelper, told);
}

TEST_F(ConnectionBookTest, RefusesRequestsThatWaitTooLongForTheQuestionOfAnotherThread) {
  book->save(withPassword("Home", "https://maps.example", SecretKeeping::Session));
  const auto again = openBook();
  std::string told;
  const auto ask = [&] {
    std::thread([&] { told = refusal([&] { credentialsFor(*again, "https://maps.example/a"); }); }).join();
    return std::optional<std::string>("word");
  };
  again->setQuestion([&](const Connection&) { return ask(); }, std::chrono::milliseconds(50));
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/a").password, "word");
  EXPECT_THAT(told, testing::HasSubstr("'Home' is not at hand, and another thread has asked for it"));
}

TEST_F(ConnectionBookTest, LetsAWaitForTheQuestionOfAnotherThreadBeGivenUp) {
  book->save(withPassword("Home", "https://maps.example", SecretKeeping::Session));
  const auto again = openBook();
  again->setQuestion([&](const Connection&) {
    CancelToken token;
    std::thread other([&] {
      const WaitScope scope(nullptr, token);
      credentialsFor(*again, "https://maps.example/a");
    });
    token.cancel();
    other.join();
    return std::optional<std::string>("word");
  });
  EXPECT_EQ(credentialsFor(*again, "https://maps.example/a").password, "word");
}

}  // namespace
}  // namespace vlclientui::client
