#include "contracts/SilenceText.h"

#include <cctype>
#include <cstdint>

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

/// Bytes of the UTF-8 character at a position; 0 when there is none.
std::size_t characterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t offset) -> std::uint8_t {
    return at + offset < text.size() ? static_cast<std::uint8_t>(text[at + offset]) : 0;
  };
  const std::uint8_t first = byte(0);
  const std::size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
  if (first >= 0xF5 || (first >= 0x80 && first < 0xC2)) return 0;
  for (std::size_t offset = 1; offset < length; ++offset)
    if ((byte(offset) & 0xC0) != 0x80) return 0;
  const bool tooLong = (first == 0xE0 && byte(1) < 0xA0) || (first == 0xF0 && byte(1) < 0x90);
  const bool noCharacter = (first == 0xED && byte(1) > 0x9F) || (first == 0xF4 && byte(1) > 0x8F);
  return tooLong || noCharacter ? 0 : length;
}

bool isControl(char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F; }

/// Takes name and password out of "scheme://name:password@host".
std::string withoutSecrets(std::string_view text) {
  std::string kept(text);
  for (auto at = kept.find("://"); at != std::string::npos; at = kept.find("://", at + 3)) {
    const auto end = kept.find_first_of("/?# \t\r\n\"'", at + 3);
    const auto mark = kept.rfind('@', end);
    if (mark != std::string::npos && mark > at) kept.replace(at + 3, mark - at - 3, "***");
  }
  return kept;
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
  const std::string safe = withoutSecrets(text);
  std::string line;
  for (std::size_t at = 0; at < safe.size();) {
    const std::size_t length = characterLength(safe, at);
    const std::string_view character = length == 0 ? "?" : std::string_view(safe).substr(at, length);
    if (line.size() + character.size() > silentReasonLimit - cutMark.size()) return line.append(cutMark);
    line += isControl(character.front()) ? " " : character;
    at += character.size();
  }
  return line;
}

}  // namespace vlclientui
