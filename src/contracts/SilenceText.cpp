#include "contracts/SilenceText.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "contracts/AddressUser.h"
#include "contracts/SecretNames.h"
#include "contracts/Utf8.h"

namespace vlclientui {

namespace {

constexpr std::string_view cutMark = "...";

void removeAll(std::string& text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
}

/// What stands before the argument list; brackets of template arguments may hold other lists.
std::string_view withoutArguments(std::string_view function) {
  int depth = 0;
  for (std::size_t at = 0; at < function.size(); ++at) {
    if (function[at] == '<') ++depth;
    if (function[at] == '>') --depth;
    if (function[at] == '(' && depth == 0) return function.substr(0, at);
  }
  return function;
}

bool startsNamespace(std::string_view name) {
  return name.find("::") != std::string_view::npos &&
         std::islower(static_cast<unsigned char>(name.front())) != 0;
}

bool isControl(char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F; }

/// Takes name and password out of "scheme://name:password@host".
std::string withoutSecrets(std::string_view text) {
  std::string kept(text);
  for (auto at = kept.find("://"); at != std::string::npos; at = kept.find("://", at + 3)) {
    const auto end = std::min(kept.find_first_of(" \t\r\n\"'<>", at + 3), kept.size());
    const auto user = endOfAddressUser(std::string_view(kept).substr(at + 3, end - at - 3));
    if (user > 0) kept.replace(at + 3, user - 1, "***");
  }
  return kept;
}

bool holdsKey(std::string_view parameter) {
  std::string name(parameter);
  std::erase_if(name, [](char letter) { return letter == '-' || letter == '_' || letter == '.'; });
  std::ranges::transform(name, name.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto isInName = [&](std::string_view word) { return name.find(word) != std::string::npos; };
  constexpr std::array<std::string_view, 4> more{"key", "sig", "pwd", "auth"};
  return std::ranges::find(secretNames, name) != secretNames.end() ||
         std::ranges::any_of(secretWords, isInName) || std::ranges::any_of(more, isInName);
}

/// Takes the values of keys out of "scheme://host/path?token=value". Whoever makes addresses should have done
/// so before.
std::string withoutKeys(std::string text) {
  constexpr const char* starts = "?&;";
  if (text.find("://") == std::string::npos) return text;
  for (auto at = text.find_first_of(starts); at != std::string::npos;
       at = text.find_first_of(starts, at + 1)) {
    const auto equals = text.find_first_of("=?&; ", at + 1);
    if (equals == std::string::npos) break;
    if (text[equals] != '=' || !holdsKey(std::string_view(text).substr(at + 1, equals - at - 1))) continue;
    const auto end = std::min(text.find_first_of("&;# \t\r\n\"'<>", equals), text.size());
    text.replace(equals + 1, end - equals - 1, "***");
  }
  return text;
}

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U; }

/// A long name stands at the front as a rule, and what is wrong with it at the end.
std::string withoutItsMiddle(const std::string& line) {
  constexpr std::size_t kept = silentReasonLimit - cutMark.size();
  std::size_t head = kept / 2;
  while (!startsCharacter(line[head])) --head;
  std::size_t tail = line.size() - (kept - kept / 2);
  while (!startsCharacter(line[tail])) ++tail;
  return line.substr(0, head).append(cutMark).append(line, tail);
}

}  // namespace

std::string routineOfFunction(std::string_view function) {
  std::string plain(function);
  for (const char* unnamed : {"(anonymous namespace)::", "{anonymous}::", "<unnamed>::"})
    removeAll(plain, unnamed);
  std::string_view name = withoutArguments(plain);
  name = name.substr(name.rfind(' ') + 1);
  while (startsNamespace(name)) name.remove_prefix(name.find("::") + 2);
  return std::string(name);
}

std::string silentReason(std::string_view text) {
  const std::string safe = withoutKeys(withoutSecrets(text));
  std::string line;
  for (std::size_t at = 0; at < safe.size();) {
    const std::string_view rest = std::string_view(safe).substr(at);
    const std::size_t length = firstUtf8Character(rest).length;
    const std::string_view character = length == 0 ? "?" : rest.substr(0, length);
    line += isControl(character.front()) ? " " : character;
    at += std::max<std::size_t>(length, 1);
  }
  return line.size() <= silentReasonLimit ? line : withoutItsMiddle(line);
}

}  // namespace vlclientui
