/*
 * Loads a 64-bit Mach-O bundle or library into this process and looks up its exported symbols. The
 * Image constructor reads the file, picks the slice for this machine, parses the load commands
 * into a Loading and copies the segments into one fresh writable mapping. Rebases and binds then
 * patch pointers there, after which the pages get their final protections and the static
 * constructors run. That order matters: patching needs writable pages, and constructors need
 * patched pointers and executable code. Malformed or unsupported input raises LoadError during
 * loading, while Image::symbol answers with null.
 */
#include "macho_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

namespace macho {

namespace {

// --- the file format's constants (all little-endian but the universal
// header and its slice table, which are big-endian) ---
constexpr std::uint32_t mh_magic_64 = 0xfeedfacf;
constexpr std::uint32_t fat_magic = 0xcafebabe;
// Only the constant for the machine being built for is used, in host_cpu_type, so the other one
// would otherwise raise an unused warning.
[[maybe_unused]] constexpr std::uint32_t cpu_type_x86_64 = 0x01000007;
[[maybe_unused]] constexpr std::uint32_t cpu_type_arm64 = 0x0100000c;
constexpr std::uint32_t mh_dylib = 6;
constexpr std::uint32_t mh_bundle = 8;

// The top bit of a command number marks a command the loader must understand. parse_commands skips
// an unknown command without this bit and refuses one with it.
constexpr std::uint32_t lc_req_dyld = 0x80000000;
constexpr std::uint32_t lc_segment_64 = 0x19;
constexpr std::uint32_t lc_load_dylib = 0x0c;
constexpr std::uint32_t lc_load_weak_dylib = 0x18 | lc_req_dyld;
constexpr std::uint32_t lc_routines_64 = 0x1a;
constexpr std::uint32_t lc_dyld_info = 0x22;
constexpr std::uint32_t lc_dyld_info_only = 0x22 | lc_req_dyld;
constexpr std::uint32_t lc_dyld_exports_trie = 0x33 | lc_req_dyld;
constexpr std::uint32_t lc_dyld_chained_fixups = 0x34 | lc_req_dyld;
// Commands with the "required" bit that change nothing for this loader.
constexpr std::uint32_t lc_rpath = 0x1c | lc_req_dyld;
constexpr std::uint32_t lc_main = 0x28 | lc_req_dyld;

constexpr std::uint32_t section_type_mask = 0xff;
constexpr std::uint32_t s_mod_init_func_pointers = 0x09;
constexpr std::uint32_t s_init_func_offsets = 0x16;
constexpr std::uint32_t s_thread_local_variables = 0x13;

constexpr int vm_prot_read = 1;
constexpr int vm_prot_write = 2;
constexpr int vm_prot_execute = 4;

// A rebase or bind byte holds its opcode in the high four bits and a small operand in the low
// four: 0x72 is opcode 0x70 with immediate 2, which selects segment 2.
constexpr std::uint8_t opcode_mask = 0xf0;
constexpr std::uint8_t immediate_mask = 0x0f;
constexpr std::uint8_t rebase_type_pointer = 1;
constexpr std::uint8_t bind_type_pointer = 1;
constexpr std::uint8_t bind_symbol_flags_weak_import = 1;

constexpr std::uint64_t export_symbol_flags_kind_mask = 0x03;
constexpr std::uint64_t export_symbol_flags_kind_regular = 0x00;
constexpr std::uint64_t export_symbol_flags_kind_absolute = 0x02;
constexpr std::uint64_t export_symbol_flags_reexport = 0x08;
constexpr std::uint64_t export_symbol_flags_stub_and_resolver = 0x10;

constexpr char libsystem[] = "/usr/lib/libSystem.B.dylib";

// The image's address space is reserved, not filled; this bounds what a
// hostile file can ask for.
constexpr std::uint64_t largest_image = std::uint64_t{1} << 30;

// Zero stands for a machine this loader has no Mach-O type for. parse_commands tests for it
// separately, so that a file whose own type field is zero is refused as well.
std::uint32_t host_cpu_type() {
#if defined(__x86_64__)
  return cpu_type_x86_64;
#elif defined(__aarch64__)
  return cpu_type_arm64;
#else
  return 0;
#endif
}

// Assembles the value byte by byte, so the address needs no alignment and the result does not
// depend on the host's byte order.
template <typename T>
T read_le(const unsigned char* bytes) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    value = static_cast<T>(value | static_cast<T>(static_cast<T>(bytes[i]) << (8 * i)));
  }
  return value;
}

