// The Mach-O loader on the macOS plug-in as built, and on damaged copies of
// it: a file a user names with bnlrun --plugin may be anything, so every
// damaged copy must either load or be refused with a LoadError, never crash
// the process or read outside the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "emulated_host.h"
#include "macho_image.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t u32(const Bytes& data, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, data.data() + at, sizeof value);
  return value;
}

void put_u32(Bytes& data, std::size_t at, std::uint32_t value) {
  std::memcpy(data.data() + at, &value, sizeof value);
}

void put_be32(Bytes& data, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

struct Command {
  std::size_t offset;
  std::uint32_t cmd;
};

std::vector<Command> commands(const Bytes& data) {
  std::vector<Command> out;
  std::size_t at = 32;
  for (std::uint32_t i = 0; i < u32(data, 16); ++i) {
    out.push_back({at, u32(data, at)});
    at += u32(data, at + 4);
  }
  return out;
}

class MachoLoader : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_scratch_directory("macho-loader-");
    plugin_ = read_bytes(BNLDEV_PLUGIN_FILE);
    ASSERT_GT(plugin_.size(), 4096U);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const Bytes& data) {
    const fs::path path = dir_ / "copy.plugin";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    return path.string();
  }

  // Loads a damaged copy: refused with a LoadError, or loaded with its
  // names still found inside the mapping or not at all.
  void load_or_refuse(const Bytes& data) {
    try {
      macho::Image image(write(data));
      (void)image.symbol("pginit");
      (void)image.symbol("stata_call");
    } catch (const macho::LoadError&) {
    }
  }

  std::string refusal(const Bytes& data) {
    try {
      macho::Image image(write(data));
    } catch (const macho::LoadError& e) {
      return e.what();
    }
    return "loaded";
  }

  fs::path dir_;
  Bytes plugin_;
};

TEST_F(MachoLoader, FindsExactlyTheExportedNames) {
  macho::Image image(BNLDEV_PLUGIN_FILE);
  for (const char* name : {"pginit", "stata_call", "bnldev", "_stata_"}) {
    EXPECT_NE(image.symbol(name), nullptr) << name;
  }
  // Prefixes, extensions and hidden routines of the exported names.
  for (const char* name : {"", "pg", "pginitx", "stata_cal", "_stata", "bnldev_", "_pginit"}) {
    EXPECT_EQ(image.symbol(name), nullptr) << name;
  }
  // pginit keeps the record it is given in _stata_ and announces interface
  // version 2.0, whose record it reads.
  using Init = std::int32_t (*)(void*);
  int record = 0;
  EXPECT_EQ(reinterpret_cast<Init>(image.symbol("pginit"))(&record), 2);
  EXPECT_EQ(*static_cast<void**>(image.symbol("_stata_")), &record);
}

TEST_F(MachoLoader, RefusesWhatItCannotLoadFaithfully) {
  Bytes other_architecture = plugin_;
  put_u32(other_architecture, 4, u32(plugin_, 4) == 0x01000007 ? 0x0100000c : 0x01000007);
  EXPECT_NE(refusal(other_architecture).find("another architecture"), std::string::npos);

  Bytes executable = plugin_;
  put_u32(executable, 12, 2);  // MH_EXECUTE
  EXPECT_NE(refusal(executable).find("not a Mach-O bundle"), std::string::npos);

  // Chained fixups in place of the UUID command.
  Bytes chained = plugin_;
  for (const Command& c : commands(plugin_)) {
    if (c.cmd == 0x1b) put_u32(chained, c.offset, 0x80000034);
  }
  EXPECT_NE(refusal(chained).find("chained fixups"), std::string::npos);

  // An import this loader does not provide (the name in the bind
  // information and the symbol table alike).
  Bytes unknown_import = plugin_;
  const std::string name("_strtod", 8);
  for (std::size_t at = 0; at + name.size() <= unknown_import.size(); ++at) {
    if (std::memcmp(unknown_import.data() + at, name.data(), name.size()) == 0) {
      unknown_import[at + 6] = 'x';
    }
  }
  EXPECT_NE(refusal(unknown_import).find("_strtox"), std::string::npos);

  // The segment that the fixups write to, made a __PAGEZERO-like segment
  // (no access, nothing from the file), which is not mapped: the fixups
  // must be refused, not written outside the mapping.
  Bytes unmapped = plugin_;
  for (const Command& c : commands(plugin_)) {
    if (c.cmd == 0x19 &&
        std::strncmp(reinterpret_cast<const char*>(&plugin_[c.offset + 8]), "__DATA", 16) == 0) {
      std::memset(&unmapped[c.offset + 48], 0, 8);  // filesize
      put_u32(unmapped, c.offset + 60, 0);          // initprot
    }
  }
  EXPECT_NE(refusal(unmapped).find("fixup outside a mapped segment"), std::string::npos);
}

