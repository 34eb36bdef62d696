// The digest of the conformance run against the test vectors of FIPS 180-4,
// fed whole and in pieces that straddle the 64-byte blocks.
#include "sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hashes the text in consecutive updates of at most `piece` bytes. `piece` must be above zero, or
// the loop would never advance; an empty text makes no update call at all.
std::string digest(const std::string& text, std::size_t piece) {
  conformance::Sha256 hash;
  for (std::size_t i = 0; i < text.size(); i += piece) {
    // The last piece is what remains: 1,000,000 bytes in pieces of 63 end with a single byte.
    const std::size_t size = text.size() - i < piece ? text.size() - i : piece;
    hash.update(reinterpret_cast<const unsigned char*>(text.data() + i), size);
  }
  return hash.hex_digest();
}

TEST(Sha256, StandardTestVectors) {
  // The 56-byte text forces the padding into a second block, since 56 + 1 + 8 = 65 bytes.
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
       "lmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    // A size of 1000 spans 15 whole blocks plus 40 bytes, so later updates start mid-block.
    for (std::size_t piece :
         {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{1000}}) {
      EXPECT_EQ(digest(c.text, piece), c.expected)
          << c.text.size() << " bytes in pieces of " << piece;
    }
  }
}

}  // namespace