std::uint32_t read_be32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// A bounded view of bytes: every read past the end is a load error.
class Reader {
 public:
  // The bytes are borrowed and must outlive the Reader, as must the text of WHAT, which is kept as
  // a pointer for the error message. The methods keep pos_ at or below size_, so size_ - pos_
  // cannot wrap.
  Reader(const unsigned char* begin, std::size_t size, const char* what)
      : begin_(begin), size_(size), what_(what) {}

  bool at_end() const { return pos_ >= size_; }
  std::size_t pos() const { return pos_; }
  void seek(std::size_t pos) {
    // Seeking exactly to the end is allowed; at_end() is then true and the next read fails.
    if (pos > size_) fail();
    pos_ = pos;
  }
  std::uint8_t byte() {
    if (pos_ >= size_) fail();
    return begin_[pos_++];
  }
  // Seven bits per byte, lowest group first, with the high bit set on all but the last byte: e5 8e
  // 26 gives 0x65 + (0x0e << 7) + (0x26 << 14) = 624485.
  std::uint64_t uleb() {
    std::uint64_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
      const std::uint8_t b = byte();
      // The tenth byte lands at shift 63, where only its lowest bit still fits in 64 bits. Larger
      // values and longer encodings are refused rather than truncated.
      if (shift > 63 || (shift == 63 && (b & 0x7e) != 0)) fail();
      value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return value;
    }
  }
  std::int64_t sleb() {
    std::uint64_t value = 0;
    unsigned shift = 0;
    std::uint8_t b = 0;
    do {
      b = byte();
      if (shift > 63) fail();
      value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      shift += 7;
    } while ((b & 0x80) != 0);
    // Bit 0x40 of the last byte is the sign and is copied into the bits above those read: the
    // single byte 0x78 gives 0x78 with ones from bit 7 upwards, which is -8. After ten bytes the
    // shift is 70 and no bits are left to fill; shifting by that much would be undefined.
    if (shift < 64 && (b & 0x40) != 0) value |= ~std::uint64_t{0} << shift;
    return static_cast<std::int64_t>(value);
  }
  // The terminating zero must lie inside the view. It is consumed but not returned, so the next
  // read starts right after it.
  std::string cstring() {
    if (pos_ >= size_) fail();
    const void* nul = std::memchr(begin_ + pos_, 0, size_ - pos_);
    if (nul == nullptr) fail();
    const auto* end = static_cast<const unsigned char*>(nul);
    std::string text(reinterpret_cast<const char*>(begin_ + pos_), end - (begin_ + pos_));
    pos_ = static_cast<std::size_t>(end - begin_) + 1;
    return text;
  }

 private:
  [[noreturn]] void fail() const { throw LoadError(std::string("malformed ") + what_); }
  const unsigned char* begin_;
  std::size_t size_;
  const char* what_;
  std::size_t pos_ = 0;
};

// --- what the image may import from libSystem ---

[[noreturn]] void lazy_binding_requested() {
  // Every lazy pointer is bound at load time, so the stubs never reach the
  // helper that would bind them on first use.
  std::fprintf(stderr, "Mach-O loader: the image asked for a lazy binding\n");
  std::abort();
}

struct Provided {
  const char* name;
  std::uint64_t address;
};

// Gives the address as an integer, since a bind adds its addend to it and writes the sum into an
// eight-byte slot.
template <typename F>
std::uint64_t address_of(F* function) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(function));
}

// The C library functions the plug-in may call, by their Mach-O names, bound
// to this platform's implementations: the same C functions with the same
// arguments in both conventions.
const Provided* find_provided(const std::string& name) {
  static const Provided provided[] = {
      {"_strtod", address_of(&std::strtod)},
      {"_memcpy", address_of(&std::memcpy)},
      {"_memmove", address_of(&std::memmove)},
      {"_memset", address_of(&std::memset)},
      {"dyld_stub_binder", address_of(&lazy_binding_requested)},
  };
  for (const Provided& entry : provided) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

// Addresses are those the image was linked at, not where it now lies: a linked address A is found
// at base + (A - low) in the mapping. parse_commands checks the sizes and file offsets before a
// Segment is stored, and later steps rely on that.
struct Segment {
  std::string name;
  std::uint64_t vmaddr;
  std::uint64_t vmsize;
  std::uint64_t fileoff;
  std::uint64_t filesize;
  int initprot;
  bool mapped = false;  // false for an empty segment or a __PAGEZERO
};

// The segment field is an index into Loading::segments, and the type is already masked down to the
// low byte of the section's flags.
struct Section {
  std::uint64_t addr;
  std::uint64_t size;
  std::uint32_t type;
  std::size_t segment;
};

// A table in the file, with its offset counted from the start of the slice. The default of zero
// size stands for a table the image does not have.
struct Range {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// AT counts from the start of the command, as the file stores it. The text must end with a zero
// byte before the command does, so a name cannot run on into the next command.
std::string command_text(const unsigned char* command, std::uint32_t size, std::uint32_t at) {
  if (at >= size) throw LoadError("malformed library command");
  const char* text = reinterpret_cast<const char*>(command + at);
  const void* nul = std::memchr(text, 0, size - at);
  if (nul == nullptr) throw LoadError("malformed library command");
  return std::string(text, static_cast<const char*>(nul) - text);
}

std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError("cannot open " + path);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) throw LoadError("cannot read " + path);
  in.seekg(0, std::ios::beg);
  std::vector<unsigned char> data(static_cast<std::size_t>(size));
  // An empty file skips the read and gives an empty vector, which parse_commands later refuses as
  // too short for a header.
  if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) {
    throw LoadError("cannot read " + path);
  }
  return data;
}

