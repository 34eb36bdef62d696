// Text from a file or the command line as the runner's messages show it:
// never raw bytes that a terminal would act on.
#ifndef BNLDEV_RUNNER_SHOWN_TEXT_H
#define BNLDEV_RUNNER_SHOWN_TEXT_H

#include <cstddef>
#include <string>

namespace runner {

// A cell or a column name: control characters, NUL and bytes that are not
// UTF-8 escaped as \xNN, cut after 40 characters with "…".
std::string shown_text(const std::string& text);

// A file name: escaped as a cell is, never cut.
std::string shown_name(const std::string& name);

// The bytes of a valid UTF-8 sequence starting at text[i], or 0.
std::size_t utf8_length(const std::string& text, std::size_t i);

// Whether the whole text is valid UTF-8.
bool is_utf8(const std::string& text);

}  // namespace runner

#endif
