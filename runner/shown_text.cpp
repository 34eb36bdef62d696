/*
 * Turns arbitrary bytes into printable text and checks UTF-8. escaped() walks the text one
 * character at a time, asking utf8_length() about bytes from 0x80 up; a length of 0 makes it
 * escape that single byte and go on from the next.
 */
#include "shown_text.h"

#include <cstdint>
#include <cstdio>

namespace runner {

namespace {

std::string escaped(const std::string& text, std::size_t shown_characters) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    // Tested before a character is added, so a text of exactly the limit gets no ellipsis. An
    // escape counts as one character, though it prints four.
    if (characters == shown_characters) {
      return out + "\xE2\x80\xA6";  // …
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
    } else if (const std::size_t length = c >= 0x80 ? utf8_length(text, i) : 0) {
      // ASCII never gets here: utf8_length() returns 1 for control characters too, which would let
      // them through raw.
      out.append(text, i, length);
      i += length;
    } else {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
      ++i;
    }
  }
  return out;
}

}  // namespace

std::size_t utf8_length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead < 0x80) {
    return 1;
  }
  // C0 and C1 could only start overlong forms, and F5 upward only codes past 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (i + length > text.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0U) != 0x80U) {
      return 0;
    }
    // Each byte adds six bits: E2 80 A6 goes 0x2, 0x80, 0x2026.
    code = (code << 6) | (byte(i + k) & 0x3FU);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

bool is_utf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8_length(text, i);
    if (length == 0) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string shown_text(const std::string& text) { return escaped(text, 40); }

std::string shown_name(const std::string& name) { return escaped(name, std::string::npos); }

}  // namespace runner