// The slice of a universal file for this machine, or the whole file.
std::pair<std::size_t, std::size_t> thin_slice(const std::vector<unsigned char>& data) {
  // A file too short for the universal header is passed on whole, and parse_commands reports it.
  if (data.size() < 8 || read_be32(data.data()) != fat_magic) return {0, data.size()};
  const std::uint32_t count = read_be32(data.data() + 4);
  // Dividing the room left by the entry size avoids multiplying an unchecked count: a file of 48
  // bytes has room for (48 - 8) / 20 = 2 entries.
  if (count > (data.size() - 8) / 20) throw LoadError("malformed universal header");
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* arch = data.data() + 8 + 20 * i;
    // The first entry with the right CPU type wins; the subtype stored after it is not looked at.
    if (read_be32(arch) != host_cpu_type()) continue;
    const std::uint64_t offset = read_be32(arch + 8);
    const std::uint64_t size = read_be32(arch + 12);
    // Both numbers are 32-bit values held in 64 bits, so the sum cannot wrap before it is
    // compared.
    if (offset + size > data.size()) throw LoadError("universal slice past the end of the file");
    return {static_cast<std::size_t>(offset), static_cast<std::size_t>(size)};
  }
  throw LoadError("universal file without a slice for this machine");
}

// The image being loaded: its parsed commands and its mapping.
struct Loading {
  // Points into the file buffer held by the Image constructor, at the start of the chosen slice,
  // so it is valid only while that constructor runs. Offsets in the load commands count from here.
  const unsigned char* file = nullptr;
  std::size_t file_size = 0;
  std::vector<Segment> segments;
  std::vector<Section> sections;
  std::vector<std::string> libraries;  // by ordinal - 1
  Range rebase, bind, weak_bind, lazy_bind, exports;
  std::uint64_t low = 0;  // the lowest address of the image
  unsigned char* base = nullptr;
  std::size_t size = 0;

  // The mapped address of a pointer-sized slot at an offset in a segment.
  unsigned char* slot(std::uint64_t segment, std::uint64_t offset) const {
    if (segment >= segments.size()) throw LoadError("fixup in a segment that does not exist");
    const Segment& s = segments[segment];
    // The size is tested before 8 is subtracted from it, as a smaller segment would make the limit
    // wrap to a huge number. Eight bytes from the accepted offset therefore fit in the segment.
    // Offsets that wrapped around in the opcode streams are caught here too.
    if (!s.mapped || s.vmsize < 8 || offset > s.vmsize - 8) {
      throw LoadError("fixup outside a mapped segment");
    }
    return base + (s.vmaddr - low) + offset;
  }

  // Gives a pointer to a table in the file buffer, not in the mapping. An empty range at offset
  // zero passes, so an absent table needs no special case in the callers.
  const unsigned char* linkedit(const Range& range, const char* what) const {
    if (std::uint64_t{range.offset} + range.size > file_size) {
      throw LoadError(std::string(what) + " past the end of the file");
    }
    return file + range.offset;
  }

  // Ordinals count from 1 in the order of the library load commands. Zero and the negative special
  // ordinals (self, main program, flat and weak lookup) are refused along with those past the
  // list.
  std::uint64_t resolve(const std::string& name, std::int64_t ordinal, std::uint8_t flags) const {
    if (ordinal < 1 || static_cast<std::uint64_t>(ordinal) > libraries.size()) {
      throw LoadError("import of " + name + " from library ordinal " + std::to_string(ordinal) +
                      ", which this loader does not provide");
    }
    const std::string& library = libraries[static_cast<std::size_t>(ordinal - 1)];
    // Listed libraries are recorded but not opened, so another library is an error only once a
    // symbol is bound from it. This test comes before the weak flag, which therefore helps only
    // with names missing from libSystem.
    if (library != libsystem) {
      throw LoadError("import of " + name + " from " + library +
                      ", which this loader does not provide");
    }
    if (const Provided* entry = find_provided(name)) return entry->address;
    // A weak import may be absent: its address becomes zero, which the image can test for before
    // using it.
    if ((flags & bind_symbol_flags_weak_import) != 0) return 0;
    throw LoadError("import of " + name + " from libSystem, which this loader does not provide");
  }
};

