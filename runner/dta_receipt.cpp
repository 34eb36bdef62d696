/*
 * Reads the characteristics out of a .dta file, looks one up in the resulting list, and appends
 * new ones to file bytes held in memory. read_characteristics passes the first 1024 bytes to
 * read_layout, whose map tells where the section lies; an empty result sends formats 113 to 115 to
 * a separate walk over their binary expansion fields. with_characteristics parses the same header,
 * puts its entries ahead of the closing tag and then corrects the map. Numbers go through two
 * byte-order helpers that check no bounds, so a caller must check first.
 */
#include "dta_receipt.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "errors.h"
#include "shown_text.h"

namespace runner {

namespace {

// The layout of a file of format 117 to 119 as far as the characteristics:
// a header of tagged fields, then a map of 14 eight-byte offsets, of which
// the ninth is the characteristics' and the tenth the data's.
struct Layout {
  int release = 0;
  bool big_endian = false;
  std::size_t map_at = 0;  // the first offset of the map
  // Positions counted from the file's first byte; index 8 is where the characteristics start and
  // index 9 where the data do.
  std::uint64_t offsets[14] = {};
  std::size_t name_width = 0;  // of a variable's or a characteristic's name
};

std::uint64_t unsigned_at(const std::string& bytes, std::size_t at, std::size_t size,
                          bool big_endian) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Takes the most significant byte first in either order: the bytes 01 02 give 258 big-endian
    // and 513 little-endian.
    const auto byte = static_cast<unsigned char>(bytes[at + (big_endian ? i : size - 1 - i)]);
    value = value << 8 | byte;
  }
  return value;
}

void put_unsigned(std::string& bytes, std::size_t at, std::size_t size, bool big_endian,
                  std::uint64_t value) {
  for (std::size_t i = 0; i < size; ++i) {
    bytes[at + (big_endian ? size - 1 - i : i)] = static_cast<char>(value >> (8 * i) & 0xFF);
  }
}

// Reads the header and the map from the file's first bytes; nothing when
// the file is of an older format, whose characteristics this does not read.
std::optional<Layout> read_layout(const std::string& head, const std::string& file) {
  const auto damaged = [&](const std::string& where) -> InputError {
    return InputError(shown_name(file) + ": damaged .dta header (" + where + ")");
  };
  std::size_t at = 0;
  // Checks for a tag at the cursor and steps past it, so the calls below must follow the header's
  // order exactly.
  const auto expect = [&](const char* tag) {
    const std::size_t size = std::strlen(tag);
    if (head.compare(at, size, tag) != 0) {
      throw damaged(tag);
    }
    at += size;
  };
  // Guards the fixed-size fields, because indexing and unsigned_at do not check the end of the
  // head themselves.
  const auto need = [&](std::size_t size) {
    if (at + size > head.size()) {
      throw damaged("it ends early");
    }
  };
  if (head.compare(0, 11, "<stata_dta>") != 0) {
    return std::nullopt;
  }
  Layout layout;
  expect("<stata_dta><header><release>");
  need(3);
  const std::string release = head.substr(at, 3);
  if (release != "117" && release != "118" && release != "119") {
    throw damaged("release " + shown_text(release));
  }
  layout.release = std::stoi(release);
  at += 3;
  expect("</release><byteorder>");
  need(3);
  const std::string order = head.substr(at, 3);
  if (order != "MSF" && order != "LSF") {
    throw damaged("byte order");
  }
  layout.big_endian = order == "MSF";
  at += 3;
  expect("</byteorder><K>");
  // The counts of variables and observations are stepped over unread; only their widths matter
  // here, and they differ by release.
  at += layout.release == 119 ? 4 : 2;
  expect("</K><N>");
  at += layout.release == 117 ? 4 : 8;
  expect("</N><label>");
  const std::size_t label_size = layout.release == 117 ? 1 : 2;
  need(label_size);
  // Skips the length prefix and the label it counts: in format 118 a label of 5 bytes moves the
  // cursor by 7.
  at += label_size + unsigned_at(head, at, label_size, layout.big_endian);
  expect("</label><timestamp>");
  need(1);
  at += 1 + static_cast<unsigned char>(head[at]);
  expect("</timestamp></header><map>");
  need(14 * 8);
  // Kept so that with_characteristics can overwrite single offsets in place.
  layout.map_at = at;
  for (std::uint64_t& offset : layout.offsets) {
    offset = unsigned_at(head, at, 8, layout.big_endian);
    at += 8;
  }
  expect("</map>");
  layout.name_width = layout.release == 117 ? 33 : 129;
  return layout;
}

