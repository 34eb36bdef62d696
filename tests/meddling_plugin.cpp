// A plug-in that meddles with the files of its run at the start of its
// call, then walks the observations in order, reading the first variable
// and storing 1 into the last. Its arguments say how:
//   rewrite FILE    rewrites FILE in place with a new version of the same
//                   size (every digit d becomes d + 1, 9 becomes 0), as an
//                   editor saving over a file does;
//   rename FROM TO  renames FROM to TO (a folder, say).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host_record.h"

extern "C" {

__attribute__((visibility("default"))) host_record* _stata_ = nullptr;

__attribute__((visibility("default"))) std::int32_t pginit(host_record* record) {
  _stata_ = record;
  return 2;  // the interface version of host_record.h
}

__attribute__((visibility("default"))) std::int32_t stata_call(std::int32_t argc, char* argv[]) {
  if (argc == 3 && std::strcmp(argv[0], "rename") == 0) {
    if (std::rename(argv[1], argv[2]) != 0) {
      return 602;
    }
  } else if (argc == 2 && std::strcmp(argv[0], "rewrite") == 0) {
    std::FILE* file = std::fopen(argv[1], "r+b");
    if (file == nullptr) {
      return 601;
    }
    std::vector<char> bytes;
    char block[4096];
    for (std::size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0;) {
      bytes.insert(bytes.end(), block, block + count);
    }
    for (char& c : bytes) {
      if (c >= '0' && c <= '9') {
        c = c == '9' ? '0' : static_cast<char>(c + 1);
      }
    }
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  } else {
    return 198;
  }
  for (std::int32_t obs = _stata_->first_observation(); obs <= _stata_->last_observation(); ++obs) {
    double value = 0.0;
    std::int32_t rc = _stata_->read_value(1, obs, &value);
    if (rc == 0) {
      rc = _stata_->store_value(_stata_->variable_count(), obs, 1.0);
    }
    if (rc != 0) {
      return rc;
    }
  }
  return 0;
}
}