void parse_commands(Loading& image) {
  const unsigned char* file = image.file;
  if (image.file_size < 32 || read_le<std::uint32_t>(file) != mh_magic_64) {
    throw LoadError("not a 64-bit Mach-O file");
  }
  const std::uint32_t cpu = read_le<std::uint32_t>(file + 4);
  if (host_cpu_type() == 0 || cpu != host_cpu_type()) {
    throw LoadError("a Mach-O file for another architecture");
  }
  const std::uint32_t type = read_le<std::uint32_t>(file + 12);
  if (type != mh_bundle && type != mh_dylib) throw LoadError("not a Mach-O bundle or library");
  const std::uint32_t count = read_le<std::uint32_t>(file + 16);
  const std::uint64_t commands_size = read_le<std::uint32_t>(file + 20);
  if (32 + commands_size > image.file_size)
    throw LoadError("load commands past the end of the file");

  std::uint64_t at = 32;
  // The commands fill the bytes from 32, the size of the header, up to END. AT is 64 bits wide, so
  // adding a 32-bit command size to it cannot wrap.
  const std::uint64_t end = 32 + commands_size;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + 8 > end) throw LoadError("malformed load commands");
    const unsigned char* command = file + at;
    const std::uint32_t cmd = read_le<std::uint32_t>(command);
    const std::uint32_t size = read_le<std::uint32_t>(command + 4);
    if (size < 8 || at + size > end) throw LoadError("malformed load commands");
    // The general check only guarantees the eight bytes of number and size. Each case asks for its
    // fixed part before reading fields from it.
    auto need = [&](std::uint32_t bytes) {
      if (size < bytes) throw LoadError("malformed load command");
    };
    switch (cmd) {
      case lc_segment_64: {
        need(72);
        Segment s;
        // The name field is 16 bytes and has no terminating zero when it is full, hence the
        // bounded length.
        s.name.assign(reinterpret_cast<const char*>(command + 8),
                      strnlen(reinterpret_cast<const char*>(command + 8), 16));
        s.vmaddr = read_le<std::uint64_t>(command + 24);
        s.vmsize = read_le<std::uint64_t>(command + 32);
        s.fileoff = read_le<std::uint64_t>(command + 40);
        s.filesize = read_le<std::uint64_t>(command + 48);
        s.initprot = static_cast<int>(read_le<std::uint32_t>(command + 60));
        const std::uint32_t sections = read_le<std::uint32_t>(command + 64);
        // The file offset is checked before it is subtracted, so the remaining room cannot wrap.
        // Capping both address and size at 1 GiB keeps their later sum far from overflow, and a
        // file part no larger than the memory part lets the copy in map_segments stay inside the
        // segment.
        if (s.filesize > s.vmsize || s.fileoff > image.file_size ||
            s.filesize > image.file_size - s.fileoff || s.vmaddr > largest_image ||
            s.vmsize > largest_image) {
          throw LoadError("segment " + s.name + " outside the file or too large");
        }
        if (sections > (size - 72) / 80) throw LoadError("malformed segment command");
        for (std::uint32_t k = 0; k < sections; ++k) {
          const unsigned char* section = command + 72 + 80 * k;
          // The segment is appended only after this loop, so the current length of the list is the
          // index it will get.
          Section c{read_le<std::uint64_t>(section + 32), read_le<std::uint64_t>(section + 40),
                    read_le<std::uint32_t>(section + 64) & section_type_mask,
                    image.segments.size()};
          // Compares distances instead of end addresses, which could overflow. For a segment at
          // 0x4000 of size 0x1000, a section at 0x4ff8 of size 0x10 is refused because 0xff8
          // exceeds 0xff0.
          if (c.addr < s.vmaddr || c.size > s.vmsize || c.addr - s.vmaddr > s.vmsize - c.size) {
            throw LoadError("section outside its segment " + s.name);
          }
          image.sections.push_back(c);
        }
        image.segments.push_back(s);
        break;
      }
      case lc_load_dylib:
      case lc_load_weak_dylib:
        need(24);
        // Weak libraries are listed as well, because they take up an ordinal; leaving one out
        // would shift the ordinals of the libraries after it.
        image.libraries.push_back(command_text(command, size, read_le<std::uint32_t>(command + 8)));
        break;
      case lc_dyld_info:
      case lc_dyld_info_only: {
        need(48);
        Range* ranges[] = {&image.rebase, &image.bind, &image.weak_bind, &image.lazy_bind,
                           &image.exports};
        // Five pairs of offset and size follow the first eight bytes, the last pair at 40 and 44,
        // which is why 48 bytes are needed. The array must keep the file's order.
        for (int r = 0; r < 5; ++r) {
          ranges[r]->offset = read_le<std::uint32_t>(command + 8 + 8 * r);
          ranges[r]->size = read_le<std::uint32_t>(command + 12 + 8 * r);
        }
        break;
      }
      case lc_dyld_exports_trie:
        need(16);
        // Fills the same range as the export part of the dyld info command; if an image has both,
        // the later command counts.
        image.exports = {read_le<std::uint32_t>(command + 8), read_le<std::uint32_t>(command + 12)};
        break;
      case lc_dyld_chained_fixups:
        throw LoadError("chained fixups, which this loader does not apply");
      case lc_routines_64:
        throw LoadError("an initialisation routine command, which this loader does not run");
      case lc_rpath:
      case lc_main:
        break;
      default:
        // The number is reported without the required bit: 0x8000001f appears as 31.
        if ((cmd & lc_req_dyld) != 0) {
          throw LoadError("load command " + std::to_string(cmd & ~lc_req_dyld) +
                          ", which this loader does not know");
        }
        break;  // Symbol tables, UUID, versions, signature: not needed to run.
    }
    at += size;
  }
}