// A name field: its bytes up to the first NUL, within the field.
std::string field_text(const std::string& bytes, std::size_t at, std::size_t width) {
  const std::size_t end = bytes.find('\0', at);
  // The NUL search may run past the field into the next one, so its result is capped at the
  // field's width; a field without a NUL is taken whole.
  return bytes.substr(at, (end == std::string::npos || end > at + width ? at + width : end) - at);
}

constexpr char open_tag[] = "<characteristics>";
constexpr char close_tag[] = "</characteristics>";

// Formats 113 to 115: a binary header, the variables' tables, then the
// expansion fields, of which those of type 1 are the characteristics.
std::vector<DtaCharacteristic> read_old_characteristics(std::ifstream& in, std::uint64_t size,
                                                        const std::string& file) {
  const auto damaged = [&](const std::string& where) {
    return InputError(shown_name(file) + ": damaged .dta file (" + where + ")");
  };
  std::string head(109, '\0');
  in.seekg(0);
  if (size < head.size() || !in.read(&head[0], static_cast<std::streamsize>(head.size()))) {
    throw damaged("its header ends early");
  }
  const int release = static_cast<unsigned char>(head[0]);
  const bool big_endian = head[1] == 1;
  const std::uint64_t variables = unsigned_at(head, 4, 2, big_endian);
  // Each variable takes 160 bytes of tables in format 113, besides the sort list's 2 bytes per
  // variable and 2 more. With two variables the expansion fields start at 109 + 320 + 6 = 435.
  const std::uint64_t format_width = release == 113 ? 12 : 49;
  // The types, names, sort list, formats, value label names and labels.
  std::uint64_t at = 109 + variables * (1 + 33 + format_width + 33 + 81) + 2 * (variables + 1);
  std::vector<DtaCharacteristic> all;
  // Each field is a type byte, a 4-byte length and its contents, and type 0 with length 0 closes
  // the list. The cursor grows by at least 5 each round and may not pass the file's size, so the
  // loop ends even on damaged input.
  while (true) {
    std::string field(5, '\0');
    in.seekg(static_cast<std::streamoff>(at));
    if (at + 5 > size || !in.read(&field[0], 5)) {
      throw damaged("its expansion fields end early");
    }
    const int type = static_cast<unsigned char>(field[0]);
    const std::uint64_t length = unsigned_at(field, 1, 4, big_endian);
    at += 5;
    if (type == 0 && length == 0) {
      return all;
    }
    // The cursor is within the file here, so the subtraction cannot wrap, and the check comes
    // before a buffer of that length is allocated.
    if (length > size - at) {
      throw damaged("an expansion field runs beyond the file");
    }
    // Two names of 33 bytes make 66, so a field of exactly 66 has an empty value; shorter ones and
    // other types are skipped, not rejected.
    if (type == 1 && length >= 66) {
      std::string body(static_cast<std::size_t>(length), '\0');
      in.read(&body[0], static_cast<std::streamsize>(length));
      all.push_back({field_text(body, 0, 33), field_text(body, 33, 33),
                     field_text(body, 66, body.size() - 66)});
    }
    at += length;
  }
}

}  // namespace