TEST_F(MachoLoader, UniversalFileLoadsThisMachinesSlice) {
  const std::uint32_t cpu = u32(plugin_, 4);
  const std::uint32_t other = cpu == 0x01000007 ? 0x0100000c : 0x01000007;
  // Two slices: a dummy for the other architecture, then the plug-in.
  Bytes fat(2 * 4096, 0);
  put_be32(fat, 0, 0xcafebabe);
  put_be32(fat, 4, 2);
  put_be32(fat, 8, other);
  put_be32(fat, 16, 4096);
  put_be32(fat, 20, 64);
  put_be32(fat, 28, cpu);
  put_be32(fat, 36, 2 * 4096);
  put_be32(fat, 40, static_cast<std::uint32_t>(plugin_.size()));
  fat.insert(fat.end(), plugin_.begin(), plugin_.end());
  {
    macho::Image image(write(fat));
    EXPECT_NE(image.symbol("stata_call"), nullptr);
  }
  put_be32(fat, 28, other);
  EXPECT_NE(refusal(fat).find("without a slice for this machine"), std::string::npos);
  put_be32(fat, 28, cpu);
  put_be32(fat, 40, static_cast<std::uint32_t>(plugin_.size() + 1));
  EXPECT_NE(refusal(fat).find("past the end"), std::string::npos);
}

// The emulated host keeps its Mach-O images in one registry; threads that
// each load their own copy of the plug-in (as the goodness-of-fit tool does)
// must not disturb each other's.
TEST_F(MachoLoader, ThreadsLoadAndCloseTheirOwnPlugins) {
  std::vector<std::thread> threads;
  std::vector<int> found(8, 0);
  for (std::size_t t = 0; t < found.size(); ++t) {
    threads.emplace_back([&found, t] {
      for (int round = 0; round < 10; ++round) {
        emulated_host::Plugin plugin(BNLDEV_PLUGIN_FILE);
        found[t] += plugin.symbol("bnldev") != nullptr ? 1 : 0;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int count : found) EXPECT_EQ(count, 10);
}

TEST_F(MachoLoader, TruncatedFileIsRefused) {
  const std::size_t commands_end = 32 + u32(plugin_, 20);
  std::vector<std::size_t> lengths = {0, 3, 4, 31, 32, commands_end - 1, commands_end};
  for (std::size_t length = 4096; length < plugin_.size(); length += 4096)
    lengths.push_back(length);
  lengths.push_back(plugin_.size() - 1);
  for (std::size_t length : lengths) {
    const Bytes prefix(plugin_.begin(), plugin_.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_NE(refusal(prefix), "loaded") << length << " bytes";
  }
}

// Every byte of the header, the load commands and the rebase, bind and
// export information, set to 0x00 and to 0xff in turn.
TEST_F(MachoLoader, DamagedHeaderCommandsAndFixupsLoadOrAreRefused) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, 32 + u32(plugin_, 20)}};
  for (const Command& c : commands(plugin_)) {
    if ((c.cmd & 0x7fffffff) == 0x22) {  // LC_DYLD_INFO: five (offset, size) pairs
      for (int r = 0; r < 5; ++r) {
        const std::size_t offset = u32(plugin_, c.offset + 8 + 8 * r);
        ranges.emplace_back(offset, offset + u32(plugin_, c.offset + 12 + 8 * r));
      }
    }
  }
  ASSERT_GT(ranges.size(), 1U) << "no LC_DYLD_INFO";
  std::size_t bytes = 0;
  for (const auto& [begin, end] : ranges) {
    for (std::size_t at = begin; at < end; ++at, ++bytes) {
      for (unsigned char value : {0x00, 0xff}) {
        Bytes damaged = plugin_;
        damaged[at] = value;
        load_or_refuse(damaged);
      }
    }
  }
  EXPECT_GT(bytes, 1000U);
}

}  // namespace