void map_segments(Loading& image) {
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // One span from the lowest to the highest segment is mapped as a whole, so the distances between
  // segments stay as linked. Code that reaches data relative to its own address depends on this.
  std::uint64_t low = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t high = 0;
  for (const Segment& s : image.segments) {
    if (s.vmsize == 0 || (s.initprot == 0 && s.filesize == 0)) continue;  // __PAGEZERO
    low = std::min(low, s.vmaddr);
    high = std::max(high, s.vmaddr + s.vmsize);
  }
  if (high == 0) throw LoadError("no segment to map");
  // Protections apply to whole pages, so an image linked for smaller pages than this machine has
  // cannot be mapped segment by segment.
  if (low % page != 0) throw LoadError("segments not aligned to this machine's pages");
  image.low = low;
  // Rounds the span up to whole pages: with 0x4000-byte pages, a span of 0x8001 becomes 0xc000.
  image.size = static_cast<std::size_t>((high - low + page - 1) / page * page);
  if (image.size > largest_image) throw LoadError("image too large");
  void* mapping =
      mmap(nullptr, image.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw LoadError("cannot map the image");
  image.base = static_cast<unsigned char*>(mapping);
  for (Segment& s : image.segments) {
    // Must skip the same segments as the loop above: a segment left out of the span there has no
    // room in the mapping.
    if (s.vmsize == 0 || (s.initprot == 0 && s.filesize == 0)) continue;
    s.mapped = true;
    if ((s.vmaddr - low) % page != 0) throw LoadError("segment " + s.name + " not page-aligned");
    if (s.filesize > 0)
      std::memcpy(image.base + (s.vmaddr - low), image.file + s.fileoff, s.filesize);
  }
}

void apply_rebases(const Loading& image) {
  Reader in(image.linkedit(image.rebase, "rebase information"), image.rebase.size,
            "rebase information");
  // How far the image moved from its linked address. The subtraction may wrap, and adding the
  // slide wraps back to the right address.
  const std::uint64_t slide =
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(image.base)) - image.low;
  std::uint64_t segment = 0;
  std::uint64_t offset = 0;
  // Zero is not the pointer kind, so a stream has to set the type before its first rebase.
  std::uint8_t type = 0;
  auto rebase = [&](std::uint64_t times, std::uint64_t step) {
    if (type != rebase_type_pointer) throw LoadError("rebase of a kind other than a pointer");
    // A segment holds at most one pointer per eight bytes, 2048 in 0x4000 bytes, so a larger count
    // is refused before the loop starts. A segment index that does not exist gives a limit of
    // zero.
    const std::uint64_t limit =
        segment < image.segments.size() ? image.segments[segment].vmsize / 8 : 0;
    if (times > limit) throw LoadError("rebase outside its segment");
    for (std::uint64_t i = 0; i < times; ++i) {
      unsigned char* at = image.slot(segment, offset);
      // A pointer linked as 0x4010 in an image with low 0, mapped at 0x7f0000000000, becomes
      // 0x7f0000004010. Each slot must be rebased once, as a second pass would add the slide
      // again.
      const std::uint64_t value = read_le<std::uint64_t>(at) + slide;
      std::memcpy(at, &value, sizeof value);
      offset += step;
    }
  };
  while (!in.at_end()) {
    const std::uint8_t op = in.byte();
    const std::uint8_t immediate = op & immediate_mask;
    switch (op & opcode_mask) {
      case 0x00:
        return;  // REBASE_OPCODE_DONE
      case 0x10:
        type = immediate;
        break;  // SET_TYPE_IMM
      case 0x20:
        segment = immediate;
        offset = in.uleb();
        break;  // SET_SEGMENT_AND_OFFSET_ULEB
      case 0x30:
        // Offsets add modulo 2^64, so a stream can step backwards with a very large number. slot()
        // checks the offset where it is used.
        offset += in.uleb();
        break;  // ADD_ADDR_ULEB
      case 0x40:
        offset += immediate * 8ULL;
        break;  // ADD_ADDR_IMM_SCALED
      case 0x50:
        rebase(immediate, 8);
        break;  // DO_REBASE_IMM_TIMES
      case 0x60:
        rebase(in.uleb(), 8);
        break;  // DO_REBASE_ULEB_TIMES
      case 0x70:
        rebase(1, in.uleb() + 8);
        break;      // DO_REBASE_ADD_ADDR_ULEB
      case 0x80: {  // DO_REBASE_ULEB_TIMES_SKIPPING_ULEB
        // The count comes before the skip in the stream, and the order in which call arguments are
        // evaluated is not fixed, so it is read in its own statement.
        const std::uint64_t times = in.uleb();
        rebase(times, in.uleb() + 8);
        break;
      }
      default:
        throw LoadError("unknown rebase opcode");
    }
  }
}

