// Writes the constant tables of exp, log and tan (exp_tables.h,
// log_tables.h, tan_tables.h) into the directory given, derived with
// 600-bit MPFR. The maths_tables build target runs it on deviates/maths/.
//
//   make_tables DIRECTORY
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "table_maker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_tables DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  for (const table_maker::File& file : table_maker::derive()) {
    const std::string text = table_maker::render(file);
    const std::string path = directory + "/" + file.name;
    // A unique temporary file beside the table, renamed over it when complete.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor >= 0) fchmod(descriptor, 0644);
    std::FILE* out = descriptor < 0 ? nullptr : fdopen(descriptor, "wb");
    if (out == nullptr) {
      std::perror(temporary.c_str());
      if (descriptor >= 0) close(descriptor);
      return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
      std::perror(path.c_str());
      std::remove(temporary.c_str());
      return 1;
    }
  }
  return 0;
}
