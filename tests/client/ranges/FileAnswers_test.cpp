// What answers for files mean, and the words for them.
#include "client/ranges/FileAnswers.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vlclientui::client::ranges {
namespace {

constexpr auto address = "https://maps.example:8443/a/b.tif?sig=geheim";

HttpAnswer answerWith(int status, std::vector<HttpHeader> headers = {}) {
  HttpAnswer answer;
  answer.status = status;
  answer.headers = std::move(headers);
  return answer;
}

TEST(FileAnswers, TellTheSizeOfTheWholeFileByItsPart) {
  const std::vector<std::pair<std::string, std::uint64_t>> cases = {
      {"bytes 0-65535/1048576", 1048576},
      {"bytes 0-0/1", 1},
      {"bytes 0-9/ 10 ", 10},
      {"bytes */77", 77},
      {"bytes 0-1/18446744073709551615", 18446744073709551615ULL}};
  for (const auto& [text, size] : cases)
    EXPECT_EQ(wholeSizeOf(answerWith(206, {{"content-range", text}})), size) << text;
}

TEST(FileAnswers, WithoutASizeTellNone) {
  EXPECT_FALSE(wholeSizeOf(answerWith(206)));
  for (const std::string text :
       {"", "bytes 0-65535/*", "bytes 0-65535", "bytes 0-65535/", "bytes 0-1/0", "bytes 0-1/-5",
        "bytes 0-1/1e6", "bytes 0-1/12 KB", "bytes 0-1/0x10", "bytes 0-1/18446744073709551616"})
    EXPECT_FALSE(wholeSizeOf(answerWith(206, {{"Content-Range", text}}))) << text;
}

TEST(FileAnswers, SayByTheirStatusWhetherThereIsAFile) {
  for (const int status : {404, 410}) EXPECT_TRUE(isNoFile(status)) << status;
  for (const int status : {200, 206, 304, 400, 401, 403, 405, 416, 500, 503})
    EXPECT_FALSE(isNoFile(status)) << status;
}

TEST(FileAnswers, ThatAreNoFileBecomeASentence) {
  const std::string shown = "\"https://maps.example:8443/a/b.tif?sig=***\"";
  const std::string barred =
      " does not let you read " + shown + "; a connection to this address can keep a user or token.";
  const std::vector<std::pair<int, std::string>> cases = {{404, " has no file " + shown + "."},
                                                          {410, " has no file " + shown + "."},
                                                          {401, barred},
                                                          {403, barred},
                                                          {500, " answered " + shown + " with status 500."},
                                                          {301, " answered " + shown + " with status 301."},
                                                          {0, " answered " + shown + " with status 0."}};
  for (const auto& [status, words] : cases)
    EXPECT_EQ(refusalText(answerWith(status), address), "maps.example:8443" + words) << status;
}

TEST(FileAnswers, TellTheServerWithoutItsUsualPort) {
  EXPECT_EQ(wrongPart("http://Maps.Example:80/a.tif").substr(0, 17), "maps.example sent");
  EXPECT_EQ(wrongPart("no address"), "The server sent another part of \"no address\" than was asked for.");
}

TEST(FileAnswers, ShowNoSecretInAnySentence) {
  const std::string user = "https://me:geheim@maps.example/a.tif";
  for (const std::string& where : {std::string(address), user}) {
    for (const std::string& text :
         {tooLargeWithoutParts(where), wrongPart(where), emptyFile(where), changedFile(where), noImage(where),
          refusalText(answerWith(403), where)}) {
      EXPECT_EQ(text.find("geheim"), std::string::npos) << text;
      EXPECT_TRUE(text.ends_with('.')) << text;
    }
  }
  EXPECT_NE(tooLargeWithoutParts(user).find("larger than 32 MB"), std::string::npos);
}

}  // namespace
}  // namespace vlclientui::client::ranges