// Binds and lazy binds share their opcodes; lazy entries end in DONE each,
// and all of them are bound now.
void apply_binds(const Loading& image, const Range& range, bool lazy) {
  if (range.size == 0) return;
  Reader in(image.linkedit(range, "bind information"), range.size, "bind information");
  std::uint64_t segment = 0;
  std::uint64_t offset = 0;
  std::int64_t ordinal = 0;
  std::int64_t addend = 0;
  // Unlike in apply_rebases, the pointer kind is preset, so a stream that never sets a type, as is
  // usual for lazy binds, still works.
  std::uint8_t type = bind_type_pointer;
  std::uint8_t flags = 0;
  std::string name;
  auto bind = [&](std::uint64_t times, std::uint64_t step) {
    if (type != bind_type_pointer) throw LoadError("bind of a kind other than a pointer");
    if (name.empty()) throw LoadError("bind without a symbol");
    const std::uint64_t limit =
        segment < image.segments.size() ? image.segments[segment].vmsize / 8 : 0;
    if (times > limit) throw LoadError("bind outside its segment");
    // Looked up once for the whole run, since its slots get the same symbol. An import that cannot
    // be provided is refused even if the count is zero.
    const std::uint64_t value =
        image.resolve(name, ordinal, flags) + static_cast<std::uint64_t>(addend);
    for (std::uint64_t i = 0; i < times; ++i) {
      std::memcpy(image.slot(segment, offset), &value, sizeof value);
      offset += step;
    }
  };
  while (!in.at_end()) {
    const std::uint8_t op = in.byte();
    const std::uint8_t immediate = op & immediate_mask;
    switch (op & opcode_mask) {
      case 0x00:  // BIND_OPCODE_DONE
        // In the lazy table DONE only separates entries, so reading goes on to the end of the
        // range. Symbol, ordinal and the other state carry over until an opcode changes them.
        if (!lazy) return;
        break;
      case 0x10:
        ordinal = immediate;
        break;  // SET_DYLIB_ORDINAL_IMM
      case 0x20:
        ordinal = static_cast<std::int64_t>(in.uleb());
        break;    // SET_DYLIB_ORDINAL_ULEB
      case 0x30:  // SET_DYLIB_SPECIAL_IMM: 0 self, -1 main program, -2 flat, -3 weak
        // Setting the high four bits sign-extends the immediate: 0x3e has immediate 0xe, which
        // becomes 0xfe, or -2. resolve() then refuses it.
        ordinal = immediate == 0 ? 0 : static_cast<std::int8_t>(0xf0 | immediate);
        break;
      case 0x40:
        flags = immediate;
        name = in.cstring();
        break;  // SET_SYMBOL_TRAILING_FLAGS_IMM
      case 0x50:
        type = immediate;
        break;  // SET_TYPE_IMM
      case 0x60:
        addend = in.sleb();
        break;  // SET_ADDEND_SLEB
      case 0x70:
        segment = immediate;
        offset = in.uleb();
        break;  // SET_SEGMENT_AND_OFFSET_ULEB
      case 0x80:
        offset += in.uleb();
        break;  // ADD_ADDR_ULEB
      case 0x90:
        bind(1, 8);
        break;  // DO_BIND
      case 0xa0:
        bind(1, in.uleb() + 8);
        break;  // DO_BIND_ADD_ADDR_ULEB
      case 0xb0:
        // The step covers the slot just bound plus the scaled gap: 0xb2 binds one slot and moves
        // on by 2 * 8 + 8 = 24 bytes.
        bind(1, immediate * 8ULL + 8);
        break;      // DO_BIND_ADD_ADDR_IMM_SCALED
      case 0xc0: {  // DO_BIND_ULEB_TIMES_SKIPPING_ULEB
        const std::uint64_t times = in.uleb();
        // With a count of 3 and a skip of 8 the step is 16, so the slots at offset, offset + 16
        // and offset + 32 are bound.
        bind(times, in.uleb() + 8);
        break;
      }
      default:
        throw LoadError("unknown or threaded bind opcode");
    }
  }
}

