// The characteristics of a .dta file (formats 113 to 119), which the
// .dta library neither reads nor writes beyond the data's notes: read from
// the file's characteristics section, and added to a file that write_dta
// wrote. rbinomdev keeps its receipt there, as characteristics of the
// variable it drew (rbinomdev_call, rbinomdev_seed, ...).
#ifndef BNLDEV_RUNNER_DTA_RECEIPT_H
#define BNLDEV_RUNNER_DTA_RECEIPT_H

#include <optional>
#include <string>
#include <vector>

namespace runner {

struct DtaCharacteristic {
  std::string owner;  // a variable's name, or _dta for the data's own
  std::string name;
  std::string value;
};

// Every characteristic of a .dta file, in the file's order. Throws
// InputError naming the file where its header, map or characteristics are
// damaged; a file of a format before 113 has none that this reads.
std::vector<DtaCharacteristic> read_characteristics(const std::string& file);

// The value of one characteristic, if the list has it.
std::optional<std::string> characteristic(const std::vector<DtaCharacteristic>& all,
                                          const std::string& owner, const std::string& name);

// The bytes of a .dta file of format 118 (as write_dta writes it) with
// `added` appended to its characteristics, the map's later offsets moved
// by as many bytes. Throws InputError naming `file` if the bytes are not
// such a file.
std::string with_characteristics(std::string dta, const std::vector<DtaCharacteristic>& added,
                                 const std::string& file);

}  // namespace runner

#endif
