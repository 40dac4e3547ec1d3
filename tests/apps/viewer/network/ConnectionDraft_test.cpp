#include "viewer/network/ConnectionDraft.h"

#include <gtest/gtest.h>

namespace vlclientui::viewer {
namespace {

using client::SecretKeeping;
using client::SecretPlace;
using client::SignIn;

ConnectionDraft draftOf(SignIn way, const std::string& address = "https://maps.example/wcs") {
  ConnectionDraft draft = ConnectionDraft::ofNew();
  draft.connection.name = "Home";
  draft.connection.address = address;
  draft.connection.signIn = way;
  draft.connection.user = "ann";
  draft.secret = "hemlig";
  return draft;
}

TEST(ConnectionDraft, TellsWhatIsMissing) {
  EXPECT_EQ(ConnectionDraft::ofNew().problem(), "A connection needs a name.");
  ConnectionDraft draft = draftOf(SignIn::Password);
  EXPECT_EQ(draft.problem(), "");
  draft.secret.clear();
  EXPECT_EQ(draft.problem(), "The password is missing.");
  draft.keeping = SecretKeeping::Session;
  EXPECT_EQ(draft.problem(), "");
  EXPECT_EQ(draftOf(SignIn::None).problem(), "");
}

TEST(ConnectionDraft, OfOneThatIsThereKeepsItsSecretWhereNoneIsTyped) {
  ConnectionDraft draft = ConnectionDraft::of(draftOf(SignIn::Password).connection);
  EXPECT_EQ(draft.problem(), "");
  EXPECT_FALSE(draft.edit().secret);
  EXPECT_EQ(draft.edit().replaced, "Home");
  draft.connection.signIn = SignIn::Token;
  EXPECT_EQ(draft.problem(), "The token is missing.");
}

TEST(ConnectionDraft, OfAnotherUserNeedsThePasswordOfThatUser) {
  ConnectionDraft draft = ConnectionDraft::of(draftOf(SignIn::Password).connection);
  EXPECT_TRUE(draft.keepsSecret());
  draft.connection.user = "eva";
  EXPECT_FALSE(draft.keepsSecret());
  EXPECT_EQ(draft.problem(), "The password is missing.");
}

TEST(ConnectionDraft, RefusesAnAddressWithSeveralWaysToSignIn) {
  ConnectionDraft draft = draftOf(SignIn::Token);
  draft.takeAddress("https://maps.example/wcs?user_token=a&apikey=b");
  EXPECT_EQ(draft.problem(),
            "The address holds several ways to sign in; leave one user or key there at most.");
  draft.takeAddress("https://eva@maps.example/wcs");
  EXPECT_EQ(draft.connection.signIn, SignIn::Token);
  EXPECT_EQ(draft.problem(), "The address must not hold a user, a password or a key.");
  draft.takeAddress("https://maps.example/wcs");
  EXPECT_EQ(draft.problem(), "");
}

TEST(ConnectionDraft, KeepsASecretWhereItWasKept) {
  client::Connection connection = draftOf(SignIn::Password).connection;
  for (const auto& [place, keeping] : {std::pair(SecretPlace::Desktop, SecretKeeping::Desktop),
                                       std::pair(SecretPlace::File, SecretKeeping::File),
                                       std::pair(SecretPlace::Session, SecretKeeping::Session)}) {
    connection.kept = place;
    EXPECT_EQ(ConnectionDraft::of(connection).keeping, keeping);
  }
}

TEST(ConnectionDraft, TakesSecretsThatWerePastedWithTheAddress) {
  ConnectionDraft draft = ConnectionDraft::ofNew();
  draft.takeAddress("https://eva:nyckel@maps.example/wcs");
  EXPECT_EQ(draft.connection.address, "https://maps.example/wcs");
  EXPECT_EQ(draft.connection.signIn, SignIn::Password);
  EXPECT_EQ(draft.connection.user, "eva");
  EXPECT_EQ(draft.secret, "nyckel");
  draft.takeAddress("https://maps.example/wcs?map=a&token=abc");
  EXPECT_EQ(draft.connection.address, "https://maps.example/wcs?map=a");
  EXPECT_EQ(draft.connection.signIn, SignIn::Token);
  EXPECT_EQ(draft.connection.tokenName, "token");
  EXPECT_EQ(draft.secret, "abc");
}

TEST(ConnectionDraft, NamesATokenAsIsUsualUnlessAPersonNamesIt) {
  using client::TokenPlace;
  ConnectionDraft draft = ConnectionDraft::ofNew();
  draft.signInWith(SignIn::Token, TokenPlace::Parameter);
  EXPECT_EQ(draft.connection.tokenName, "token");
  draft.signInWith(SignIn::Token, TokenPlace::Header);
  EXPECT_EQ(draft.connection.tokenName, "Authorization");
  draft.connection.tokenName = "X-Key";
  draft.signInWith(SignIn::Token, TokenPlace::Parameter);
  EXPECT_EQ(draft.connection.tokenName, "X-Key");
}

TEST(ConnectionDraft, TellsInWordsWhereTheSecretWillBeKept) {
  ConnectionDraft draft = draftOf(SignIn::Token);
  const auto words = [&](SecretKeeping keeping, const ConnectionDraft::DesktopProblem& desktop) {
    draft.keeping = keeping;
    return draft.words(desktop, "/f");
  };
  EXPECT_EQ(words(SecretKeeping::Best, ""), "The token is kept in the secret store of the desktop.");
  EXPECT_EQ(words(SecretKeeping::Best, "nobody is there"),
            "The token is kept in the file /f, which only you can read: nobody is there.");
  EXPECT_EQ(words(SecretKeeping::Best, std::nullopt),
            "The token is kept in the secret store of the desktop if there is one, else in the file /f, "
            "which only you "
            "can read.");
  EXPECT_EQ(words(SecretKeeping::Desktop, "nobody is there"),
            "The token cannot be kept on the desktop: nobody is there.");
  EXPECT_EQ(words(SecretKeeping::File, ""), "The token is kept in the file /f, which only you can read.");
  EXPECT_EQ(words(SecretKeeping::Session, ""), "The token is kept until the viewer ends.");
  EXPECT_EQ(draftOf(SignIn::None).words("", "/f"), "");
  EXPECT_NE(
      draftOf(SignIn::Token, "http://maps.example").words("", "/f").find("travels readable for everybody"),
      std::string::npos);
}

TEST(ConnectionDraft, NamesAConnectionsWaysForTheList) {
  client::Connection connection = draftOf(SignIn::Password).connection;
  EXPECT_EQ(signInWords(connection), "user ann");
  EXPECT_EQ(keptWords(connection), "desktop's secret store");
  connection.signIn = SignIn::Token;
  EXPECT_EQ(signInWords(connection), "token in header Authorization");
  connection.tokenPlace = client::TokenPlace::Parameter;
  connection.tokenName = "key";
  connection.kept = SecretPlace::File;
  EXPECT_EQ(signInWords(connection), "token in parameter key");
  EXPECT_EQ(keptWords(connection), "file of connections");
  connection.kept = SecretPlace::Session;
  EXPECT_EQ(keptWords(connection), "this session only");
  connection.signIn = SignIn::None;
  EXPECT_EQ(signInWords(connection) + keptWords(connection), "nothing-");
}

}  // namespace
}  // namespace vlclientui::viewer