// Has to follow the fixups, since a write to a segment without write access would fault from here
// on.
void protect_segments(const Loading& image) {
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  for (const Segment& s : image.segments) {
    if (!s.mapped) continue;
    unsigned char* start = image.base + (s.vmaddr - image.low);
    const std::size_t length = static_cast<std::size_t>((s.vmsize + page - 1) / page * page);
    int protection = PROT_NONE;
    if ((s.initprot & vm_prot_read) != 0) protection |= PROT_READ;
    if ((s.initprot & vm_prot_write) != 0) protection |= PROT_WRITE;
    if ((s.initprot & vm_prot_execute) != 0) {
      protection |= PROT_EXEC;
      // The code was written as data. On machines with separate instruction and data caches, such
      // as arm64, stale instructions could run without this.
      __builtin___clear_cache(reinterpret_cast<char*>(start),
                              reinterpret_cast<char*>(start + length));
    }
    if (mprotect(start, length, protection) != 0)
      throw LoadError("cannot protect segment " + s.name);
  }
}

// Tells whether a mapped address lies in an executable segment. The start is compared first, so
// the difference cannot wrap.
bool in_code(const Loading& image, std::uint64_t address) {
  const std::uint64_t base =
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(image.base));
  for (const Segment& s : image.segments) {
    const std::uint64_t start = base + (s.vmaddr - image.low);
    if (s.mapped && (s.initprot & vm_prot_execute) != 0 && address >= start &&
        address - start < s.vmsize) {
      return true;
    }
  }
  return false;
}

// The C++ static constructors: pointers (rebased above) or offsets from the
// header. dyld passes them argc, argv and the environment, which they ignore.
void run_initialisers(const Loading& image, const unsigned char* header) {
  using Initialiser = void (*)();
  std::vector<std::uint64_t> entries;
  for (const Section& c : image.sections) {
    if (c.type == s_thread_local_variables) throw LoadError("thread-local variables");
    if (c.type != s_mod_init_func_pointers && c.type != s_init_func_offsets) continue;
    if (!image.segments[c.segment].mapped) throw LoadError("initialisers in an unmapped segment");
    const unsigned char* at = image.base + (c.addr - image.low);
    if (c.type == s_mod_init_func_pointers) {
      // The pointers are read from the mapping, not the file, so they already include the slide. A
      // tail shorter than one entry is ignored here and in the offset form below.
      for (std::uint64_t i = 0; i + 8 <= c.size; i += 8)
        entries.push_back(read_le<std::uint64_t>(at + i));
    } else if (c.type == s_init_func_offsets) {
      const std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(header));
      for (std::uint64_t i = 0; i + 4 <= c.size; i += 4)
        entries.push_back(h + read_le<std::uint32_t>(at + i));
    }
  }
  // All entries are checked before the first one runs, so a bad entry is reported without part of
  // the constructors having taken effect.
  for (std::uint64_t entry : entries) {
    if (!in_code(image, entry)) throw LoadError("initialiser outside the image's code");
  }
  for (std::uint64_t entry : entries) {
    reinterpret_cast<Initialiser>(static_cast<std::uintptr_t>(entry))();
  }
}

}  // namespace

// Looks at the first four bytes only, so a match does not mean that the file will load. The two
// magics are stored in opposite byte orders and need different readers.
bool has_macho_magic(const unsigned char* bytes, std::size_t size) {
  if (size < 4) return false;
  return read_le<std::uint32_t>(bytes) == mh_magic_64 || read_be32(bytes) == fat_magic;
}

bool is_macho_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char bytes[4] = {};
  // A file that cannot be opened or has fewer than four bytes makes the read fail and counts as
  // not Mach-O.
  return in.read(reinterpret_cast<char*>(bytes), 4) && has_macho_magic(bytes, 4);
}