std::vector<DtaCharacteristic> read_characteristics(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw InputError(shown_name(file) + ": cannot open");
  }
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  // The header and the map fit in the first bytes: the label holds at most
  // 320 bytes and the timestamp 255.
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, 1024)), '\0');
  in.read(&head[0], static_cast<std::streamsize>(head.size()));
  const auto layout = read_layout(head, file);
  if (!layout) {
    // The older formats begin with the format number as a single byte. An empty file or another
    // number yields an empty list.
    const int release = head.empty() ? 0 : static_cast<unsigned char>(head[0]);
    if (release >= 113 && release <= 115) {
      in.clear();
      return read_old_characteristics(in, size, file);
    }
    return {};
  }
  const std::uint64_t start = layout->offsets[8];
  const std::uint64_t end = layout->offsets[9];
  // Must precede the allocation below: it keeps end - start from wrapping and the buffer no larger
  // than the file. An empty section is 35 bytes, its two tags alone.
  if (start > end || end > size) {
    throw InputError(shown_name(file) + ": damaged .dta map (characteristics at " +
                     std::to_string(start) + " to " + std::to_string(end) + " of " +
                     std::to_string(size) + " bytes)");
  }
  std::string section(static_cast<std::size_t>(end - start), '\0');
  in.seekg(static_cast<std::streamoff>(start));
  in.read(&section[0], static_cast<std::streamsize>(section.size()));
  if (!in) {
    throw InputError(shown_name(file) + ": cannot read its characteristics");
  }
  // Positions within the section are reported as positions in the file, by adding the section's
  // start.
  const auto damaged = [&](std::size_t at) {
    return InputError(shown_name(file) + ": damaged .dta characteristics at byte " +
                      std::to_string(start + at));
  };
  std::vector<DtaCharacteristic> all;
  if (section.compare(0, std::strlen(open_tag), open_tag) != 0) {
    throw damaged(0);
  }
  std::size_t at = std::strlen(open_tag);
  const std::size_t names = 2 * layout->name_width;
  // The cursor moves only over bytes already matched or bounds-checked, so it never passes the
  // section's end, where compare would throw std::out_of_range.
  while (section.compare(at, 4, "<ch>") == 0) {
    at += 4;
    if (at + 4 > section.size()) {
      throw damaged(at);
    }
    const std::uint64_t length = unsigned_at(section, at, 4, layout->big_endian);
    at += 4;
    // The length counts both names and the value. The lower bound keeps the value's width, length
    // - names, from wrapping.
    if (length < names || length > section.size() - at) {
      throw damaged(at);
    }
    DtaCharacteristic c;
    c.owner = field_text(section, at, layout->name_width);
    c.name = field_text(section, at + layout->name_width, layout->name_width);
    c.value = field_text(section, at + names, static_cast<std::size_t>(length) - names);
    all.push_back(std::move(c));
    at += static_cast<std::size_t>(length);
    if (section.compare(at, 5, "</ch>") != 0) {
      throw damaged(at);
    }
    at += 5;
  }
  // The loop stops at the first bytes that do not open an entry, and only the closing tag is
  // accepted there.
  if (section.compare(at, std::strlen(close_tag), close_tag) != 0) {
    throw damaged(at);
  }
  return all;
}

std::optional<std::string> characteristic(const std::vector<DtaCharacteristic>& all,
                                          const std::string& owner, const std::string& name) {
  // Stays empty when nothing matches, which a caller can tell apart from a characteristic whose
  // value is empty.
  std::optional<std::string> found;
  for (const DtaCharacteristic& c : all) {
    if (c.owner == owner && c.name == name) {
      found = c.value;  // the last, as the host keeps one per name
    }
  }
  return found;
}

std::string with_characteristics(std::string dta, const std::vector<DtaCharacteristic>& added,
                                 const std::string& file) {
  if (added.empty()) {
    return dta;
  }
  const auto layout = read_layout(dta.substr(0, std::min<std::size_t>(dta.size(), 1024)), file);
  const std::size_t close_size = std::strlen(close_tag);
  // The closing tag must end exactly where the data start, as the insertion point is computed from
  // that offset. The bounds are tested before the subtraction and the compare that rely on them.
  if (!layout || layout->release != 118 || layout->offsets[9] > dta.size() ||
      layout->offsets[9] < close_size ||
      dta.compare(static_cast<std::size_t>(layout->offsets[9]) - close_size, close_size,
                  close_tag) != 0) {
    throw InputError(shown_name(file) + ": the written .dta file is not of the expected layout");
  }
  std::string entries;
  for (const DtaCharacteristic& c : added) {
    const std::size_t width = layout->name_width;
    std::string body(2 * width, '\0');
    // Overwrites as many zero bytes as it copies, so the body keeps its size, and stops one short
    // of the width so that a NUL always ends the name.
    body.replace(0, std::min(c.owner.size(), width - 1), c.owner, 0, width - 1);
    body.replace(width, std::min(c.name.size(), width - 1), c.name, 0, width - 1);
    body += c.value;
    body += '\0';
    std::string length(4, '\0');
    // Counts the body alone, without the tags or the length itself: the value abc gives 258 + 3 +
    // 1 = 262.
    put_unsigned(length, 0, 4, layout->big_endian, body.size());
    entries += "<ch>" + length + body + "</ch>";
  }
  // New entries follow the existing ones, so characteristic, which takes the last match, finds an
  // added value over an older one of the same name.
  dta.insert(static_cast<std::size_t>(layout->offsets[9]) - close_size, entries);
  // Every section from the data on moves by the bytes inserted.
  for (std::size_t i = 9; i < 14; ++i) {
    // The map lies ahead of the insertion, so its own position still holds. One entry with the
    // value abc adds 4 + 4 + 262 + 5 = 275 bytes, moving data at 5000 to 5275.
    put_unsigned(dta, layout->map_at + 8 * i, 8, layout->big_endian,
                 layout->offsets[i] + entries.size());
  }
  return dta;
}

}  // namespace runner