Image::Image(const std::string& path) {
  const std::vector<unsigned char> data = read_file(path);
  const auto [offset, size] = thin_slice(data);
  Loading image;
  image.file = data.data() + offset;
  image.file_size = size;
  parse_commands(image);
  map_segments(image);
  // Stored before the try block so that the handler can release the mapping: a destructor does not
  // run for an object whose constructor throws.
  base_ = image.base;
  size_ = image.size;
  try {
    for (const Segment& s : image.segments) {
      // The Mach-O header sits at offset zero of the slice, so the segment holding file bytes from
      // there maps it. Exported addresses and initialiser offsets count from this point.
      if (s.fileoff == 0 && s.filesize > 0) header_ = image.base + (s.vmaddr - image.low);
    }
    if (header_ == nullptr) throw LoadError("no segment maps the header");
    apply_rebases(image);
    apply_binds(image, image.bind, false);
    apply_binds(image, image.lazy_bind, true);
    // Weak binds let another image's definition of a coalesced name win;
    // with no other image loaded, the image keeps its own.
    const unsigned char* trie = image.linkedit(image.exports, "export information");
    // Copied because the file buffer is freed when the constructor returns, while symbol() reads
    // the trie later.
    exports_.assign(trie, trie + image.exports.size);
    protect_segments(image);
    run_initialisers(image, header_);
  } catch (...) {
    munmap(base_, size_);
    throw;
  }
}

// Addresses obtained from symbol() are dead after this, and no termination code of the image is
// run first.
Image::~Image() { munmap(base_, size_); }

void* Image::symbol(const char* name) const {
  // C names carry a leading underscore in Mach-O, so callers pass the plain name.
  const std::string wanted = std::string("_") + name;
  Reader in(exports_.data(), exports_.size(), "export trie");
  // MATCHED counts the characters of WANTED spelled by the edges taken so far, and NODE is the
  // current node's offset in the trie. Names share prefixes: "_open" may be reached by an edge "_"
  // and then an edge "open", with MATCHED going from 0 to 1 to 5.
  std::size_t matched = 0;
  std::uint64_t node = 0;
  try {
    // Each step down the trie matches at least one more character.
    for (std::size_t steps = 0; steps <= wanted.size(); ++steps) {
      // The offset is clamped to the end of the trie, so one that points outside it, like an empty
      // trie, ends the search with null.
      in.seek(static_cast<std::size_t>(std::min<std::uint64_t>(node, exports_.size())));
      if (in.at_end()) return nullptr;
      const std::uint64_t terminal = in.uleb();
      // The children follow the node's own export data, whose length was just read. Clamping that
      // length keeps the sum from wrapping, and seek() refuses a result past the end.
      const std::size_t children =
          in.pos() + static_cast<std::size_t>(std::min<std::uint64_t>(terminal, exports_.size()));
      if (matched == wanted.size()) {
        // The name is only a prefix of longer exported names, with no symbol of its own.
        if (terminal == 0) return nullptr;
        const std::uint64_t flags = in.uleb();
        if ((flags & (export_symbol_flags_reexport | export_symbol_flags_stub_and_resolver)) != 0) {
          return nullptr;
        }
        const std::uint64_t address = in.uleb();
        const std::uint64_t kind = flags & export_symbol_flags_kind_mask;
        if (kind == export_symbol_flags_kind_absolute) {
          // An absolute symbol's value is already final and is not moved with the image.
          return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
        }
        // A regular symbol is stored as a distance from the header and must fall before the end of
        // the mapping. Other kinds, such as thread-local ones, give null.
        const std::uint64_t room = static_cast<std::uint64_t>((base_ + size_) - header_);
        if (kind != export_symbol_flags_kind_regular || address >= room) return nullptr;
        return header_ + address;
      }
      in.seek(children);
      const std::uint8_t count = in.byte();
      bool descended = false;
      for (std::uint8_t i = 0; i < count && !descended; ++i) {
        const std::string edge = in.cstring();
        const std::uint64_t child = in.uleb();
        // An edge longer than the rest of the name compares unequal, so MATCHED never passes the
        // name's length. Empty edges are skipped because following one would make no progress.
        if (!edge.empty() && wanted.compare(matched, edge.size(), edge) == 0) {
          matched += edge.size();
          node = child;
          descended = true;
        }
      }
      if (!descended) return nullptr;
    }
  } catch (const LoadError&) {
    // A malformed trie reads as a missing symbol, so callers have just the null result to handle.
    return nullptr;
  }
  return nullptr;
}

}  // namespace macho
