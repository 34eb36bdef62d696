// exp, log and tan, correctly rounded, from IEEE double +, -, *, / alone.
//
// Each function runs in two stages. The fast stage evaluates in double-double
// arithmetic (a value carried as an unevaluated sum hi + lo of two doubles)
// with a proven relative error below 2^-90, and then asks whether that error
// could move the result across a rounding boundary. It almost never can (the
// odds are about 2^-35 per call); when it can, the accurate stage evaluates
// again in triple-double arithmetic, error below 2^-140, which settles every
// argument the functions can meet: exhaustive searches for the hardest cases
// of these functions in double precision find none that needs more than about
// 2^-120.
//
// Error-free transformations used throughout (round to nearest, no
// contraction, no extended precision):
//   two_sum(a, b)       s + e == a + b exactly, s = fl(a + b).
//   fast_two_sum(a, b)  the same when the exponent of a is at least that of
//                       b, or a == 0.
//   two_prod(a, b)      p + e == a * b exactly, p = fl(a * b), by Veltkamp's
//                       split of each factor into two 26-bit halves (multiply
//                       by 2^27 + 1): the four partial products are exact,
//                       and so is Dekker's sum of them. Valid while the
//                       factors stay below 2^995 and the product above
//                       2^-969, which holds for every product formed here.
#include "exact_maths.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

#if defined(__FAST_MATH__)
#error "exact_maths.cpp needs strict IEEE arithmetic: do not build it with -ffast-math"
#endif
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "exact_maths.cpp needs double evaluated in double (on 32-bit x86: -msse2 -mfpmath=sse)"
#endif

namespace deviates::maths {
namespace {

// ---------------------------------------------------------------------------
// Constant tables, generated with 600-bit arithmetic. A row {h, m, l} is the
// value rounded to nearest as a triple-double: h = RN(v), m = RN(v - h),
// l = RN(v - h - m), so |v - (h + m + l)| <= 2^-159 |v|.
// Multi-word constants kName1, kName2, ... sum to the constant; all but the
// last word have few enough significant bits that their product with the
// integer multiplier of the reduction is exact.
// ---------------------------------------------------------------------------

constexpr double kExpT1[64][3] = {
    {0x1p+0, 0x0p+0, 0x0p+0},
    {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56, -0x1.9085b0a3d74d5p-110},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55, 0x1.05ff94f8d257ep-110},
    {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57, 0x1.15820d96b414fp-111},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54, -0x1.67c9bd6ebf74cp-108},
    {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59, -0x1.5aa76994e9ddbp-113},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54, 0x1.9d58b988f562dp-109},
    {0x1.1429aaea92dep+0, -0x1.32fbf9af1369ep-54, -0x1.2fe7bb4c76416p-108},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55, 0x1.4f2406aa13ffp-109},
    {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55, 0x1.ad36183926ae8p-111},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54, 0x1.ea62d0881b918p-110},
    {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55, -0x1.781dbc16f1ea4p-111},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54, -0x1.4d89f9af532ep-109},
    {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55, 0x1.277393a461b77p-110},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55, 0x1.de5448560469p-111},
    {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54, -0x1.ee9d8f8cb9307p-110},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55, 0x1.7b7b2f09cd0d9p-110},
    {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54, -0x1.406a2ea6cfc6bp-108},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54, 0x1.87e3e12516bfap-108},
    {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56, 0x1.9b0b1ff17c296p-111},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55, -0x1.808ba68fa8fb7p-109},
    {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58, -0x1.32b43eafc6518p-114},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80dp-59, -0x1.0ac312de3d922p-114},
    {0x1.486a2b5c13cdp+0, 0x1.3c1a3b69062fp-56, 0x1.e1eebae743acp-111},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56, 0x1.c06c7745c2b39p-113},
    {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54, -0x1.1aa1fd7b685cdp-112},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55, 0x1.fa733951f214cp-111},
    {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54, -0x1.ff86852a613ffp-111},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54, -0x1.744ee506fdafep-109},
    {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54, -0x1.95f9ab75fa7d6p-108},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54, 0x1.5d8e757cfb991p-111},
    {0x1.6623882552225p+0, -0x1.bb60987591c34p-54, 0x1.4a337f4dc0a3bp-108},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54, 0x1.57d3e3adec175p-108},
    {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57, 0x1.a59f88abbe778p-115},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55, -0x1.269796953a4c3p-109},
    {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54, -0x1.8f8e7fa19e5e8p-108},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55, -0x1.4217a932d10d4p-113},
    {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56, 0x1.70a1427f8fcdfp-112},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54, 0x1.0f6ad65cbbac1p-112},
    {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54, -0x1.f16f65181d921p-109},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54, -0x1.30644a7836333p-110},
    {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55, 0x1.3bf26d2b85163p-114},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57, 0x1.697e257ac0db2p-111},
    {0x1.97d829fde4e5p+0, -0x1.d185b7c1b85d1p-54, 0x1.7edb9d7144b6fp-108},
    {0x1.9c49182a3f09p+0, 0x1.c7c46b071f2bep-56, 0x1.6376b7943085cp-110},
    {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54, 0x1.354084551b4fbp-109},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54, -0x1.bfd7adfd63f48p-111},
    {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54, 0x1.8b16ae39e8cb9p-109},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54, 0x1.a7fbc3ae675eap-108},
    {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57, 0x1.2babc0edda4d9p-111},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56, 0x1.aa64481e1ab72p-111},
    {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55, 0x1.9a164050e1258p-109},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55, 0x1.99e51125928dap-110},
    {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54, -0x1.fc44c329d5cb2p-109},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56, 0x1.d8765566b032ep-110},
    {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54, -0x1.e7044039da0f6p-108},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55, -0x1.ab053b05531fcp-111},
    {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54, 0x1.7f6246f0ec615p-108},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54, 0x1.b7225a944efd6p-108},
    {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55, 0x1.1e92cb3c2d278p-109},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54, -0x1.fc0f242bbf3dep-109},
    {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6bp-54, 0x1.f6dd5d229ff69p-108},
    {0x1.f50765b6e454p+0, 0x1.9d3e12dd8a18bp-54, -0x1.4019bffc80ef3p-110},
    {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55, 0x1.dc060c36f7651p-112}
};
// Row i is 2^(i/4096) for i from 0 to 63, the fine half of a two-step table whose coarse half is
// kExpT1 with 2^(i/64). Two tables of 64 rows and one product stand in for a single table of 4096
// rows. The last row, about 1.01072, stays just below kExpT1[1], about 1.01089, so the 4096
// products run from 1 to just under 2 without a gap. Row 0 is exactly 1.
constexpr double kExpT2[64][3] = {
    {0x1p+0, 0x0p+0, 0x0p+0},
    {0x1.000b175effdc7p+0, 0x1.ae8e38c59c72ap-54, 0x1.39726694630e3p-108},
    {0x1.00162f3904052p+0, -0x1.7b5d0d58ea8f4p-58, 0x1.e5e06ddd31156p-112},
    {0x1.0021478e11ce6p+0, 0x1.4115cb6b16a8ep-54, 0x1.5a0768b51f609p-111},
    {0x1.002c605e2e8cfp+0, -0x1.d7c96f201bb2fp-55, 0x1.d008403605217p-111},
    {0x1.003779a95f959p+0, 0x1.84711d4c35e9fp-54, 0x1.89bc16f765708p-109},
    {0x1.0042936faa3d8p+0, -0x1.0484245243777p-55, -0x1.4535b7f8c1e2dp-109},
    {0x1.004dadb113dap+0, -0x1.4b237da2025f9p-54, -0x1.8ba92f6b25456p-108},
    {0x1.0058c86da1c0ap+0, -0x1.5e00e62d6b30dp-56, -0x1.30c72e81f4294p-113},
    {0x1.0063e3a559473p+0, 0x1.a1d6cedbb9481p-54, -0x1.34a5384e6f0b9p-110},
    {0x1.006eff583fc3dp+0, -0x1.4acf197a00142p-54, 0x1.f8d0580865d2ep-108},
    {0x1.007a1b865a8cap+0, -0x1.eaf2ea42391a5p-57, -0x1.002bcb3ae9a99p-111},
    {0x1.0085382faef83p+0, 0x1.da93f90835f75p-56, 0x1.c3c5aedee9851p-111},
    {0x1.00905554425d4p+0, -0x1.6a79084ab093cp-55, 0x1.7217851d1ec6ep-109},
    {0x1.009b72f41a12bp+0, 0x1.86364f8fbe8f8p-54, -0x1.80cbca335a7c3p-110},
    {0x1.00a6910f3b6fdp+0, -0x1.82e8e14e3110ep-55, -0x1.706bd4eb22595p-110},
    {0x1.00b1afa5abcbfp+0, -0x1.4f6b2a7609f71p-55, -0x1.b55dd523f3c08p-111},
    {0x1.00bcceb7707ecp+0, -0x1.e1a258ea8f71bp-56, 0x1.90a1e207cced1p-110},
    {0x1.00c7ee448ee02p+0, 0x1.4362ca5bc26f1p-56, 0x1.78d0472db37c5p-110},
    {0x1.00d30e4d0c483p+0, 0x1.095a56c919d02p-54, -0x1.bcd4db3cb52fep-109},
    {0x1.00de2ed0ee0f5p+0, -0x1.406ac4e81a645p-57, -0x1.cf1b131575ec2p-112},
    {0x1.00e94fd0398ep+0, 0x1.b5a6902767e09p-54, -0x1.6aaa1fa7ff913p-112},
    {0x1.00f4714af41d3p+0, -0x1.91b2060859321p-54, 0x1.68f236dff3218p-110},
    {0x1.00ff93412315cp+0, 0x1.427068ab22306p-55, -0x1.e8bb58067e60ap-109},
    {0x1.010ab5b2cbd11p+0, 0x1.c1d0660524e08p-54, 0x1.d4cd5e1d71fdfp-108},
    {0x1.0115d89ff3a8bp+0, -0x1.e7bdfb3204be8p-54, 0x1.e4ecf350ebe88p-108},
    {0x1.0120fc089ff63p+0, 0x1.843aa8b9cbbc6p-55, 0x1.6a2aa2c89c4f8p-109},
    {0x1.012c1fecd613bp+0, -0x1.34104ee7edae9p-56, 0x1.1ca368a20ed05p-110},
    {0x1.0137444c9b5b5p+0, -0x1.2b6aeb6176892p-56, 0x1.edb1095d925cfp-114},
    {0x1.01426927f5278p+0, 0x1.a8cd33b8a1bb3p-56, -0x1.488c78eded75fp-111},
    {0x1.014d8e7ee8d2fp+0, 0x1.2edc08e5da99ap-56, -0x1.7480f5ea1b3c9p-113},
    {0x1.0158b4517bb88p+0, 0x1.57ba2dc7e0c73p-55, -0x1.ae45989a04dd5p-111},
    {0x1.0163da9fb3335p+0, 0x1.b61299ab8cdb7p-54, 0x1.bf48007d80987p-109},
    {0x1.016f0169949edp+0, -0x1.90565902c5f44p-54, 0x1.1aa91a059292cp-109},
    {0x1.017a28af25567p+0, 0x1.70fc41c5c2d53p-55, 0x1.b6663292855f5p-110},
    {0x1.018550706ab62p+0, 0x1.4b9a6e145d76cp-54, 0x1.e7fbca6793d94p-108},
    {0x1.019078ad6a19fp+0, -0x1.008eff5142bf9p-56, -0x1.5b9f5c7de3b93p-110},
    {0x1.019ba16628de2p+0, -0x1.77669f033c7dep-54, 0x1.4638bf2f6acabp-110},
    {0x1.01a6ca9aac5f3p+0, -0x1.09bb78eeead0ap-54, -0x1.ab237b9a069c5p-109},
    {0x1.01b1f44af9f9ep+0, 0x1.371231477ece5p-54, 0x1.3ab358be97cefp-108},
    {0x1.01bd1e77170b4p+0, 0x1.5e7626621eb5bp-56, -0x1.4027b2294bb64p-110},
    {0x1.01c8491f08f08p+0, -0x1.bc72b100828a5p-54, 0x1.656394426c99p-111},
    {0x1.01d37442d507p+0, -0x1.ce39cbbab8bbep-57, 0x1.bf9785189bdd8p-111},
    {0x1.01de9fe280ac8p+0, 0x1.16996709da2e2p-55, 0x1.7c12f86114fe3p-109},
    {0x1.01e9cbfe113efp+0, -0x1.c11f5239bf535p-55, -0x1.653d5d24b5d28p-109},
    {0x1.01f4f8958c1c6p+0, 0x1.e1d4eb5edc6b3p-55, 0x1.04a0cdc1d86d7p-109},
    {0x1.020025a8f6a35p+0, -0x1.afb99946ee3fp-54, 0x1.c678c46149782p-109},
    {0x1.020b533856324p+0, -0x1.8f06d8a148a32p-54, 0x1.48524e1e9df7p-108},
    {0x1.02168143b0281p+0, -0x1.2bf310fc54eb6p-55, 0x1.9953ea727ff0bp-109},
    {0x1.0221afcb09e3ep+0, -0x1.c95a035eb4175p-54, -0x1.ccfbbec22d28ep-108},
    {0x1.022cdece68c4fp+0, -0x1.491793e46834dp-54, 0x1.9e2bb6e181de1p-108},
    {0x1.02380e4dd22adp+0, -0x1.3e8d0d9c49091p-56, 0x1.f17609ae29308p-110},
    {0x1.02433e494b755p+0, -0x1.314aa16278aa3p-54, -0x1.c7dc2c476bfb8p-110},
    {0x1.024e6ec0da046p+0, 0x1.48daf888e9651p-55, -0x1.fab994971d4a3p-109},
    {0x1.02599fb483385p+0, 0x1.56dc8046821f4p-55, 0x1.848b62cbdd0afp-109},
    {0x1.0264d1244c719p+0, 0x1.45b42356b9d47p-54, -0x1.bf603ba715d0cp-109},
    {0x1.027003103b10ep+0, -0x1.082ef51b61d7ep-56, 0x1.89434e751e1aap-110},
    {0x1.027b357854772p+0, 0x1.2106ed0920a34p-56, -0x1.03b54fd64e8acp-110},
    {0x1.0286685c9e059p+0, -0x1.fd4cf26ea5d0fp-54, 0x1.7785ea0acc486p-109},
    {0x1.02919bbd1d1d8p+0, -0x1.09f8775e78084p-54, -0x1.ce447fdb35ff9p-109},
    {0x1.029ccf99d720ap+0, 0x1.64cbba902ca27p-58, 0x1.5b884aab5642ap-112},
    {0x1.02a803f2d170dp+0, 0x1.4383ef231d207p-54, -0x1.cfb3e46d7c1cp-108},
    {0x1.02b338c811703p+0, 0x1.4a47a505b3a47p-54, -0x1.0d40cee4b81afp-112},
    {0x1.02be6e199c811p+0, 0x1.e47120223467fp-54, 0x1.6ae7d36d7c1f7p-109}
};
// kLn2N
constexpr double kLn2N1 = 0x1.62e42ffp-13;
// The words are rounded to nearest, so a later word may be negative. ln2/4096 begins
// 0x1.62e42fefa3p-13 and kLn2N1 rounds it up to 0x1.62e42ffp-13; this word takes the excess back.
// It has 28 significant bits or fewer, so its product with a k below 2^23 fits in 53 bits and is
// exact.
constexpr double kLn2N2 = -0x1.718432ap-47;
// Short like the two words before it, so k times this word is exact too. Lengthening any of the
// first four words would make its product round, and the remainder r would then be wrong by more
// than the error bounds of exp and exp_slow allow for.
constexpr double kLn2N3 = -0x1.b0e2634p-79;
// The last word that the fast stage of exp uses. What follows it is below 2^-148, and times a k
// below 2^23 that stays below 2^-125, far under the error the fast stage allows itself.
constexpr double kLn2N4 = 0x1.f97b57ap-115;
// A full 53-bit word, so its product with k does round; that is harmless because it comes last and
// the rounding lies some 53 bits below an already tiny term. Only exp_slow subtracts it.
constexpr double kLn2N5 = 0x1.e6864ce5316c6p-149;
// remainder -9.571e-62
constexpr double kNLn2 = 0x1.71547652b82fep+12;
// kLn2_
constexpr double kLn2_1 = 0x1.62e42fefa38p-1;
// ln2 itself, not ln2/4096, is split here, for the term E ln2 of the logarithm. This word has 42
// significant bits and |E| is below 2^11, so E times it needs at most 53 bits and is exact.
constexpr double kLn2_2 = 0x1.ef35793c768p-45;
// The third short word. The fast stage of log adds its product into the low part in plain double;
// log_slow passes it with the first two to renorm, which keeps the sum of the three products
// exact.
constexpr double kLn2_3 = -0x1.9ff0342543p-90;
// The closing full word, used by log_slow. It has the same digits as kLn2N5 with an exponent
// larger by 12, since 4096 is 2^12 and both splits of ln2 end at the same place.
constexpr double kLn2_4 = 0x1.e6864ce5316c6p-137;
// remainder -3.920e-58
constexpr double kInvFact[12][3] = {
    {0x1p+0, 0x0p+0, 0x0p+0},
    {0x1p+0, 0x0p+0, 0x0p+0},
    {0x1p-1, 0x0p+0, 0x0p+0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57, 0x1.5555555555555p-111},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59, 0x1.5555555555555p-113},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63, 0x1.1111111111111p-119},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65, -0x1.27d27d27d27d2p-119},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73, 0x1.a01a01a01a01ap-133},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76, 0x1.a01a01a01a01ap-136},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6cp-73, 0x1.71de3a556c734p-127},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76, -0x1.c6d278883e8f5p-132},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80, 0x1.c7880adcbc46ep-136}
};
// Row n is the coefficient of r^n in log1p(r), that is 1/n with a plus sign for odd n and a minus
// sign for even n. Row 0 is zero and merely keeps index and power equal, since log1p has no
// constant term. The accurate stage takes whole rows; the fast stage takes the first word of rows
// 5 to 9 and the first two words of row 3.
constexpr double kLogCoef[16][3] = {
    {0, 0, 0},
    {0x1p+0, 0x0p+0, 0x0p+0},
    {-0x1p-1, 0x0p+0, 0x0p+0},
    {0x1.5555555555555p-2, 0x1.5555555555555p-56, 0x1.5555555555555p-110},
    {-0x1p-2, 0x0p+0, 0x0p+0},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57, 0x1.999999999999ap-111},
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57, -0x1.5555555555555p-111},
    {0x1.2492492492492p-3, 0x1.2492492492492p-57, 0x1.2492492492492p-111},
    {-0x1p-3, 0x0p+0, 0x0p+0},
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58, 0x1.c71c71c71c71cp-112},
    {-0x1.999999999999ap-4, 0x1.999999999999ap-58, -0x1.999999999999ap-112},
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59, 0x1.745d1745d1746p-114},
    {-0x1.5555555555555p-4, -0x1.5555555555555p-58, -0x1.5555555555555p-112},
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58, 0x1.3b13b13b13b14p-112},
    {-0x1.2492492492492p-4, -0x1.2492492492492p-58, -0x1.2492492492492p-112},
    {0x1.1111111111111p-4, 0x1.1111111111111p-60, 0x1.1111111111111p-116}
};
// The bit pattern of about 0.706787, the lower end of the range of m. Its low 42 bits are zero, so
// each step of the table index spans 2^42 patterns. The pattern of 1.0 lies 600.5 steps above it,
// which puts 1.0 in the middle of interval 600, from 1 - 2^-12 to 1 + 2^-11. Moving this constant
// means making both log tables anew and keeping 1.0 inside the row whose c is 1.
constexpr std::uint64_t kLogOff = 0x3fe69e0000000000ULL;
// The factor c of each interval, falling from about 1.4144 to about 0.708 as m rises, and exactly
// 1 in entry 600. It is used as the exact double written here, so its distance from 1/mid does no
// harm as long as r stays small. An entry can't be changed by itself: the row of kLogT with the
// same index is the logarithm of this very double.
constexpr double kLogC[1024] = {
    0x1.6a13cd153729p+0,
    0x1.69d3d4e44322dp+0,
    0x1.6993f349cc726p+0,
    0x1.69542839de7a7p+0,
    0x1.691473a88d0cp+0,
    0x1.68d4d589f45f2p+0,
    0x1.68954dd2390bap+0,
    0x1.6855dc7588017p+0,
    0x1.6816816816817p+0,
    0x1.67d73c9e22162p+0,
    0x1.67980e0bf08c7p+0,
    0x1.6758f5a5cfec6p+0,
    0x1.6719f3601671ap+0,
    0x1.66db072f2284dp+0,
    0x1.669c31075ab4p+0,
    0x1.665d70dd2dabbp+0,
    0x1.661ec6a5122f9p+0,
    0x1.65e032538713cp+0,
    0x1.65a1b3dd13357p+0,
    0x1.65634b3645741p+0,
    0x1.6524f853b4aa3p+0,
    0x1.64e6bb29ffa6cp+0,
    0x1.64a893adcd25fp+0,
    0x1.646a81d3cbca6p+0,
    0x1.642c8590b2164p+0,
    0x1.63ee9ed93e647p+0,
    0x1.63b0cda236e1cp+0,
    0x1.637311e069863p+0,
    0x1.63356b88ac0dep+0,
    0x1.62f7da8fdbf2dp+0,
    0x1.62ba5eeade65ep+0,
    0x1.627cf88ea048p+0,
    0x1.623fa7701624p+0,
    0x1.62026b843c277p+0,
    0x1.61c544c0161c5p+0,
    0x1.61883318af629p+0,
    0x1.614b36831ae94p+0,
    0x1.610e4ef473283p+0,
    0x1.60d17c61da198p+0,
    0x1.6094bec079332p+0,
    0x1.6058160581606p+0,
    0x1.601b82262afb6p+0,
    0x1.5fdf0317b5c6fp+0,
    0x1.5fa298cf68e82p+0,
    0x1.5f66434292dfcp+0,
    0x1.5f2a026689843p+0,
    0x1.5eedd630a9fb3p+0,
    0x1.5eb1be9658b37p+0,
    0x1.5e75bb8d015e7p+0,
    0x1.5e39cd0a16ea5p+0,
    0x1.5dfdf303137b6p+0,
    0x1.5dc22d6d78667p+0,
    0x1.5d867c3ece2a5p+0,
    0x1.5d4adf6ca469cp+0,
    0x1.5d0f56ec91e57p+0,
    0x1.5cd3e2b43475ep+0,
    0x1.5c9882b931057p+0,
    0x1.5c5d36f1338a5p+0,
    0x1.5c21ff51ef005p+0,
    0x1.5be6dbd11d636p+0,
    0x1.5babcc647fa91p+0,
    0x1.5b70d101ddbb2p+0,
    0x1.5b35e99f06714p+0,
    0x1.5afb1631cf8b7p+0,
    0x1.5ac056b015acp+0,
    0x1.5a85ab0fbc51ep+0,
    0x1.5a4b1346add2bp+0,
    0x1.5a108f4adb55p+0,
    0x1.59d61f123ccaap+0,
    0x1.599bc292d0eaep+0,
    0x1.596179c29d2cep+0,
    0x1.59274497adc1ap+0,
    0x1.58ed2308158edp+0,
    0x1.58b31509ee28cp+0,
    0x1.58791a9357ccep+0,
    0x1.583f339a795c4p+0,
    0x1.580560158056p+0,
    0x1.57cb9ffaa0d18p+0,
    0x1.5791f34015792p+0,
    0x1.575859dc1f84ap+0,
    0x1.571ed3c506b3ap+0,
    0x1.56e560f119483p+0,
    0x1.56ac0156ac015p+0,
    0x1.5672b4ec1a15cp+0,
    0x1.56397ba7c52e2p+0,
    0x1.56005580156p+0,
    0x1.55c7426b79286p+0,
    0x1.558e426065664p+0,
    0x1.5555555555555p+0,
    0x1.551c7b40ca88fp+0,
    0x1.54e3b4194ce66p+0,
    0x1.54aaffd56aap+0,
    0x1.54725e6bb82fep+0,
    0x1.5439cfd2d0526p+0,
    0x1.5401540154015p+0,
    0x1.53c8eaedea6e8p+0,
    0x1.5390948f40febp+0,
    0x1.535850dc0b447p+0,
    0x1.53201fcb02fb1p+0,
    0x1.52e80152e8015p+0,
    0x1.52aff56a8054bp+0,
    0x1.5277fc08980bep+0,
    0x1.5240152401524p+0,
    0x1.520840b394626p+0,
    0x1.51d07eae2f815p+0,
    0x1.5198cf0ab6f99p+0,
    0x1.516131c015161p+0,
    0x1.5129a6c53a1d5p+0,
    0x1.50f22e111c4c5p+0,
    0x1.50bac79ab7d1fp+0,
    0x1.508373590ec9cp+0,
    0x1.504c314329375p+0,
    0x1.5015015015015p+0,
    0x1.4fdde376e5ecap+0,
    0x1.4fa6d7aeb597cp+0,
    0x1.4f6fddeea375cp+0,
    0x1.4f38f62dd4c9bp+0,
    0x1.4f02206374a1ap+0,
    0x1.4ecb5c86b3d24p+0,
    0x1.4e94aa8ec8f1dp+0,
    0x1.4e5e0a72f0539p+0,
    0x1.4e277c2a6c034p+0,
    0x1.4df0ffac83c01p+0,
    0x1.4dba94f084f85p+0,
    0x1.4d843bedc2c4cp+0,
    0x1.4d4df49b95e3bp+0,
    0x1.4d17bef15cb4ep+0,
    0x1.4ce19ae67b348p+0,
    0x1.4cab88725af6ep+0,
    0x1.4c75878c6b23ep+0,
    0x1.4c3f982c20723p+0,
    0x1.4c09ba48f5233p+0,
    0x1.4bd3edda68fe1p+0,
    0x1.4b9e32d8014bap+0,
    0x1.4b68893948d1cp+0,
    0x1.4b32f0f5cfcedp+0,
    0x1.4afd6a052bf5bp+0,
    0x1.4ac7f45ef868bp+0,
    0x1.4a928ffad5b5cp+0,
    0x1.4a5d3cd069d1ep+0,
    0x1.4a27fad76014ap+0,
    0x1.49f2ca0769341p+0,
    0x1.49bdaa583b401p+0,
    0x1.49889bc1919e8p+0,
    0x1.49539e3b2d067p+0,
    0x1.491eb1bcd37c4p+0,
    0x1.48e9d63e504d1p+0,
    0x1.48b50bb7740afp+0,
    0x1.488052201488p+0,
    0x1.484ba9700cd2fp+0,
    0x1.4817119f3d325p+0,
    0x1.47e28aa58b208p+0,
    0x1.47ae147ae147bp+0,
    0x1.4779af172f7d8p+0,
    0x1.47455a726abf2p+0,
    0x1.471116848d2cep+0,
    0x1.46dce34596066p+0,
    0x1.46a8c0ad89a66p+0,
    0x1.4674aeb4717e9p+0,
    0x1.4640ad525c13cp+0,
    0x1.460cbc7f5cf9ap+0,
    0x1.45d8dc338ccedp+0,
    0x1.45a50c670938fp+0,
    0x1.45714d11f4e06p+0,
    0x1.453d9e2c776cap+0,
    0x1.4509ffaebd801p+0,
    0x1.44d67190f8b43p+0,
    0x1.44a2f3cb5f958p+0,
    0x1.446f86562d9fbp+0,
    0x1.443c2929a339dp+0,
    0x1.4408dc3e05b22p+0,
    0x1.43d59f8b9f3abp+0,
    0x1.43a2730abee4dp+0,
    0x1.436f56b3b89dfp+0,
    0x1.433c4a7ee52b4p+0,
    0x1.43094e64a2263p+0,
    0x1.42d6625d51f87p+0,
    0x1.42a386615bd85p+0,
    0x1.4270ba692bc4dp+0,
    0x1.423dfe6d3281fp+0,
    0x1.420b5265e5951p+0,
    0x1.41d8b64bbf40ep+0,
    0x1.41a62a173e821p+0,
    0x1.4173adc0e70b2p+0,
    0x1.4141414141414p+0,
    0x1.410ee490da382p+0,
    0x1.40dc97a843ae8p+0,
    0x1.40aa5a80140aap+0,
    0x1.40782d10e6566p+0,
    0x1.40460f535a3bcp+0,
    0x1.4014014014014p+0,
    0x1.3fe202cfbc865p+0,
    0x1.3fb013fb013fbp+0,
    0x1.3f7e34ba9433dp+0,
    0x1.3f4c65072bf74p+0,
    0x1.3f1aa4d983a96p+0,
    0x1.3ee8f42a5af07p+0,
    0x1.3eb752f275f66p+0,
    0x1.3e85c12a9d651p+0,
    0x1.3e543ecb9e633p+0,
    0x1.3e22cbce4a902p+0,
    0x1.3df1682b78014p+0,
    0x1.3dc013dc013dcp+0,
    0x1.3d8eced8c53bbp+0,
    0x1.3d5d991aa75c6p+0,
    0x1.3d2c729a8f68ep+0,
    0x1.3cfb5b51698ebp+0,
    0x1.3cca5338265c8p+0,
    0x1.3c995a47babe7p+0,
    0x1.3c6870791ffb1p+0,
    0x1.3c3795c553afbp+0,
    0x1.3c06ca2557cd6p+0,
    0x1.3bd60d9232955p+0,
    0x1.3ba56004ee958p+0,
    0x1.3b74c1769aa5cp+0,
    0x1.3b4431e049e4p+0,
    0x1.3b13b13b13b14p+0,
    0x1.3ae33f8013ae3p+0,
    0x1.3ab2dca869b81p+0,
    0x1.3a8288ad39e54p+0,
    0x1.3a524387ac822p+0,
    0x1.3a220d30ee0ddp+0,
    0x1.39f1e5a22f36ep+0,
    0x1.39c1ccd4a4d85p+0,
    0x1.3991c2c187f63p+0,
    0x1.3961c76215ba8p+0,
    0x1.3931daaf8f721p+0,
    0x1.3901fca33a894p+0,
    0x1.38d22d366088ep+0,
    0x1.38a26c624f131p+0,
    0x1.3872ba2057e04p+0,
    0x1.38431669d0bbep+0,
    0x1.3813813813814p+0,
    0x1.37e3fa847e18bp+0,
    0x1.37b4824872744p+0,
    0x1.3785187d568cep+0,
    0x1.3755bd1c945eep+0,
    0x1.3726701f99e76p+0,
    0x1.36f7317fd9212p+0,
    0x1.36c80136c8013p+0,
    0x1.3698df3de0748p+0,
    0x1.3669cb8ea05c2p+0,
    0x1.363ac622898b1p+0,
    0x1.360bcef321c29p+0,
    0x1.35dce5f9f2af8p+0,
    0x1.35ae0b3089e78p+0,
    0x1.357f3e9078e5bp+0,
    0x1.355080135508p+0,
    0x1.3521cfb2b78c1p+0,
    0x1.34f32d683d8c7p+0,
    0x1.34c4992d87fd9p+0,
    0x1.349612fc3babp+0,
    0x1.34679ace01346p+0,
    0x1.3439309c850abp+0,
    0x1.340ad461776d3p+0,
    0x1.33dc86168c66dp+0,
    0x1.33ae45b57bcb2p+0,
    0x1.3380133801338p+0,
    0x1.3351ee97dbfc6p+0,
    0x1.3323d7cecf427p+0,
    0x1.32f5ced6a1dfap+0,
    0x1.32c7d3a91e689p+0,
    0x1.3299e6401329ap+0,
    0x1.326c069552243p+0,
    0x1.323e34a2b10bfp+0,
    0x1.321070620944p+0,
    0x1.31e2b9cd37dc2p+0,
    0x1.31b510de1d8e4p+0,
    0x1.3187758e9ebb6p+0,
    0x1.3159e7d8a3692p+0,
    0x1.312c67b6173eep+0,
    0x1.30fef520e9833p+0,
    0x1.30d190130d19p+0,
    0x1.30a43886787cfp+0,
    0x1.3076ee7525c2cp+0,
    0x1.3049b1d912928p+0,
    0x1.301c82ac4026p+0,
    0x1.2fef60e8b3463p+0,
    0x1.2fc24c8874486p+0,
    0x1.2f9545858f0bbp+0,
    0x1.2f684bda12f68p+0,
    0x1.2f3b5f8012f3bp+0,
    0x1.2f0e8071a5703p+0,
    0x1.2ee1aea8e4582p+0,
    0x1.2eb4ea1fed14bp+0,
    0x1.2e8832d0e0891p+0,
    0x1.2e5b88b5e3104p+0,
    0x1.2e2eebc91c7a3p+0,
    0x1.2e025c04b8097p+0,
    0x1.2dd5d962e470ap+0,
    0x1.2da963ddd3cfbp+0,
    0x1.2d7cfb6fbbb1bp+0,
    0x1.2d50a012d50ap+0,
    0x1.2d2451c15c32p+0,
    0x1.2cf8107590e67p+0,
    0x1.2ccbdc29b645p+0,
    0x1.2c9fb4d812cap+0,
    0x1.2c739a7af04d7p+0,
    0x1.2c478d0c9c013p+0,
    0x1.2c1b8c87666dep+0,
    0x1.2bef98e5a3711p+0,
    0x1.2bc3b221aa3a4p+0,
    0x1.2b97d835d548ep+0,
    0x1.2b6c0b1c82699p+0,
    0x1.2b404ad012b4p+0,
    0x1.2b14974aea886p+0,
    0x1.2ae8f087718dp+0,
    0x1.2abd568012abdp+0,
    0x1.2a91c92f3c105p+0,
    0x1.2a66488f5f24ep+0,
    0x1.2a3ad49af0907p+0,
    0x1.2a0f6d4c68346p+0,
    0x1.29e4129e4129ep+0,
    0x1.29b8c48af9bfcp+0,
    0x1.298d830d1378p+0,
    0x1.29624e1f1305bp+0,
    0x1.293725bb804a5p+0,
    0x1.290c09dce653dp+0,
    0x1.28e0fa7dd35a3p+0,
    0x1.28b5f798d8bcfp+0,
    0x1.288b01288b013p+0,
    0x1.2860172781cf1p+0,
    0x1.2835399057efdp+0,
    0x1.280a685dab4bp+0,
    0x1.27dfa38a1ce4dp+0,
    0x1.27b4eb1050db8p+0,
    0x1.278a3eeaee65p+0,
    0x1.275f9f149fcd4p+0,
    0x1.27350b8812735p+0,
    0x1.270a843ff6c7bp+0,
    0x1.26e009370049cp+0,
    0x1.26b59a67e585bp+0,
    0x1.268b37cd60127p+0,
    0x1.2660e1622c8f3p+0,
    0x1.263697210aa18p+0,
    0x1.260c5904bcf2fp+0,
    0x1.25e22708092f1p+0,
    0x1.25b80125b8012p+0,
    0x1.258de75895121p+0,
    0x1.2563d99b6f063p+0,
    0x1.2539d7e9177b2p+0,
    0x1.250fe23c6305ep+0,
    0x1.24e5f89029305p+0,
    0x1.24bc1adf44778p+0,
    0x1.2492492492492p+0,
    0x1.2468835af301ep+0,
    0x1.243ec97d49eaep+0,
    0x1.24151b867d381p+0,
    0x1.23eb79717605bp+0,
    0x1.23c1e3392056ap+0,
    0x1.239858d86b11fp+0,
    0x1.236eda4a48012p+0,
    0x1.23456789abcdfp+0,
    0x1.231c00918e005p+0,
    0x1.22f2a55ce8fc5p+0,
    0x1.22c955e6ba005p+0,
    0x1.22a0122a0122ap+0,
    0x1.2276da21c14fep+0,
    0x1.224dadc900489p+0,
    0x1.22248d1ac69f8p+0,
    0x1.21fb78121fb78p+0,
    0x1.21d26eaa19c17p+0,
    0x1.21a970ddc5ba7p+0,
    0x1.21807ea83769ap+0,
    0x1.21579804855e6p+0,
    0x1.212ebcedc8ee6p+0,
    0x1.2105ed5f1e336p+0,
    0x1.20dd2953a4099p+0,
    0x1.20b470c67c0d9p+0,
    0x1.208bc3b2ca9a2p+0,
    0x1.20632213b6c6dp+0,
    0x1.203a8be46a65ap+0,
    0x1.2012012012012p+0,
    0x1.1fe981c1dcdacp+0,
    0x1.1fc10dc4fce8bp+0,
    0x1.1f98a524a6d41p+0,
    0x1.1f7047dc11f7p+0,
    0x1.1f47f5e6785aep+0,
    0x1.1f1faf3f16b64p+0,
    0x1.1ef773e12c6b1p+0,
    0x1.1ecf43c7fb84cp+0,
    0x1.1ea71eeec8b68p+0,
    0x1.1e7f0550db594p+0,
    0x1.1e56f6e97d69dp+0,
    0x1.1e2ef3b3fb874p+0,
    0x1.1e06fbaba4f0cp+0,
    0x1.1ddf0ecbcb841p+0,
    0x1.1db72d0fc3bb6p+0,
    0x1.1d8f5672e4abdp+0,
    0x1.1d678af088036p+0,
    0x1.1d3fca840a074p+0,
    0x1.1d181528c992p+0,
    0x1.1cf06ada2811dp+0,
    0x1.1cc8cb9389867p+0,
    0x1.1ca13750547fep+0,
    0x1.1c79ae0bf21c1p+0,
    0x1.1c522fc1ce059p+0,
    0x1.1c2abc6d56718p+0,
    0x1.1c035409fc1dfp+0,
    0x1.1bdbf69332502p+0,
    0x1.1bb4a4046ed29p+0,
    0x1.1b8d5c5929f39p+0,
    0x1.1b661f8cde833p+0,
    0x1.1b3eed9b09d1dp+0,
    0x1.1b17c67f2bae3p+0,
    0x1.1af0aa34c663cp+0,
    0x1.1ac998b75eb9p+0,
    0x1.1aa292027beddp+0,
    0x1.1a7b9611a7b96p+0,
    0x1.1a54a4e06e491p+0,
    0x1.1a2dbe6a5e3e4p+0,
    0x1.1a06e2ab08acfp+0,
    0x1.19e0119e0119ep+0,
    0x1.19b94b3edd78fp+0,
    0x1.19928f89362b7p+0,
    0x1.196bde78a5feap+0,
    0x1.19453808ca29cp+0,
    0x1.191e9c35424cap+0,
    0x1.18f80af9b06dcp+0,
    0x1.18d18451b8f9p+0,
    0x1.18ab083902bdbp+0,
    0x1.188496ab36ecfp+0,
    0x1.185e2fa401186p+0,
    0x1.1837d31f0f3p+0,
    0x1.1811811811812p+0,
    0x1.17eb398abab42p+0,
    0x1.17c4fc72bfcb9p+0,
    0x1.179ec9cbd821ep+0,
    0x1.1778a191bd684p+0,
    0x1.175283c02ba4ep+0,
    0x1.172c7052e1316p+0,
    0x1.170667459eb9p+0,
    0x1.16e0689427379p+0,
    0x1.16ba743a3ff75p+0,
    0x1.16948a33b08fap+0,
    0x1.166eaa7c42e39p+0,
    0x1.1648d50fc3201p+0,
    0x1.162309e9ffba7p+0,
    0x1.15fd4906c96f1p+0,
    0x1.15d79261f33f6p+0,
    0x1.15b1e5f75270dp+0,
    0x1.158c43c2be8b1p+0,
    0x1.1566abc011567p+0,
    0x1.15411deb26da8p+0,
    0x1.151b9a3fdd5c9p+0,
    0x1.14f620ba155ep+0,
    0x1.14d0b155b19aep+0,
    0x1.14ab4c0e97088p+0,
    0x1.1485f0e0acd3bp+0,
    0x1.14609fc7dc5f9p+0,
    0x1.143b58c01143bp+0,
    0x1.14161bc5394b1p+0,
    0x1.13f0e8d344724p+0,
    0x1.13cbbfe624e6p+0,
    0x1.13a6a0f9cf01ep+0,
    0x1.13818c0a394ebp+0,
    0x1.135c81135c811p+0,
    0x1.133780113378p+0,
    0x1.131288ffbb3b6p+0,
    0x1.12ed9bdaf2fa8p+0,
    0x1.12c8b89edc0acp+0,
    0x1.12a3df4779e6p+0,
    0x1.127f0fd0d2295p+0,
    0x1.125a4a36ec936p+0,
    0x1.12358e75d3033p+0,
    0x1.1210dc899176bp+0,
    0x1.11ec346e36092p+0,
    0x1.11c7961fd0f1bp+0,
    0x1.11a3019a74826p+0,
    0x1.117e76da35265p+0,
    0x1.1159f5db29606p+0,
    0x1.11357e9969c9dp+0,
    0x1.1111111111111p+0,
    0x1.10ecad3e3bf8p+0,
    0x1.10c8531d0952ep+0,
    0x1.10a402a99a06bp+0,
    0x1.107fbbe01108p+0,
    0x1.105b7ebc93598p+0,
    0x1.10374b3b480aap+0,
    0x1.1013215858363p+0,
    0x1.0fef010fef011p+0,
    0x1.0fcaea5e3998cp+0,
    0x1.0fa6dd3f67322p+0,
    0x1.0f82d9afa9081p+0,
    0x1.0f5edfab325a2p+0,
    0x1.0f3aef2e386bp+0,
    0x1.0f170834f27fap+0,
    0x1.0ef32abb99dd5p+0,
    0x1.0ecf56be69c9p+0,
    0x1.0eab8c399f856p+0,
    0x1.0e87cb297a51ep+0,
    0x1.0e64138a3b698p+0,
    0x1.0e40655826011p+0,
    0x1.0e1cc08f7f465p+0,
    0x1.0df9252c8e5e6p+0,
    0x1.0dd5932b9c64bp+0,
    0x1.0db20a88f4696p+0,
    0x1.0d8e8b40e3704p+0,
    0x1.0d6b154fb86f9p+0,
    0x1.0d47a8b1c44e6p+0,
    0x1.0d24456359e3ap+0,
    0x1.0d00eb60cdf4bp+0,
    0x1.0cdd9aa677344p+0,
    0x1.0cba5330ae40dp+0,
    0x1.0c9714fbcda3bp+0,
    0x1.0c73e00431cf8p+0,
    0x1.0c50b446391f3p+0,
    0x1.0c2d91be43d48p+0,
    0x1.0c0a7868b4171p+0,
    0x1.0be76841edf2bp+0,
    0x1.0bc4614657569p+0,
    0x1.0ba163725813ep+0,
    0x1.0b7e6ec259dc8p+0,
    0x1.0b5b8332c841dp+0,
    0x1.0b38a0c010b39p+0,
    0x1.0b15c766a27e8p+0,
    0x1.0af2f722eecb5p+0,
    0x1.0ad02ff1689d6p+0,
    0x1.0aad71ce84d16p+0,
    0x1.0a8abcb6ba1c6p+0,
    0x1.0a6810a6810a7p+0,
    0x1.0a456d9a53fd6p+0,
    0x1.0a22d38eaf2bfp+0,
    0x1.0a00428010ap+0,
    0x1.09ddba6af836p+0,
    0x1.09bb3b4be79b5p+0,
    0x1.0998c51f624d5p+0,
    0x1.097657e1ed981p+0,
    0x1.0953f39010954p+0,
    0x1.09319826542bp+0,
    0x1.090f45a1430aap+0,
    0x1.08ecfbfd69af9p+0,
    0x1.08cabb37565e2p+0,
    0x1.08a8834b99228p+0,
    0x1.08865436c3cf7p+0,
    0x1.08642df569fd3p+0,
    0x1.0842108421084p+0,
    0x1.081ffbdf80108p+0,
    0x1.07fdf0041ff7cp+0,
    0x1.07dbecee9b60cp+0,
    0x1.07b9f29b8eae2p+0,
    0x1.079801079801p+0,
    0x1.0776182f57386p+0,
    0x1.0754380f6def5p+0,
    0x1.073260a47f7c6p+0,
    0x1.071091eb30f07p+0,
    0x1.06eecbe029155p+0,
    0x1.06cd0e80106cdp+0,
    0x1.06ab59c7912fbp+0,
    0x1.0689adb3574c8p+0,
    0x1.06680a4010668p+0,
    0x1.06466f6a6bd47p+0,
    0x1.0624dd2f1a9fcp+0,
    0x1.0603538acf832p+0,
    0x1.05e1d27a3ee9cp+0,
    0x1.05c059fa1eeep+0,
    0x1.059eea0727586p+0,
    0x1.057d829e119ebp+0,
    0x1.055c23bb98e2ap+0,
    0x1.053acd5c79f0fp+0,
    0x1.05197f7d73404p+0,
    0x1.04f83a1b44f01p+0,
    0x1.04d6fd32b0c7bp+0,
    0x1.04b5c8c07a353p+0,
    0x1.04949cc1664c5p+0,
    0x1.047379323bc58p+0,
    0x1.04525e0fc2fcbp+0,
    0x1.04314b56c5f08p+0,
    0x1.041041041041p+0,
    0x1.03ef3f146f2edp+0,
    0x1.03ce4584b19ap+0,
    0x1.03ad5451a801p+0,
    0x1.038c6b78247fcp+0,
    0x1.036b8af4face8p+0,
    0x1.034ab2c50040dp+0,
    0x1.0329e2e50bc4cp+0,
    0x1.03091b51f5e1ap+0,
    0x1.02e85c0898b71p+0,
    0x1.02c7a505cffbfp+0,
    0x1.02a6f64678fdap+0,
    0x1.02864fc7729e9p+0,
    0x1.0265b1859d55bp+0,
    0x1.02451b7ddb2d2p+0,
    0x1.02248dad0fc18p+0,
    0x1.0204081020408p+0,
    0x1.01e38aa3f3686p+0,
    0x1.01c315657186bp+0,
    0x1.01a2a85184774p+0,
    0x1.0182436517a37p+0,
    0x1.0161e69d1801p+0,
    0x1.014191f674111p+0,
    0x1.0121456e1bdf6p+0,
    0x1.010101010101p+0,
    0x1.00e0c4ac1693cp+0,
    0x1.00c0906c513cfp+0,
    0x1.00a0643ea7288p+0,
    0x1.008040201008p+0,
    0x1.0060240d8511ep+0,
    0x1.0040100401004p+0,
    0x1.00200400801p+0,
    0x1p+0,
    0x1.ff801ff801ff8p-1,
    0x1.ff007fc01ffp-1,
    0x1.fe811f28a186ep-1,
    0x1.fe01fe01fe02p-1,
    0x1.fd831c1cdbed1p-1,
    0x1.fd04794a10e6ap-1,
    0x1.fc86155aa1659p-1,
    0x1.fc07f01fc07fp-1,
    0x1.fb8a096acfaccp-1,
    0x1.fb0c610d5e939p-1,
    0x1.fa8ef6d92aca5p-1,
    0x1.fa11caa01fa12p-1,
    0x1.f994dc3455e8dp-1,
    0x1.f9182b6813bafp-1,
    0x1.f89bb80dcc421p-1,
    0x1.f81f81f81f82p-1,
    0x1.f7a388f9da20fp-1,
    0x1.f727cce5f530ap-1,
    0x1.f6ac4d8f95f7ap-1,
    0x1.f6310aca0dbb5p-1,
    0x1.f5b60468d989fp-1,
    0x1.f53b3a3fa204ep-1,
    0x1.f4c0ac223b2bcp-1,
    0x1.f44659e4a4271p-1,
    0x1.f3cc435b0713cp-1,
    0x1.f3526859b8cecp-1,
    0x1.f2d8c8b538c0fp-1,
    0x1.f25f644230ab5p-1,
    0x1.f1e63ad57473cp-1,
    0x1.f16d4c4401f17p-1,
    0x1.f0f4986300ba6p-1,
    0x1.f07c1f07c1f08p-1,
    0x1.f003e007c00f8p-1,
    0x1.ef8bdb389ebadp-1,
    0x1.ef1410702a8bcp-1,
    0x1.ee9c7f8458e02p-1,
    0x1.ee25284b47a92p-1,
    0x1.edae0a9b3d3a5p-1,
    0x1.ed37264aa8191p-1,
    0x1.ecc07b301eccp-1,
    0x1.ec4a09225fab6p-1,
    0x1.ebd3cff850b0cp-1,
    0x1.eb5dcf88ff47cp-1,
    0x1.eae807aba01ebp-1,
    0x1.ea7278378ef7ap-1,
    0x1.e9fd21044e799p-1,
    0x1.e98801e98801fp-1,
    0x1.e9131abf0b767p-1,
    0x1.e89e6b5ccf172p-1,
    0x1.e829f39aef509p-1,
    0x1.e7b5b351ae8e7p-1,
    0x1.e741aa59750e4p-1,
    0x1.e6cdd88ad0b2cp-1,
    0x1.e65a3dbe74d6bp-1,
    0x1.e5e6d9cd3a20cp-1,
    0x1.e573ac901e574p-1,
    0x1.e500b5e044342p-1,
    0x1.e48df596f3394p-1,
    0x1.e41b6b8d97851p-1,
    0x1.e3a9179dc1a73p-1,
    0x1.e336f9a126758p-1,
    0x1.e2c511719ee16p-1,
    0x1.e2535ee927cd2p-1,
    0x1.e1e1e1e1e1e1ep-1,
    0x1.e1709a3611655p-1,
    0x1.e0ff87c01e1p-1,
    0x1.e08eaa5a92e3ap-1,
    0x1.e01e01e01e01ep-1,
    0x1.dfad8e2b90833p-1,
    0x1.df3d4f17de4dbp-1,
    0x1.decd44801decdp-1,
    0x1.de5d6e3f8868ap-1,
    0x1.ddedcc31791dap-1,
    0x1.dd7e5e316d94cp-1,
    0x1.dd0f241b055b9p-1,
    0x1.dca01dca01dcap-1,
    0x1.dc314b1a46384p-1,
    0x1.dbc2abe7d71d4p-1,
    0x1.db54400edaa2p-1,
    0x1.dae6076b981dbp-1,
    0x1.da7801da7801ep-1,
    0x1.da0a2f3803b41p-1,
    0x1.d99c8f60e567dp-1,
    0x1.d92f2231e7f8ap-1,
    0x1.d8c1e787f6c43p-1,
    0x1.d854df401d855p-1,
    0x1.d7e80937882e1p-1,
    0x1.d77b654b82c34p-1,
    0x1.d70ef3597937p-1,
    0x1.d6a2b33ef7448p-1,
    0x1.d636a4d9a84b5p-1,
    0x1.d5cac807572b2p-1,
    0x1.d55f1ca5ee1fap-1,
    0x1.d4f3a293769cap-1,
    0x1.d48859ae192a5p-1,
    0x1.d41d41d41d41dp-1,
    0x1.d3b25ae3e929dp-1,
    0x1.d347a4bc01d34p-1,
    0x1.d2dd1f3b0ab6dp-1,
    0x1.d272ca3fc5b1ap-1,
    0x1.d208a5a912e32p-1,
    0x1.d19eb155f08a4p-1,
    0x1.d134ed257ae3ap-1,
    0x1.d0cb58f6ec074p-1,
    0x1.d061f4a99bc6ep-1,
    0x1.cff8c01cff8cp-1,
    0x1.cf8fbb30aa36cp-1,
    0x1.cf26e5c44bfc6p-1,
    0x1.cebe3fb7b2461p-1,
    0x1.ce55c8eac79p-1,
    0x1.cded813d9348ep-1,
    0x1.cd85689039b0bp-1,
    0x1.cd1d7ec2fbb8ep-1,
    0x1.ccb5c3b636e3ap-1,
    0x1.cc4e374a65243p-1,
    0x1.cbe6d9601cbe7p-1,
    0x1.cb7fa9d810278p-1,
    0x1.cb18a8930de6p-1,
    0x1.cab1d5720072bp-1,
    0x1.ca4b3055ee191p-1,
    0x1.c9e4b91ff8d87p-1,
    0x1.c97e6fb15e44dp-1,
    0x1.c91853eb77684p-1,
    0x1.c8b265afb8a42p-1,
    0x1.c84ca4dfb192dp-1,
    0x1.c7e7115d0ce95p-1,
    0x1.c781ab099058fp-1,
    0x1.c71c71c71c71cp-1,
    0x1.c6b76577ac845p-1,
    0x1.c65285fd56843p-1,
    0x1.c5edd33a4aea8p-1,
    0x1.c5894d10d4986p-1,
    0x1.c524f36358b9ep-1,
    0x1.c4c0c61456a8ep-1,
    0x1.c45cc50667d05p-1,
    0x1.c3f8f01c3f8fp-1,
    0x1.c3954738ab1b9p-1,
    0x1.c331ca3e91679p-1,
    0x1.c2ce7910f3035p-1,
    0x1.c26b5392ea01cp-1,
    0x1.c20859a7a9dc6p-1,
    0x1.c1a58b327f576p-1,
    0x1.c142e816d065dp-1,
    0x1.c0e070381c0ep-1,
    0x1.c07e2379fa4e6p-1,
    0x1.c01c01c01c01cp-1,
    0x1.bfba0aee4ac45p-1,
    0x1.bf583ee868d8bp-1,
    0x1.bef69d92710cep-1,
    0x1.be9526d0769fap-1,
    0x1.be33da86a525bp-1,
    0x1.bdd2b899406f7p-1,
    0x1.bd71c0eca46e8p-1,
    0x1.bd10f365451b6p-1,
    0x1.bcb04fe7ae5bap-1,
    0x1.bc4fd65883e7bp-1,
    0x1.bbef869c81313p-1,
    0x1.bb8f609879493p-1,
    0x1.bb2f643156c6ap-1,
    0x1.bacf914c1badp-1,
    0x1.ba6fe7cde152cp-1,
    0x1.ba10679bd8488p-1,
    0x1.b9b1109b483fdp-1,
    0x1.b951e2b18ff23p-1,
    0x1.b8f2ddc425086p-1,
    0x1.b89401b89401cp-1,
    0x1.b8354e74801b8p-1,
    0x1.b7d6c3dda338bp-1,
    0x1.b77861d9cdc98p-1,
    0x1.b71a284ee6b34p-1,
    0x1.b6bc1722eb385p-1,
    0x1.b65e2e3beee05p-1,
    0x1.b6006d801b6p-1,
    0x1.b5a2d4d5b081fp-1,
    0x1.b5456423040e8p-1,
    0x1.b4e81b4e81b4fp-1,
    0x1.b48afa3eaaf37p-1,
    0x1.b42e00da17007p-1,
    0x1.b3d12f0772b33p-1,
    0x1.b37484ad806cep-1,
    0x1.b31801b31801bp-1,
    0x1.b2bba5ff26a23p-1,
    0x1.b25f7178aec46p-1,
    0x1.b2036406c80d9p-1,
    0x1.b1a77d909f3b8p-1,
    0x1.b14bbdfd760e6p-1,
    0x1.b0f02534a3328p-1,
    0x1.b094b31d922a4p-1,
    0x1.b039679fc337fp-1,
    0x1.afde42a2cb482p-1,
    0x1.af83440e53dbcp-1,
    0x1.af286bca1af28p-1,
    0x1.aecdb9bdf2f54p-1,
    0x1.ae732dd1c2a09p-1,
    0x1.ae18c7ed84ef7p-1,
    0x1.adbe87f94905ep-1,
    0x1.ad646ddd321c2p-1,
    0x1.ad0a798177693p-1,
    0x1.acb0aace640e4p-1,
    0x1.ac5701ac5701bp-1,
    0x1.abfd7e03c2fa6p-1,
    0x1.aba41fbd2e5b1p-1,
    0x1.ab4ae6c1331ddp-1,
    0x1.aaf1d2f87ebfdp-1,
    0x1.aa98e44bd22c9p-1,
    0x1.aa401aa401aa4p-1,
    0x1.a9e775e9f4c52p-1,
    0x1.a98ef606a63bep-1,
    0x1.a9369ae323eb4p-1,
    0x1.a8de64688ebabp-1,
    0x1.a88652801a886p-1,
    0x1.a82e65130e159p-1,
    0x1.a7d69c0ac2f2fp-1,
    0x1.a77ef750a56dap-1,
    0x1.a72776ce347b2p-1,
    0x1.a6d01a6d01a6dp-1,
    0x1.a678e216b0fe2p-1,
    0x1.a621cdb4f8fdfp-1,
    0x1.a5cadd31a27f4p-1,
    0x1.a574107688a4ap-1,
    0x1.a51d676d98c71p-1,
    0x1.a4c6e200d2637p-1,
    0x1.a470801a4708p-1,
    0x1.a41a41a41a41ap-1,
    0x1.a3c4268881898p-1,
    0x1.a36e2eb1c432dp-1,
    0x1.a3185a0a3b583p-1,
    0x1.a2c2a87c51cap-1,
    0x1.a26d19f283fbfp-1,
    0x1.a217ae575ff2fp-1,
    0x1.a1c265958533ap-1,
    0x1.a16d3f97a4b02p-1,
    0x1.a1183c4880b68p-1,
    0x1.a0c35b92ecdf1p-1,
    0x1.a06e9d61cdfabp-1,
    0x1.a01a01a01a01ap-1,
    0x1.9fc58838d801ap-1,
    0x1.9f713117200dp-1,
    0x1.9f1cfc261b292p-1,
    0x1.9ec8e951033d9p-1,
    0x1.9e74f8832302ap-1,
    0x1.9e2129a7d5f0ap-1,
    0x1.9dcd7caa882eep-1,
    0x1.9d79f176b682dp-1,
    0x1.9d2687f7ee3f6p-1,
    0x1.9cd34019cd34p-1,
    0x1.9c8019c8019c8p-1,
    0x1.9c2d14ee4a102p-1,
    0x1.9bda317875714p-1,
    0x1.9b876f5262dd1p-1,
    0x1.9b34ce68019b3p-1,
    0x1.9ae24ea5510dap-1,
    0x1.9a8feff660a06p-1,
    0x1.9a3db2474fb98p-1,
    0x1.99eb95844da92p-1,
    0x1.999999999999ap-1,
    0x1.9947be73827f8p-1,
    0x1.98f603fe670ap-1,
    0x1.98a46a26b5931p-1,
    0x1.9852f0d8ec0ffp-1,
    0x1.980198019801ap-1,
    0x1.97b05f8d56652p-1,
    0x1.975f4768d3a48p-1,
    0x1.970e4f80cb872p-1,
    0x1.96bd77c20922cp-1,
    0x1.966cc01966ccp-1,
    0x1.961c2873ce079p-1,
    0x1.95cbb0be377aep-1,
    0x1.957b58e5aadd6p-1,
    0x1.952b20d73ee97p-1,
    0x1.94db0880194dbp-1,
    0x1.948b0fcd6e9ep-1,
    0x1.943b36ac82451p-1,
    0x1.93eb7d0aa6759p-1,
    0x1.939be2d53c1b9p-1,
    0x1.934c67f9b2ce6p-1,
    0x1.92fd0c6588c1ap-1,
    0x1.92add0064ab74p-1,
    0x1.925eb2c993f11p-1,
    0x1.920fb49d0e229p-1,
    0x1.91c0d56e7162bp-1,
    0x1.9172152b841ddp-1,
    0x1.912373c21b07ap-1,
    0x1.90d4f120190d5p-1,
    0x1.90868d336f476p-1,
    0x1.903847ea1cec1p-1,
    0x1.8fea21322f417p-1,
    0x1.8f9c18f9c18fap-1,
    0x1.8f4e2f2efd135p-1,
    0x1.8f0063c018fp-1,
    0x1.8eb2b69b5a22ap-1,
    0x1.8e6527af1373fp-1,
    0x1.8e17b6e9a56b2p-1,
    0x1.8dca64397e408p-1,
    0x1.8d7d2f8d19d04p-1,
    0x1.8d3018d3018d3p-1,
    0x1.8ce31ff9cc738p-1,
    0x1.8c9644f01efbcp-1,
    0x1.8c4987a4ab0dcp-1,
    0x1.8bfce8062ff3ap-1,
    0x1.8bb066037a4cep-1,
    0x1.8b64018b64019p-1,
    0x1.8b17ba8cd4354p-1,
    0x1.8acb90f6bf3aap-1,
    0x1.8a7f84b826867p-1,
    0x1.8a3395c018a34p-1,
    0x1.89e7c3fdb1246p-1,
    0x1.899c0f601899cp-1,
    0x1.895077d684836p-1,
    0x1.8904fd503744bp-1,
    0x1.88b99fbc80189p-1,
    0x1.886e5f0abb04ap-1,
    0x1.88233b2a50cd4p-1,
    0x1.87d8340ab6e97p-1,
    0x1.878d499b6f766p-1,
    0x1.87427bcc092b9p-1,
    0x1.86f7ca8c1f4edp-1,
    0x1.86ad35cb59a84p-1,
    0x1.8662bd796c763p-1,
    0x1.8618618618618p-1,
    0x1.85ce21e12a71dp-1,
    0x1.8583fe7a7c018p-1,
    0x1.8539f741f2b24p-1,
    0x1.84f00c2780614p-1,
    0x1.84a63d1b231b8p-1,
    0x1.845c8a0ce5129p-1,
    0x1.8412f2ecdc90cp-1,
    0x1.83c977ab2beddp-1,
    0x1.8380183801838p-1,
    0x1.8336d48397a24p-1,
    0x1.82edac7e3485cp-1,
    0x1.82a4a0182a4ap-1,
    0x1.825baf41d6dfcp-1,
    0x1.8212d9eba4018p-1,
    0x1.81ca200607288p-1,
    0x1.8181818181818p-1,
    0x1.8138fe4e9fe1ep-1,
    0x1.80f0965dfabcbp-1,
    0x1.80a849a03617bp-1,
    0x1.8060180601806p-1,
    0x1.8018018018018p-1,
    0x1.7fd005ff4018p-1,
    0x1.7f8825744ba86p-1,
    0x1.7f405fd017f4p-1,
    0x1.7ef8b5038d8ebp-1,
    0x1.7eb124ffa053bp-1,
    0x1.7e69afb54f5bbp-1,
    0x1.7e225515a4f1dp-1,
    0x1.7ddb1511b689ap-1,
    0x1.7d93ef9aa4b46p-1,
    0x1.7d4ce4a19b16ep-1,
    0x1.7d05f417d05f4p-1,
    0x1.7cbf1dee863a6p-1,
    0x1.7c7862170949fp-1,
    0x1.7c31c082b11a3p-1,
    0x1.7beb3922e017cp-1,
    0x1.7ba4cbe90385ap-1,
    0x1.7b5e78c693733p-1,
    0x1.7b183fad12b21p-1,
    0x1.7ad2208e0ecc3p-1,
    0x1.7a8c1b5b1ffa1p-1,
    0x1.7a463005e918cp-1,
    0x1.7a005e8017ap-1,
    0x1.79baa6bb6398bp-1,
    0x1.797508a98f92ep-1,
    0x1.792f843c689c3p-1,
    0x1.78ea1965c6362p-1,
    0x1.78a4c8178a4c8p-1,
    0x1.785f9043a12bfp-1,
    0x1.781a71dc01782p-1,
    0x1.77d56cd2ac228p-1,
    0x1.77908119ac60dp-1,
    0x1.774baea317a3ap-1,
    0x1.7706f5610d8dp-1,
    0x1.76c25545b7e72p-1,
    0x1.767dce434a9b1p-1,
    0x1.7639604c03a79p-1,
    0x1.75f50b522b17cp-1,
    0x1.75b0cf4812fap-1,
    0x1.756cac201756dp-1,
    0x1.7528a1cc9e27cp-1,
    0x1.74e4b040174e5p-1,
    0x1.74a0d76cfc8bp-1,
    0x1.745d1745d1746p-1,
    0x1.74196fbd236dfp-1,
    0x1.73d5e0c5899f7p-1,
    0x1.73926a51a4ebep-1,
    0x1.734f0c541fe8dp-1,
    0x1.730bc6bfaed57p-1,
    0x1.72c899870f91fp-1,
    0x1.7285849d0996bp-1,
    0x1.724287f46debcp-1,
    0x1.71ffa380172p-1,
    0x1.71bcd732e940ap-1,
    0x1.717a22ffd1d0cp-1,
    0x1.713786d9c7c09p-1,
    0x1.70f502b3cb651p-1,
    0x1.70b29680e66fap-1,
    0x1.707042342be56p-1,
    0x1.702e05c0b817p-1,
    0x1.6febe119b0985p-1,
    0x1.6fa9d4324438p-1,
    0x1.6f67defdaaf73p-1,
    0x1.6f26016f26017p-1,
    0x1.6ee43b79ffa44p-1,
    0x1.6ea28d118b474p-1,
    0x1.6e60f6292563ap-1,
    0x1.6e1f76b4337c7p-1,
    0x1.6dde0ea624162p-1,
    0x1.6d9cbdf26eaefp-1,
    0x1.6d5b848c93b68p-1,
    0x1.6d1a62681c861p-1,
    0x1.6cd957789b589p-1,
    0x1.6c9863b1ab429p-1,
    0x1.6c578706f02abp-1,
    0x1.6c16c16c16c17p-1,
    0x1.6bd612d4d4798p-1,
    0x1.6b957b34e7803p-1,
    0x1.6b54fa8016b55p-1,
    0x1.6b1490aa31a3dp-1,
    0x1.6ad43da71079ep-1,
    0x1.6a94016a94017p-1,
    0x1.6a53dbe8a5985p-1
};
// Row i is -log(kLogC[i]), so the two tables must change together. The rows are negative up to
// index 599, zero at 600 and positive above it. The zero row matters near x = 1: with E = 0 as
// well, nothing but log1p(r) is left in the sum, and a small result keeps its relative accuracy.
constexpr double kLogT[1024][3] = {
    {-0x1.630030b3aac48p-2, -0x1.ee0c6728fffccp-56, -0x1.6f39a97772f74p-110},
    {-0x1.624b36cc1d95dp-2, 0x1.8b42bf183c64bp-56, -0x1.7fbe1033ba136p-111},
    {-0x1.61965cdb02c1ep-2, 0x1.deb01e24472dep-56, -0x1.14fd73d54f188p-111},
    {-0x1.60e1a2d51207ep-2, -0x1.8594f8aa4da53p-56, -0x1.2837768d8ab7ap-114},
    {-0x1.602d08af091ecp-2, -0x1.a45db7cfd923p-56, -0x1.46a91f2b3d199p-112},
    {-0x1.5f788e5dabb17p-2, 0x1.ebfee3b864db4p-56, 0x1.655d456476df5p-111},
    {-0x1.5ec433d5c35aep-2, 0x1.bdbac5d0228dap-61, 0x1.c8e8e10ca0e61p-116},
    {-0x1.5e0ff90c1fa18p-2, 0x1.1d66bd0a5f1bep-57, 0x1.16407134a9006p-111},
    {-0x1.5d5bddf595f31p-2, -0x1.d5f75b9a23ae4p-59, -0x1.9702a60c4de63p-113},
    {-0x1.5ca7e28701a0cp-2, 0x1.6ec6e015be802p-56, 0x1.846814de0ad17p-112},
    {-0x1.5bf406b543db1p-2, 0x1.55f5b44c0df7fp-56, 0x1.499c7abe3c668p-110},
    {-0x1.5b404a7543ad8p-2, -0x1.58163cccf5f94p-56, -0x1.2a804e83b6684p-110},
    {-0x1.5a8cadbbedfa1p-2, -0x1.64f5081307f22p-60, -0x1.b544b3616c957p-114},
    {-0x1.59d9307e35762p-2, 0x1.6b5f16ff3264bp-56, -0x1.0198d1b67f186p-110},
    {-0x1.5925d2b112a59p-2, 0x1.eb4f4ade67242p-57, 0x1.fab28500bcdf9p-111},
    {-0x1.5872944983d71p-2, -0x1.3d1b4944b5b59p-56, 0x1.6ed7c8492cf03p-111},
    {-0x1.57bf753c8d1fbp-2, 0x1.2908d15f88b63p-57, 0x1.952cd558167e2p-113},
    {-0x1.570c757f38578p-2, 0x1.c5c5d67c21f3cp-56, -0x1.6c999082dc5d6p-110},
    {-0x1.565995069514cp-2, -0x1.eb4aeb71dce6p-56, 0x1.14121fa610418p-110},
    {-0x1.55a6d3c7b8a8bp-2, 0x1.ec5260f4b80b1p-56, 0x1.d56b0eb27fceap-111},
    {-0x1.54f431b7be1a8p-2, 0x1.0b3f6ef6ae452p-58, -0x1.64a6c40e0448cp-117},
    {-0x1.5441aecbc624ap-2, 0x1.4cffb9632be3cp-60, 0x1.60a27e297454dp-114},
    {-0x1.538f4af8f72fcp-2, -0x1.05722aa3e6ceap-56, -0x1.31e67a6d13c74p-110},
    {-0x1.52dd06347d4f5p-2, -0x1.3e28cebf6eefp-56, 0x1.38aa179492e08p-111},
    {-0x1.522ae0738a3d7p-2, -0x1.3840b263acb43p-56, -0x1.888231891aabep-111},
    {-0x1.5178d9ab5557p-2, 0x1.9ef0169c4d0bp-56, 0x1.3b39190bc5fc8p-110},
    {-0x1.50c6f1d11b97bp-2, -0x1.205f60f4fb3a9p-62, -0x1.79b322f1cb385p-116},
    {-0x1.501528da1f969p-2, -0x1.56d29f4d68818p-59, -0x1.b576e0173bef3p-115},
    {-0x1.4f637ebba981p-2, 0x1.68cb3124b9245p-56, 0x1.668171677adebp-113},
    {-0x1.4eb1f36b07183p-2, -0x1.53d1b95e5ececp-56, 0x1.83bba001801c4p-110},
    {-0x1.4e0086dd8baccp-2, 0x1.2aa1e447883d3p-56, 0x1.19e45def6ab7ap-111},
    {-0x1.4d4f3908901ap-2, 0x1.a1b1583aefa5dp-56, -0x1.6029c983898cbp-110},
    {-0x1.4c9e09e172c3dp-2, 0x1.123615b147a5fp-58, 0x1.1ef0823bae5dp-112},
    {-0x1.4becf95d97914p-2, -0x1.a2dffdc58fae8p-56, -0x1.8397faf216b38p-110},
    {-0x1.4b3c077267e9ap-2, 0x1.eda0414ae7af8p-56, 0x1.90488d4a00ffcp-110},
    {-0x1.4a8b341552b09p-2, -0x1.3d0dc8d0d273p-63, 0x1.24882dc7e5153p-118},
    {-0x1.49da7f3bcc42p-2, 0x1.d964a168ccacbp-57, -0x1.22043605d8f4bp-111},
    {-0x1.4929e8db4e6e5p-2, -0x1.22ab6386f0b5cp-59, 0x1.fea775e226d41p-115},
    {-0x1.487970e958771p-2, 0x1.a7b9a30da0b3ap-56, -0x1.daffd972a3578p-110},
    {-0x1.47c9175b6f0adp-2, -0x1.d8b804f1ad7b1p-58, -0x1.bcff4d1b6c533p-112},
    {-0x1.4718dc271c41cp-2, -0x1.d8fb4c14c56eep-56, 0x1.c866cbcc88d07p-112},
    {-0x1.4668bf41ef995p-2, -0x1.49d3a5709339ep-60, 0x1.9b9ddac47004ap-114},
    {-0x1.45b8c0a17df12p-2, -0x1.f7e305eaf5a2p-56, 0x1.c37c1e66607d4p-110},
    {-0x1.4508e03b61877p-2, -0x1.0895e4666f5b8p-57, -0x1.398d9b0e5c536p-112},
    {-0x1.44591e0539f49p-2, -0x1.a76d6dc2782dap-59, -0x1.b9af0b8c9adb8p-120},
    {-0x1.43a979f4ac27dp-2, -0x1.036a81f88d998p-57, -0x1.14dada815a2c8p-112},
    {-0x1.42f9f3ff62641p-2, 0x1.dfc20b32aeeb8p-58, -0x1.06ee9dbb5ca13p-114},
    {-0x1.424a8c1b0c3b8p-2, 0x1.bf6651d5db765p-57, 0x1.249987f189388p-112},
    {-0x1.419b423d5e8c6p-2, -0x1.5b7648704e721p-58, 0x1.5b041484bb34ap-114},
    {-0x1.40ec165c137d8p-2, 0x1.3abfd1501359dp-57, -0x1.dd1d356afe92dp-115},
    {-0x1.403d086cea79bp-2, -0x1.dae890e61064bp-57, -0x1.bcf88dff6122cp-115},
    {-0x1.3f8e1865a82ddp-2, 0x1.4dbb623073858p-59, 0x1.ad645ff193258p-120},
    {-0x1.3edf463c1683ep-2, 0x1.c852fe587def8p-57, -0x1.68ed5d278e7adp-113},
    {-0x1.3e3091e6049fbp-2, -0x1.c1455f6d1a27cp-56, 0x1.fba9fc43d3aacp-113},
    {-0x1.3d81fb5946dbcp-2, 0x1.5a154e9bd1c94p-56, -0x1.6affc1ab2e6fep-111},
    {-0x1.3cd3828bb6c5p-2, -0x1.2360d9068338ep-56, 0x1.1e06bbce2a15cp-113},
    {-0x1.3c25277333183p-2, -0x1.152d81af5713ap-56, 0x1.1154214fcfa36p-110},
    {-0x1.3b76ea059fbdcp-2, 0x1.5b3769c1a4d8ep-58, 0x1.97321df06fc2ap-114},
    {-0x1.3ac8ca38e5c5dp-2, -0x1.b843fd41b5821p-57, -0x1.5b29d25569f1dp-111},
    {-0x1.3a1ac802f3664p-2, 0x1.6cc6654272c1p-56, 0x1.477580b9d0004p-118},
    {-0x1.396ce359bbf53p-2, 0x1.5c5663663d163p-59, 0x1.1f3bb86a90a53p-114},
    {-0x1.38bf1c3337e75p-2, -0x1.1a0f4a8b6885dp-58, 0x1.ec40b5e3b5a7cp-115},
    {-0x1.3811728564cb2p-2, 0x1.0249d0381591bp-56, 0x1.ce0f0f9d08eb1p-111},
    {-0x1.3763e64645463p-2, 0x1.3dadc46953834p-57, 0x1.17d479532d8d2p-111},
    {-0x1.36b6776be1116p-2, 0x1.324f0e883859p-58, -0x1.5f12812782421p-112},
    {-0x1.360925ec44f5cp-2, 0x1.101976885e1d7p-56, 0x1.328dbe1d5cd28p-111},
    {-0x1.355bf1bd82c8bp-2, 0x1.8e2593c3a036fp-59, 0x1.64acd3b95f7fdp-115},
    {-0x1.34aedad5b168bp-2, 0x1.cc3507808a712p-58, -0x1.ef37887fa635bp-112},
    {-0x1.3401e12aecbap-2, -0x1.f95523adc5c9fp-57, -0x1.911ef48d815a6p-111},
    {-0x1.335504b355a36p-2, -0x1.289cefc927624p-59, 0x1.a8d3ecb820fcp-114},
    {-0x1.32a84565120a9p-2, 0x1.d2fd8ca1453afp-56, 0x1.136525f455fa8p-111},
    {-0x1.31fba3364cd04p-2, 0x1.c32634bd23c84p-56, 0x1.e7f22895b5897p-110},
    {-0x1.314f1e1d35ce3p-2, -0x1.22966f61a3c23p-56, -0x1.ba87290c39572p-110},
    {-0x1.30a2b61001d2bp-2, 0x1.2a75bc4295bcep-57, -0x1.547affbacdc3dp-111},
    {-0x1.2ff66b04ea9d5p-2, 0x1.5a541e6e2e36cp-56, -0x1.8a383836d81bap-110},
    {-0x1.2f4a3cf22edc2p-2, 0x1.801e8363ecdfep-57, -0x1.b380507191c23p-112},
    {-0x1.2e9e2bce12286p-2, 0x1.f3ed72e23e134p-57, 0x1.06b712956225ap-111},
    {-0x1.2df2378edd025p-2, -0x1.0b7cd95c594e9p-57, -0x1.324483a91f8c1p-112},
    {-0x1.2d46602adccefp-2, 0x1.eeee6aa0cadf1p-56, 0x1.893aab13eed6cp-110},
    {-0x1.2c9aa59863d4p-2, -0x1.edd053a9a4be7p-56, -0x1.dc4597c93a36dp-110},
    {-0x1.2bef07cdc9355p-2, 0x1.22dad7fd86088p-56, 0x1.9e1da6a6c1f4ep-110},
    {-0x1.2b4386c168f0dp-2, -0x1.2474686c60e29p-56, 0x1.c8d97ee8708d5p-110},
    {-0x1.2a982269a3dbep-2, -0x1.e6aa35e8c481ep-59, 0x1.1f944c22c3056p-114},
    {-0x1.29ecdabcdfa04p-2, -0x1.bcef70890cfa2p-57, 0x1.9e6167d799e83p-112},
    {-0x1.2941afb186b7cp-2, -0x1.6a4678ebaa3p-59, 0x1.1636bbf96a885p-113},
    {-0x1.2896a13e086a3p-2, 0x1.2fd81e96ad9dp-56, -0x1.2c13f6e0a07a9p-111},
    {-0x1.27ebaf58d8c9cp-2, -0x1.23ffa5a12c9b5p-56, 0x1.cc063e7096b73p-110},
    {-0x1.2740d9f870afcp-2, 0x1.fa32bfeb32062p-62, -0x1.fc5a2fcd02445p-117},
    {-0x1.269621134db91p-2, -0x1.e0efadd9db02ap-56, -0x1.385461e921b99p-111},
    {-0x1.25eb849ff2444p-2, -0x1.4303f76b8d911p-56, 0x1.a674ea8a8c995p-111},
    {-0x1.25410494e56c8p-2, 0x1.da7e21101b5adp-57, -0x1.e9dbda5a1ab46p-113},
    {-0x1.2496a0e8b3081p-2, 0x1.b8f2f0603a3bap-56, -0x1.d57dbe3e55d41p-110},
    {-0x1.23ec5991eba49p-2, -0x1.76eba35bbf0dfp-61, -0x1.284beb21780afp-115},
    {-0x1.23422e8724837p-2, -0x1.224c72256b1ep-57, 0x1.374038e4cc5bp-112},
    {-0x1.22981fbef797ap-2, -0x1.b53ed4fe4c507p-57, -0x1.c4761b828ccaep-111},
    {-0x1.21ee2d300381cp-2, -0x1.0c837c01c55b5p-56, 0x1.734cbcbe14c08p-115},
    {-0x1.214456d0eb8d5p-2, 0x1.50a2dca28b3edp-58, 0x1.58446cf6d5b05p-112},
    {-0x1.209a9c9857ad8p-2, -0x1.a47753929a1a1p-56, 0x1.07a2321747403p-111},
    {-0x1.1ff0fe7cf47a9p-2, 0x1.a15d801e7d762p-57, -0x1.50abaee521ad6p-114},
    {-0x1.1f477c75732dap-2, -0x1.380086ba8d004p-56, 0x1.a1fcc02093205p-111},
    {-0x1.1e9e1678899f5p-2, -0x1.64b0dd2687939p-58, 0x1.5493e011d1978p-113},
    {-0x1.1df4cc7cf242cp-2, 0x1.d3eea82071ad5p-58, 0x1.aab5484e07941p-112},
    {-0x1.1d4b9e796c245p-2, -0x1.233e2172b6715p-56, -0x1.77e8451143f4fp-113},
    {-0x1.1ca28c64bae54p-2, 0x1.94217aab35b71p-57, -0x1.445c65e2f012cp-111},
    {-0x1.1bf99635a6b95p-2, 0x1.e9575c2124912p-56, -0x1.2233884a954p-110},
    {-0x1.1b50bbe2fc63bp-2, 0x1.ad9b39bfc1532p-57, -0x1.660cbf46be06ep-111},
    {-0x1.1aa7fd638d33ep-2, -0x1.529616f79ff4ep-57, 0x1.290e0a96446a6p-115},
    {-0x1.19ff5aae2f02ep-2, 0x1.633309fd22cp-56, 0x1.066e5fa84c6bfp-111},
    {-0x1.1956d3b9bc2f9p-2, -0x1.0e75a3542856fp-58, -0x1.b52982d7e38cbp-113},
    {-0x1.18ae687d139cfp-2, 0x1.026c83180255fp-57, 0x1.87214685c7c81p-111},
    {-0x1.180618ef18adep-2, 0x1.7e4369c72b404p-59, -0x1.e080acfa2dea5p-114},
    {-0x1.175de506b342fp-2, 0x1.f6c96a2b42d54p-58, 0x1.ebea875ad7c44p-112},
    {-0x1.16b5ccbacfb73p-2, -0x1.56fbd28b40935p-56, -0x1.62a66c6742717p-111},
    {-0x1.160dd0025edd2p-2, 0x1.0876cd2f6cf95p-56, -0x1.772bdadcf120ap-110},
    {-0x1.1565eed455fc2p-2, -0x1.829024aa2ed78p-56, 0x1.6ae168a0e1e44p-111},
    {-0x1.14be2927aecd3p-2, -0x1.9790ad0bc470ap-56, -0x1.c5192052a2f4p-111},
    {-0x1.14167ef367784p-2, -0x1.ef824daaf53e9p-56, 0x1.762d1c0d45f6ep-110},
    {-0x1.136ef02e8290cp-2, -0x1.8bcf1a7db0142p-56, 0x1.9ff3d8aa29051p-111},
    {-0x1.12c77cd00713cp-2, -0x1.1522847de5d12p-56, -0x1.e2d89001adc99p-110},
    {-0x1.122024cf00641p-2, 0x1.208905425b434p-56, 0x1.1a4f7c1b1f5c4p-110},
    {-0x1.1178e8227e47ap-2, -0x1.b8ce2d07f1cb7p-56, 0x1.a01c44ae02789p-110},
    {-0x1.10d1c6c194e59p-2, -0x1.2400649dc7246p-56, 0x1.4623b462c49dp-110},
    {-0x1.102ac0a35cc1bp-2, -0x1.94404052f3458p-58, -0x1.a5265881f66fap-114},
    {-0x1.0f83d5bef2baep-2, -0x1.9e6f46f74fcdcp-56, -0x1.8eb0918a43b61p-110},
    {-0x1.0edd060b78082p-2, -0x1.2d4b610d7d4f5p-57, -0x1.fb9ab8071c6f7p-111},
    {-0x1.0e3651801234bp-2, -0x1.afc5dee549b07p-56, -0x1.f0ac1bdd92c52p-111},
    {-0x1.0d8fb813eb1efp-2, -0x1.5a21d4fe8d42ap-56, -0x1.f8ec8040961b6p-110},
    {-0x1.0ce939be30f41p-2, -0x1.7b5e2377c5d85p-57, -0x1.adb6b7be5686ap-111},
    {-0x1.0c42d676162e2p-2, 0x1.5a74e18a8bb85p-56, 0x1.b29c4cae00be8p-110},
    {-0x1.0b9c8e32d1911p-2, -0x1.e449047ca005fp-58, 0x1.6463749edfed9p-112},
    {-0x1.0af660eb9e278p-2, 0x1.440ad727f641bp-57, 0x1.47df3302890ap-112},
    {-0x1.0a504e97bb40cp-2, -0x1.b6e6690c43bf2p-56, -0x1.a6d9f146907c3p-110},
    {-0x1.09aa572e6c6d4p-2, -0x1.f9e17343426a9p-56, -0x1.99c907ea4f864p-111},
    {-0x1.09047aa6f97c7p-2, 0x1.b3c318a3f206bp-56, -0x1.13de183b0a7efp-110},
    {-0x1.085eb8f8ae799p-2, 0x1.3d8174030ad14p-57, 0x1.853d82a446f4dp-111},
    {-0x1.07b9121adba8fp-2, -0x1.ec74dc5390473p-58, 0x1.f0457121dafcep-112},
    {-0x1.07138604d5864p-2, 0x1.24e912b16ec8bp-60, -0x1.df429aec44d38p-117},
    {-0x1.066e14adf4bfdp-2, 0x1.5395cb6b1d089p-56, 0x1.74da50de7cae3p-114},
    {-0x1.05c8be0d9635ap-2, -0x1.a38ef996b0c96p-58, -0x1.79eab78f74c66p-114},
    {-0x1.0523821b1af64p-2, -0x1.334e5ddb38ce4p-57, 0x1.3116dbf2540eap-114},
    {-0x1.047e60cde83b7p-2, -0x1.08869cbf9e344p-56, -0x1.ef548ec6f1e2dp-114},
    {-0x1.03d95a1d67687p-2, -0x1.c83c8d84232cdp-58, 0x1.20c29909307d6p-112},
    {-0x1.03346e0106062p-2, 0x1.9475699c6a38ep-56, -0x1.61e2fc7503f65p-110},
    {-0x1.028f9c7035c1dp-2, 0x1.acf4f998800a7p-56, 0x1.d2b194199cd98p-115},
    {-0x1.01eae5626c691p-2, -0x1.d9f5bd0b5b348p-57, 0x1.d2c2ebf91d2d6p-111},
    {-0x1.014648cf23e85p-2, -0x1.9cacf68bda0f3p-56, 0x1.17c3e5d07fc6ap-111},
    {-0x1.00a1c6adda472p-2, -0x1.05a22e785ea23p-58, -0x1.b5f7fb3fc2ad5p-112},
    {-0x1.fffabdec234ddp-3, 0x1.22496b14b880dp-58, -0x1.93ce7886c7cadp-113},
    {-0x1.feb2233ea07cbp-3, -0x1.8de00938b4c3p-61, 0x1.8c9ae634d3dcdp-120},
    {-0x1.fd69bd4240b1fp-3, -0x1.dfe59988a89b4p-61, -0x1.09da1a5f728dcp-115},
    {-0x1.fc218be620a5fp-3, 0x1.be438c258188p-58, -0x1.f14ea779743fp-112},
    {-0x1.fad98f19652dep-3, 0x1.ad8c283d225b8p-58, -0x1.d7417f70ac054p-114},
    {-0x1.f991c6cb3b37ap-3, -0x1.ecca0cdf30143p-58, 0x1.64f89bb123836p-113},
    {-0x1.f84a32ead7c33p-3, -0x1.43a67b3c6d775p-57, -0x1.5a884cc3f0259p-111},
    {-0x1.f702d36777dfp-3, -0x1.8ae998c1dd664p-58, 0x1.9078624228b1ap-112},
    {-0x1.f5bba83060a0dp-3, -0x1.f29487b4c503bp-57, 0x1.b32f22440bb07p-111},
    {-0x1.f474b134df228p-3, 0x1.9f1df7b5daab7p-60, 0x1.d60ad904fbe27p-115},
    {-0x1.f32dee64487cp-3, -0x1.7b625f16089fap-57, 0x1.feb43bdaf5c5p-119},
    {-0x1.f1e75fadf9bdep-3, -0x1.59b44f8126332p-58, -0x1.3e8f02e241b2cp-113},
    {-0x1.f0a1050157ed6p-3, -0x1.4ee68feab651dp-57, -0x1.113aa6c6787bbp-111},
    {-0x1.ef5ade4dcffe5p-3, -0x1.7754d2238f75fp-58, -0x1.686c27db41c08p-112},
    {-0x1.ee14eb82d6ce6p-3, -0x1.38de9bc4c278p-57, -0x1.63b1e91bdfd11p-111},
    {-0x1.eccf2c8fe920bp-3, -0x1.217062a6fe69fp-58, 0x1.8323db5f741a7p-113},
    {-0x1.eb89a1648b971p-3, 0x1.916fee900b6dp-61, 0x1.ed79847d61972p-115},
    {-0x1.ea4449f04aaf5p-3, 0x1.f33919ab94074p-57, 0x1.7d5b33ca06006p-116},
    {-0x1.e8ff2622babc5p-3, -0x1.5ba67303ca32fp-57, -0x1.db3aa9a476486p-111},
    {-0x1.e7ba35eb77e2ap-3, -0x1.ec7721b26dd59p-57, 0x1.1817c00b777ccp-112},
    {-0x1.e675793a2612p-3, 0x1.e27f55713b36bp-60, -0x1.dc0f43a660a42p-114},
    {-0x1.e530effe71013p-3, 0x1.f7627ef82f3fp-57, -0x1.61924609a69b5p-111},
    {-0x1.e3ec9a280c29ap-3, -0x1.7f1fdc05ffb89p-57, -0x1.160e3e4d14d16p-112},
    {-0x1.e2a877a6b2c0fp-3, 0x1.6d10f1efcca1bp-57, -0x1.9d0f32a485fa1p-111},
    {-0x1.e164886a27b6ap-3, 0x1.108b3755b2f1fp-57, -0x1.b94a0f4fa2abp-111},
    {-0x1.e020cc6235ab5p-3, 0x1.f0adb91423f18p-57, -0x1.399f0377f0191p-111},
    {-0x1.dedd437eaef02p-3, 0x1.89594d4ed0d15p-57, -0x1.d84d4dbb2616bp-111},
    {-0x1.dd99edaf6d7e9p-3, -0x1.4cb1c548a6ce6p-59, 0x1.53714f947d129p-114},
    {-0x1.dc56cae452f5bp-3, -0x1.89449c302dccap-57, 0x1.f07ce3845ff4cp-111},
    {-0x1.db13db0d48941p-3, 0x1.8af715b0349a4p-57, -0x1.b7deac272b02p-112},
    {-0x1.d9d11e1a3f33cp-3, -0x1.f67d4fd2632b6p-57, -0x1.b195c723afae1p-112},
    {-0x1.d88e93fb2f451p-3, -0x1.f7fb96815e081p-57, 0x1.b42ad00dc4bc8p-111},
    {-0x1.d74c3ca018c9cp-3, -0x1.5be85f7382f38p-58, -0x1.e5b2dc760b259p-113},
    {-0x1.d60a17f903514p-3, 0x1.50df841a71b7ap-57, 0x1.01a45b45d1523p-113},
    {-0x1.d4c825f5fdf1dp-3, 0x1.9fbc41adc403dp-57, -0x1.95e0764787ce6p-111},
    {-0x1.d38666871f467p-3, 0x1.4b38932bc0bedp-60, 0x1.bb90adf0b744bp-114},
    {-0x1.d244d99c85672p-3, 0x1.7f376f8905a1p-61, -0x1.d8fd8409d28a3p-120},
    {-0x1.d1037f2655e7bp-3, 0x1.3f3adb7b71cbcp-58, -0x1.e03fc22bd8feep-114},
    {-0x1.cfc25714bdcfep-3, -0x1.5cd380e441e64p-58, -0x1.3b0e1d529947dp-115},
    {-0x1.ce816157f1985p-3, 0x1.6ba2099514bdbp-57, -0x1.1d9b79f4b00fp-111},
    {-0x1.cd409de02d262p-3, 0x1.f58c1c46760d3p-59, 0x1.8726875d6b0ecp-120},
    {-0x1.cc000c9db3c52p-3, -0x1.67a2a8500729ep-58, 0x1.8a96d3db630d3p-113},
    {-0x1.cabfad80d023dp-3, -0x1.d9b850871f07bp-57, -0x1.95cd24023680bp-112},
    {-0x1.c97f8079d44ecp-3, -0x1.41a8c6e6c4ee7p-57, -0x1.43d1ccdbb5596p-111},
    {-0x1.c83f857919ac2p-3, -0x1.0c0192941d5f4p-57, -0x1.8021ed7fa1df8p-111},
    {-0x1.c6ffbc6f00f71p-3, 0x1.ae58b2c57a4a5p-57, -0x1.0ec39c9a8a2e5p-111},
    {-0x1.c5c0254bf23a8p-3, 0x1.05184bd38a149p-59, -0x1.46811adf16793p-115},
    {-0x1.c480c0005cccfp-3, -0x1.49abc89ceca67p-57, -0x1.af7321f7ac879p-116},
    {-0x1.c3418c7cb74d4p-3, 0x1.da1b91fae99f9p-57, -0x1.9a965c8ea9665p-116},
    {-0x1.c2028ab17f9b5p-3, -0x1.c11aa3853a5fp-57, -0x1.5d8d8fd49ee66p-111},
    {-0x1.c0c3ba8f3ad64p-3, -0x1.548e7f569f9dbp-60, -0x1.9ac94ff6906c6p-115},
    {-0x1.bf851c067555cp-3, 0x1.c9302152b2212p-58, 0x1.7534d51e93986p-112},
    {-0x1.be46af07c2a85p-3, 0x1.a377857d32cep-59, -0x1.8fcee029c4079p-115},
    {-0x1.bd087383bd8aap-3, 0x1.1165504ad749ep-59, 0x1.1555826b9dff3p-114},
    {-0x1.bbca696b07e81p-3, 0x1.215c0d9dc06b5p-60, 0x1.73aac873e0cdep-114},
    {-0x1.ba8c90ae4ad19p-3, -0x1.afe88865b42bdp-57, -0x1.cd55032c8cf17p-112},
    {-0x1.b94ee93e367cap-3, 0x1.f51d24b75cf86p-57, 0x1.302f864d6ded5p-111},
    {-0x1.b811730b823d4p-3, 0x1.d7c46328983c6p-58, 0x1.7d6b5f808bb17p-112},
    {-0x1.b6d42e06ec818p-3, -0x1.944a90d3731afp-57, 0x1.9409b80dffdf4p-113},
    {-0x1.b5971a213acd9p-3, 0x1.35f155b885f1fp-58, 0x1.b8b4e17342b66p-113},
    {-0x1.b45a374b39b81p-3, 0x1.86ef6381ebacp-59, 0x1.9d972864ef28ep-113},
    {-0x1.b31d8575bce3bp-3, 0x1.0d4eace1aa537p-59, 0x1.d9b2ac790dd0bp-113},
    {-0x1.b1e104919efd1p-3, 0x1.4fb4d0198c1ep-57, -0x1.4701ef0c427dp-113},
    {-0x1.b0a4b48fc1b44p-3, 0x1.6ab87331d9cbfp-58, -0x1.26db1afe9be78p-113},
    {-0x1.af6895610dbadp-3, 0x1.c117ef526ec62p-58, -0x1.1480d0bd84dc6p-112},
    {-0x1.ae2ca6f672bd8p-3, 0x1.a4a356155f779p-57, -0x1.5835ccabd47a5p-111},
    {-0x1.acf0e940e76p-3, -0x1.874fcc9c0defdp-58, 0x1.67dfcaa14c222p-112},
    {-0x1.abb55c31693aep-3, -0x1.a9a875993ea8ap-59, -0x1.961e9b2943affp-113},
    {-0x1.aa79ffb8fcd48p-3, 0x1.1dc7e4eaac512p-57, 0x1.45ee40b6f445bp-111},
    {-0x1.a93ed3c8ad9e5p-3, -0x1.bcafa9de97202p-57, -0x1.ccdcee3115f1fp-111},
    {-0x1.a803d8518df03p-3, -0x1.2f0fe527982fdp-57, 0x1.a380ee29aa75p-114},
    {-0x1.a6c90d44b704cp-3, 0x1.67e06f618b545p-57, 0x1.ee88f2ffab8acp-111},
    {-0x1.a58e729348f4p-3, -0x1.d5411546c2863p-58, 0x1.476aa180587cdp-115},
    {-0x1.a454082e6ab03p-3, 0x1.e0df823a3cb3dp-58, -0x1.cfb9f414c5ae8p-113},
    {-0x1.a319ce074a01p-3, 0x1.c08a335e549bp-57, -0x1.c59b1cece74b6p-111},
    {-0x1.a1dfc40f1b7f1p-3, 0x1.ce009e6f018ffp-57, -0x1.bad64a00de609p-111},
    {-0x1.a0a5ea371a91p-3, 0x1.433ba68e76c4fp-59, -0x1.3d314e41abcbcp-113},
    {-0x1.9f6c407089663p-3, 0x1.52979a7e86605p-57, -0x1.3ded7c64d5883p-111},
    {-0x1.9e32c6acb0f2cp-3, -0x1.76f03ed2ae2fp-58, 0x1.968e355bfc962p-112},
    {-0x1.9cf97cdce0ec1p-3, 0x1.e779df58e47ddp-59, -0x1.c6e6f5c975de4p-113},
    {-0x1.9bc062f26fc3bp-3, 0x1.bf9fd864ac808p-58, -0x1.52716306c8ba7p-116},
    {-0x1.9a8778debaa3ap-3, -0x1.28fbfb0e3f0fcp-58, 0x1.e0c5de51cd339p-113},
    {-0x1.994ebe93256a5p-3, -0x1.2251797c49c94p-58, -0x1.fdaa510dff499p-113},
    {-0x1.981634011aa74p-3, 0x1.64c2df743bd5ap-57, 0x1.dcec417de42b7p-113},
    {-0x1.96ddd91a0b959p-3, -0x1.5e239ede565d9p-57, 0x1.d625f4d1641a7p-111},
    {-0x1.95a5adcf70182p-3, -0x1.8a16283fdbd1cp-57, 0x1.e04b19df57e3p-113},
    {-0x1.946db212c6b69p-3, -0x1.d8e9940573614p-57, -0x1.d158c042ba7b2p-112},
    {-0x1.9335e5d594985p-3, -0x1.d8757a8fb3347p-57, 0x1.53a8ca7cd00d4p-111},
    {-0x1.91fe49096581ep-3, 0x1.9e19ebc79cc44p-57, -0x1.eecca0c80a798p-111},
    {-0x1.90c6db9fcbcdbp-3, 0x1.357718d7ca4cfp-58, -0x1.36d3f41fee62dp-112},
    {-0x1.8f8f9d8a606bbp-3, -0x1.241186764f012p-60, -0x1.c17990c5774fdp-114},
    {-0x1.8e588ebac2dc1p-3, -0x1.d2acb445001d8p-58, 0x1.4c686d4116462p-115},
    {-0x1.8d21af2299298p-3, 0x1.62e2a376872b1p-64, -0x1.1a40089ecdb13p-118},
    {-0x1.8beafeb38fe8fp-3, 0x1.54aae92cd0b87p-59, 0x1.c0cfdaa7edff9p-114},
    {-0x1.8ab47d5f5a30dp-3, 0x1.b7afa2b97086dp-58, 0x1.b7822e24bbdb2p-112},
    {-0x1.897e2b17b19a6p-3, 0x1.4f380cbe9dbe8p-57, -0x1.bd4af8af36a9dp-111},
    {-0x1.884807ce56392p-3, 0x1.990b578ed3a8bp-58, -0x1.693681b02038cp-112},
    {-0x1.871213750e994p-3, 0x1.a97a0ca115d6p-57, 0x1.2d571f46fd66dp-111},
    {-0x1.85dc4dfda7bc2p-3, -0x1.b609060374375p-57, 0x1.59018aa49324fp-111},
    {-0x1.84a6b759f512dp-3, 0x1.6156fc3047cf8p-59, 0x1.c8005c0616955p-113},
    {-0x1.83714f7bd07b6p-3, 0x1.c507a5d312963p-57, -0x1.fca100ffa00c6p-113},
    {-0x1.823c16551a3cp-3, -0x1.6dcd318f4187ep-57, -0x1.f481eacf6db47p-113},
    {-0x1.81070bd7b9007p-3, -0x1.0814cd05cc8bfp-58, 0x1.593b3d0eaf61ep-115},
    {-0x1.7fd22ff599d4cp-3, 0x1.5bf457b7d1812p-58, -0x1.2e2c7514bc2b4p-114},
    {-0x1.7e9d82a0b022bp-3, -0x1.93f481c9e004bp-59, 0x1.601f4068bb5b4p-113},
    {-0x1.7d6903caf5acdp-3, 0x1.0b17c301d6e14p-57, 0x1.ef2a423fbdeafp-113},
    {-0x1.7c34b3666a8bbp-3, -0x1.bc0da2f07f596p-59, 0x1.9bda704e73fbfp-113},
    {-0x1.7b0091651528bp-3, -0x1.10d3e606a318fp-58, -0x1.777267492e485p-112},
    {-0x1.79cc9db9023bfp-3, -0x1.a8375e70bcd4ap-58, -0x1.f894889e214f5p-112},
    {-0x1.7898d85444c74p-3, -0x1.be3dbaf3ec804p-60, -0x1.5c3891a985117p-114},
    {-0x1.77654128f6127p-3, -0x1.0eb7c9a39efdfp-57, 0x1.0fcd88de98518p-112},
    {-0x1.7631d82935a84p-3, 0x1.8dc7c5f3e101cp-57, 0x1.9f2aa88cdbd0cp-112},
    {-0x1.74fe9d4729526p-3, 0x1.2a4dc4bdc31eep-58, -0x1.0e8f17d9e0fd2p-112},
    {-0x1.73cb9074fd14dp-3, 0x1.721a000b4cf01p-57, -0x1.c8884825ac5cdp-112},
    {-0x1.7298b1a4e32b6p-3, -0x1.74e43ce3829afp-58, 0x1.56aee98b08795p-114},
    {-0x1.716600c914055p-3, -0x1.855f3b0e0e1cdp-59, 0x1.80c22a3badc77p-113},
    {-0x1.70337dd3ce418p-3, -0x1.4b8a5eab9bb09p-57, -0x1.61c92faf54992p-111},
    {-0x1.6f0128b756ab9p-3, 0x1.37967087859b9p-59, -0x1.a3ef3637e22a4p-113},
    {-0x1.6dcf0165f8373p-3, 0x1.32cb983673c4bp-59, -0x1.4551b2f2337f1p-113},
    {-0x1.6c9d07d203fc4p-3, 0x1.fafd9b2dc9d46p-62, 0x1.c61124f0e4458p-116},
    {-0x1.6b6b3bedd1351p-3, -0x1.69d3269c09638p-57, -0x1.8dd04e43035c8p-111},
    {-0x1.6a399dabbd383p-3, -0x1.76332bd4b341fp-57, -0x1.f3165ace952dfp-113},
    {-0x1.69082cfe2b76ap-3, 0x1.30df48699e2a3p-57, 0x1.55bc4733fffcdp-112},
    {-0x1.67d6e9d78577p-3, 0x1.0185383697ee2p-59, 0x1.29e82b21d0664p-113},
    {-0x1.66a5d42a3ad33p-3, 0x1.058abffad00e4p-57, -0x1.04e6b058efb0bp-114},
    {-0x1.6574ebe8c1339p-3, -0x1.c5961e173bc82p-57, -0x1.1f4f00eff4802p-111},
    {-0x1.64443105944bcp-3, -0x1.86c0a06457968p-59, -0x1.2d69333c4ab01p-114},
    {-0x1.6313a37335d76p-3, -0x1.cab0de1592fbp-58, -0x1.dfddfa1dfa2c8p-112},
    {-0x1.61e343242d95ep-3, 0x1.89a04c9e7df84p-58, 0x1.5820a31e7932p-114},
    {-0x1.60b3100b09474p-3, -0x1.526cee0fd7f4ap-57, 0x1.c6eb2bd04ba6cp-114},
    {-0x1.5f830a1a5ca9p-3, -0x1.2d31ff83776ffp-57, 0x1.5f40cfceb83a5p-113},
    {-0x1.5e533144c1718p-3, -0x1.b8189ade2b075p-57, 0x1.46afd7d0c1e41p-111},
    {-0x1.5d23857cd74d2p-3, -0x1.1e5ba6e7abbep-57, -0x1.485deab9434fep-112},
    {-0x1.5bf406b543dbp-3, 0x1.1f5b44c0df7f7p-61, 0x1.25a7abe3c668p-115},
    {-0x1.5ac4b4e0b2a89p-3, 0x1.46c5064e63dc5p-67, 0x1.5b04ac98c6973p-121},
    {-0x1.59958ff1d52f4p-3, 0x1.e65da72814af4p-58, -0x1.7f2f64dd423c2p-112},
    {-0x1.586697db62cefp-3, -0x1.e197a32d11711p-58, 0x1.bd2ca891585e3p-112},
    {-0x1.5737cc9018cddp-3, 0x1.00b28ef013c72p-57, 0x1.3b4070f5c1636p-111},
    {-0x1.56092e02ba514p-3, 0x1.5bf97662684fdp-57, 0x1.384dd3f3a8846p-111},
    {-0x1.54dabc26105d3p-3, 0x1.42346e5e4fa23p-58, -0x1.1af71d43a90c4p-112},
    {-0x1.53ac76ece9ce7p-3, 0x1.7aaf1b455ff72p-61, -0x1.0d05c18d4b4b8p-115},
    {-0x1.527e5e4a1b58dp-3, 0x1.b8d4b411cadffp-60, -0x1.48df9c14bb2ccp-114},
    {-0x1.515072307f838p-3, -0x1.8bd981aef6634p-57, 0x1.46a264591f02ep-116},
    {-0x1.5022b292f6a45p-3, -0x1.0ff9b512dbc1dp-59, -0x1.35a191b593025p-114},
    {-0x1.4ef51f6466de5p-3, 0x1.e1bc6e6559b4bp-57, -0x1.b837ef7ba62fp-116},
    {-0x1.4dc7b897bc1c7p-3, -0x1.b60ae1ff0e82ep-59, 0x1.2d573841dc37dp-114},
    {-0x1.4c9a7e1fe80fap-3, -0x1.beea1b776602p-57, 0x1.941a43686185ep-111},
    {-0x1.4b6d6fefe22a5p-3, -0x1.fcf56e7951abbp-58, -0x1.f475406b2a313p-112},
    {-0x1.4a408dfaa79d7p-3, 0x1.00f234451bafcp-57, -0x1.3fc4b4811d87ap-113},
    {-0x1.4913d8333b563p-3, 0x1.0d5604930f137p-58, -0x1.046ddd0c49961p-112},
    {-0x1.47e74e8ca5f7ap-3, 0x1.76b6e04062c58p-57, -0x1.327ab3c4b38f3p-112},
    {-0x1.46baf0f9f5db8p-3, -0x1.717c37bdf2e08p-57, -0x1.2ed433edcc5ffp-111},
    {-0x1.458ebf6e3f0abp-3, -0x1.f0f95c049c0dap-63, -0x1.52b02175c3f59p-117},
    {-0x1.4462b9dc9b3dcp-3, 0x1.85388d830c709p-59, 0x1.a061c928f7f8cp-114},
    {-0x1.4336e03829d61p-3, -0x1.2ea1670abb534p-58, -0x1.8972466cd58d6p-112},
    {-0x1.420b32740fdd6p-3, -0x1.8e9bd2fbbdd69p-57, 0x1.c1aa7a6a049a1p-114},
    {-0x1.40dfb08378004p-3, 0x1.4eb0ec2125ec3p-60, -0x1.303f30772d344p-114},
    {-0x1.3fb45a59928cap-3, 0x1.d87e6a354d057p-57, 0x1.55cfc4715d0cfp-111},
    {-0x1.3e892fe9956d8p-3, -0x1.05914d5248e01p-57, 0x1.95a2317551e09p-111},
    {-0x1.3d5e3126bc281p-3, 0x1.e83d7b49da757p-57, -0x1.cfc83d6a1310cp-112},
    {-0x1.3c335e0447d71p-3, -0x1.b6229516bd295p-57, -0x1.f52d1f7fc8a2bp-112},
    {-0x1.3b08b6757f2a7p-3, -0x1.5e1ad9be0a4cdp-57, 0x1.f5bab92beba49p-112},
    {-0x1.39de3a6dae615p-3, -0x1.1f32ce95f1485p-57, 0x1.d11b5106e9008p-113},
    {-0x1.38b3e9e027477p-3, 0x1.98a8b82ff1eb3p-57, -0x1.408d8c505c365p-112},
    {-0x1.3789c4c041335p-3, 0x1.9ddd9670d0227p-57, -0x1.aa1642585a54fp-111},
    {-0x1.365fcb0159014p-3, -0x1.bea08d2dca256p-57, 0x1.bf1efc9fe606ep-111},
    {-0x1.3535fc96d1114p-3, -0x1.b70ec7ead9fd5p-57, -0x1.2d1217d13788dp-112},
    {-0x1.340c59741142dp-3, -0x1.18413163ccbcfp-59, 0x1.0d78e35499a19p-113},
    {-0x1.32e2e18c86f34p-3, 0x1.f64f363bad18cp-58, -0x1.f25f88ed8f1edp-112},
    {-0x1.31b994d3a4f86p-3, 0x1.1238b5efe0665p-57, -0x1.108899fc9cefp-111},
    {-0x1.3090733ce39f7p-3, -0x1.15f13614f70d5p-58, 0x1.6319744027ff5p-113},
    {-0x1.2f677cbbc0a98p-3, -0x1.42160f40d56bbp-60, 0x1.7a76869060477p-114},
    {-0x1.2e3eb143bf464p-3, -0x1.a138800b72ca1p-60, 0x1.605a128fc269bp-116},
    {-0x1.2d1610c86813dp-3, -0x1.d997036941a6dp-60, -0x1.a284246b7ac2ep-114},
    {-0x1.2bed9b3d49192p-3, -0x1.f55290349adeap-57, -0x1.ddfb038270a04p-111},
    {-0x1.2ac55095f5c5bp-3, 0x1.2b68636453e34p-57, -0x1.b4ac1323e91f5p-111},
    {-0x1.299d30c606ea4p-3, -0x1.03cee046c540dp-59, 0x1.bb17322de8b2bp-113},
    {-0x1.28753bc11aba2p-3, 0x1.7394d9fa33313p-57, 0x1.896284b3931fp-111},
    {-0x1.274d717ad4c57p-3, 0x1.e8bed314db6dfp-57, 0x1.b52776035f9cbp-111},
    {-0x1.2625d1e6ddf55p-3, -0x1.4e87b0e13f0a5p-59, 0x1.64ce492a3a409p-113},
    {-0x1.24fe5cf8e48cap-3, 0x1.23b29de5a06b4p-57, -0x1.0b244afe303e4p-114},
    {-0x1.23d712a49c201p-3, -0x1.51c7e9efae297p-57, 0x1.49309bfb61ce3p-111},
    {-0x1.22aff2ddbd973p-3, 0x1.fcd60d2c3ff0cp-58, -0x1.5737a392fbfc5p-112},
    {-0x1.2188fd9807266p-3, -0x1.a3015e71fdb2bp-57, -0x1.ea611b4de6a2p-113},
    {-0x1.206232c73c4d5p-3, 0x1.adfa88d415f29p-58, 0x1.f621824018a1bp-113},
    {-0x1.1f3b925f25d44p-3, -0x1.08b27be4e6b15p-57, 0x1.4858382cab72ap-111},
    {-0x1.1e151c5391c76p-3, 0x1.d8150e4fe4863p-57, -0x1.3b1470724c7b3p-113},
    {-0x1.1ceed09853755p-3, -0x1.e3736a838a6b8p-63, 0x1.98e91dd6865fp-118},
    {-0x1.1bc8af21436b4p-3, 0x1.37046aaba7ee9p-57, 0x1.da6f47ef691c7p-113},
    {-0x1.1aa2b7e23f729p-3, -0x1.6e4438993442p-57, -0x1.4f57fa67e4b9cp-111},
    {-0x1.197ceacf2a8d3p-3, -0x1.84caf6736734ep-60, -0x1.2ce67f241b6a1p-114},
    {-0x1.185747dbecf34p-3, 0x1.1ee90992dcbabp-58, -0x1.b26aa5644e1c7p-112},
    {-0x1.1731cefc740f2p-3, -0x1.273660c5ff481p-58, -0x1.1751f38392e0ep-113},
    {-0x1.160c8024b27bp-3, 0x1.355bfd870afebp-59, -0x1.34da156d197b3p-117},
    {-0x1.14e75b489fff1p-3, 0x1.5f32403cdc7cap-57, -0x1.834ffdb21154ap-111},
    {-0x1.13c2605c398bfp-3, -0x1.da26b09af7476p-57, -0x1.c2c60ac92cc6bp-115},
    {-0x1.129d8f53813bp-3, 0x1.f9df52f468c8cp-57, 0x1.bae39140f69aep-112},
    {-0x1.1178e8227e47ap-3, 0x1.0e63a5f01c693p-58, -0x1.03c776a3fb0efp-112},
    {-0x1.10546abd3d104p-3, 0x1.612b8ba745fc9p-57, -0x1.8ab452392fc5cp-113},
    {-0x1.0f301717cf0fbp-3, 0x1.f8835d0d8979fp-57, 0x1.5ad07b593cef5p-113},
    {-0x1.0e0bed264add9p-3, -0x1.d075d6a937509p-57, 0x1.4f27ee64eb8c9p-111},
    {-0x1.0ce7ecdccc28bp-3, -0x1.1b57fea88da98p-59, 0x1.0fd75c8908d22p-114},
    {-0x1.0bc4162f73b66p-3, -0x1.439dece14a76fp-59, -0x1.46dbfb2c40778p-114},
    {-0x1.0aa06912675d5p-3, -0x1.68a3f37b5ce5ap-58, -0x1.313fa5e463af1p-112},
    {-0x1.097ce579d204bp-3, -0x1.6c2da6528816ap-57, 0x1.e3f516292ece7p-112},
    {-0x1.08598b59e3a07p-3, 0x1.fd7009902bf32p-57, 0x1.a85a07274e01dp-112},
    {-0x1.07365aa6d12dfp-3, -0x1.6d21f8913536dp-57, 0x1.fed524c566198p-111},
    {-0x1.06135354d4b19p-3, 0x1.575f2fc45ac69p-58, 0x1.addfdddf96593p-112},
    {-0x1.04f075582d34bp-3, 0x1.16b387fbfd59fp-58, 0x1.aca3d7fbe4caep-117},
    {-0x1.03cdc0a51ec0dp-3, -0x1.19e2d3f8b7d1p-57, -0x1.471637376842dp-114},
    {-0x1.02ab352ff25f6p-3, -0x1.fb5d569b2affcp-57, 0x1.ca0c4ae37e568p-118},
    {-0x1.0188d2ecf613ep-3, -0x1.451cff9dfe3fbp-59, 0x1.6267a6e625ff3p-117},
    {-0x1.006699d07cdc1p-3, -0x1.0a608d0dc2c1p-57, 0x1.ef11ed65b4b82p-112},
    {-0x1.fe89139dbd565p-4, 0x1.ac9f4215f9394p-58, -0x1.d23d841377071p-112},
    {-0x1.fc4545b8f0ce3p-4, 0x1.e155376fe2124p-60, 0x1.15391737a7f9cp-116},
    {-0x1.fa01c9db57ce7p-4, -0x1.1c0b6eb19fd48p-60, 0x1.1b721881e96c8p-116},
    {-0x1.f7be9fedbfdedp-4, 0x1.7d2b2b3bc618ap-59, 0x1.e173eccd8ab26p-113},
    {-0x1.f57bc7d9005dbp-4, 0x1.d361574fb24e2p-58, 0x1.bb1da9ea4e2acp-113},
    {-0x1.f3394185fa7afp-4, 0x1.8cf62f68488a3p-58, -0x1.8af9e2fdde1dap-113},
    {-0x1.f0f70cdd992e4p-4, -0x1.9db09cb07729cp-58, -0x1.1273de4e4920fp-114},
    {-0x1.eeb529c8d1366p-4, 0x1.af6fc37066e43p-59, -0x1.aa22af8aa54a3p-113},
    {-0x1.ec739830a1126p-4, -0x1.eea033743f95bp-58, 0x1.b8603eb4ae30bp-114},
    {-0x1.ea3257fe10f77p-4, -0x1.551f9189e8d23p-59, -0x1.6229f2b2f763ep-113},
    {-0x1.e7f1691a32d3ap-4, -0x1.7990e21019877p-58, -0x1.9d3ed2c490f67p-112},
    {-0x1.e5b0cb6e22427p-4, -0x1.13b34d95f5bfdp-62, -0x1.756c7d4a3e1e5p-116},
    {-0x1.e3707ee30487bp-4, -0x1.9399d9aaf3b33p-59, 0x1.4f28e8bf87027p-113},
    {-0x1.e1308362088d8p-4, -0x1.b5f20033f23e5p-58, -0x1.a3e6ce74bf386p-112},
    {-0x1.def0d8d466dbbp-4, -0x1.0efb45962e028p-58, 0x1.757142c142052p-112},
    {-0x1.dcb17f2361939p-4, 0x1.e6916e1aa832ep-59, -0x1.584df3e0fd096p-114},
    {-0x1.da7276384469ep-4, -0x1.401fa71733017p-58, 0x1.0554118a2fe2ep-112},
    {-0x1.d833bdfc64a3bp-4, -0x1.407408694ff44p-61, -0x1.ab3657270b11ep-116},
    {-0x1.d5f55659210e1p-4, 0x1.b19f3d5cb5706p-59, 0x1.2d8483e455e8cp-118},
    {-0x1.d3b73f37e1f9dp-4, 0x1.96612d7fc4bbfp-60, -0x1.6aef2d86ec1e7p-116},
    {-0x1.d179788219362p-4, 0x1.b12841044a96cp-58, -0x1.65aff3504fc47p-114},
    {-0x1.cf3c0221420cbp-4, 0x1.6932444cd2225p-58, 0x1.484cb86a608f7p-117},
    {-0x1.ccfedbfee13a8p-4, -0x1.32fe71255a574p-60, 0x1.e586423eb6642p-117},
    {-0x1.cac2060484ea4p-4, 0x1.98cec2f7d4ep-59, -0x1.6f9d97b35fa84p-114},
    {-0x1.c885801bc4b2p-4, 0x1.5c734aa6598fcp-58, -0x1.234489a7db1ffp-113},
    {-0x1.c6494a2e418ap-4, 0x1.faa6f9d8d2ed1p-59, 0x1.397a4bfc24baap-113},
    {-0x1.c40d6425a5cb4p-4, -0x1.987464c3722b2p-58, 0x1.1ae7ba401f0aep-113},
    {-0x1.c1d1cdeba5262p-4, -0x1.0723a023737a2p-59, 0x1.95b1228af4a37p-113},
    {-0x1.bf968769fca18p-4, 0x1.06e4fb7af9c69p-58, 0x1.656dc8c3c5fffp-112},
    {-0x1.bd5b908a72922p-4, -0x1.4475d09e61166p-58, -0x1.a102e89a8275ap-112},
    {-0x1.bb20e936d6976p-4, -0x1.f2ae991c88432p-62, -0x1.994814519a16cp-116},
    {-0x1.b8e6915901959p-4, -0x1.dfc823ef621ap-59, 0x1.57955866706f1p-115},
    {-0x1.b6ac88dad5b1dp-4, 0x1.002bf768e52dp-58, -0x1.6a6e9bac4ae3cp-112},
    {-0x1.b472cfa63e48bp-4, -0x1.5b8fe8b116117p-59, 0x1.85a8030d16e6ap-116},
    {-0x1.b23965a52ff04p-4, 0x1.e9dd426e0f27bp-58, 0x1.b18de43cad2d1p-112},
    {-0x1.b0004ac1a86adp-4, 0x1.a1f901a9969b1p-59, 0x1.8a02d0c87958p-114},
    {-0x1.adc77ee5aea8ep-4, -0x1.d7d8f39bee658p-58, 0x1.27e257304ec44p-115},
    {-0x1.ab8f01fb52bfbp-4, -0x1.f748f4eb06e1ep-59, -0x1.052ffccb0392ep-117},
    {-0x1.a956d3ecade6p-4, 0x1.cacff4ed42aa4p-58, 0x1.bd51860b6c962p-113},
    {-0x1.a71ef4a3e26f2p-4, -0x1.1ec807efaa23cp-64, -0x1.1ec86609cced2p-119},
    {-0x1.a4e7640b1bc38p-4, 0x1.9b5ca203e4259p-58, 0x1.9c673856e63ddp-112},
    {-0x1.a2b0220c8e5fap-4, -0x1.631cd6fb7e185p-59, -0x1.25eca330c784bp-113},
    {-0x1.a0792e9277cadp-4, -0x1.fc9b2957205c6p-58, 0x1.010e49a198d13p-112},
    {-0x1.9e4289871e964p-4, 0x1.805ed7a8c7be3p-58, -0x1.48bd75f0b03a2p-113},
    {-0x1.9c0c32d4d254dp-4, 0x1.627a0e199f569p-58, 0x1.cca823339e0e1p-113},
    {-0x1.99d62a65eb96fp-4, -0x1.1f60d114262cap-59, 0x1.4295ec76073bp-113},
    {-0x1.97a07024cbe6ep-4, 0x1.82e641279cfb5p-61, -0x1.2a6730b2e200ep-115},
    {-0x1.956b03fbddc3fp-4, 0x1.7bf803c931576p-58, 0x1.bc7d6d68e2299p-114},
    {-0x1.9335e5d594988p-4, 0x1.478a85704ccb7p-58, -0x1.112e6b065fe5ep-113},
    {-0x1.9101159c6cbd7p-4, -0x1.6e77e02d654e5p-59, -0x1.ccbc119422db8p-115},
    {-0x1.8ecc933aeb6e2p-4, 0x1.9be67f7aa7546p-61, 0x1.13314953412f3p-116},
    {-0x1.8c985e9b9ec7ep-4, -0x1.140de7fe5172dp-59, -0x1.7a522fb9983bp-115},
    {-0x1.8a6477a91dc29p-4, 0x1.3d4190a482421p-58, 0x1.0af92664e6898p-113},
    {-0x1.8830de4e082c4p-4, 0x1.44863709960ddp-59, 0x1.15cdf1ea11ecap-114},
    {-0x1.85fd927506a46p-4, 0x1.0665c3071db3dp-62, 0x1.cd7a051f4dfb8p-118},
    {-0x1.83ca9408ca993p-4, -0x1.835d131f45b7cp-59, -0x1.c201e0e979af4p-113},
    {-0x1.8197e2f40e3fp-4, 0x1.230690020895fp-59, -0x1.0f330dc01d873p-113},
    {-0x1.7f657f21948e7p-4, 0x1.3d780a165be76p-58, 0x1.089061697762fp-114},
    {-0x1.7d33687c293c8p-4, 0x1.0f063e63e7076p-58, -0x1.abf48af451e8ep-112},
    {-0x1.7b019eeea0baap-4, 0x1.eca22f6e5852cp-58, -0x1.6e73424c72d29p-112},
    {-0x1.78d02263d82d7p-4, -0x1.cbca5b4fdb87ep-58, 0x1.f77942ba54567p-113},
    {-0x1.769ef2c6b5688p-4, 0x1.e71892b561b6dp-63, 0x1.c975ee0e22becp-117},
    {-0x1.746e100226edbp-4, 0x1.4b70f10e93174p-59, 0x1.afb66438ca08fp-115},
    {-0x1.723d7a0123e18p-4, -0x1.7709fde11b1d1p-58, -0x1.2b11fb8ea6b8p-113},
    {-0x1.700d30aeac0e8p-4, -0x1.a36a677b4c8b2p-59, 0x1.8747b9d920b79p-113},
    {-0x1.6ddd33f5c7d71p-4, -0x1.1d0520d40c917p-58, -0x1.594b0644987cfp-114},
    {-0x1.6bad83c1883bap-4, -0x1.ae60449356c12p-58, 0x1.2c5656e62d437p-112},
    {-0x1.697e1ffd06cbap-4, 0x1.81d4bda893dcdp-58, 0x1.a14718d22336ap-112},
    {-0x1.674f089365a78p-4, -0x1.ca64e9980e048p-59, 0x1.1d4954c1a8e81p-118},
    {-0x1.65203d6fcf7a4p-4, 0x1.92fccd9b29fb2p-59, 0x1.83ccafab249eep-113},
    {-0x1.62f1be7d7774ap-4, 0x1.5fb58f1376e6ep-63, -0x1.41f31e1316e26p-117},
    {-0x1.60c38ba799459p-4, 0x1.bbc513ed6a1cap-58, -0x1.1c5f57caca151p-112},
    {-0x1.5e95a4d9791cdp-4, 0x1.4c78ba3a3baf6p-58, -0x1.4999b35ad6fe6p-112},
    {-0x1.5c6809fe639e8p-4, 0x1.a4d954fc94bb3p-58, 0x1.f6d4c085112f8p-112},
    {-0x1.5a3abb01ade21p-4, -0x1.e4f357d0bf567p-59, -0x1.aa6c06a591d32p-115},
    {-0x1.580db7ceb56fdp-4, 0x1.f13419f2acc8dp-58, 0x1.2c430d39bfe12p-112},
    {-0x1.55e10050e0382p-4, -0x1.9a0629e3973e4p-58, -0x1.4ec0e065685ccp-112},
    {-0x1.53b494739c906p-4, 0x1.d759f2aab6892p-58, 0x1.ad6d6b011d3b6p-113},
    {-0x1.5188742261311p-4, -0x1.996258b3d8a77p-60, -0x1.8ea22b9f1028cp-116},
    {-0x1.4f5c9f48ad2b5p-4, 0x1.4f69bf038183cp-58, -0x1.ac3df4c1ef306p-112},
    {-0x1.4d3115d207eacp-4, -0x1.da7d0b1e10b2fp-60, -0x1.7d34a76de4fddp-114},
    {-0x1.4b05d7aa012e4p-4, -0x1.d6377c9b8a54dp-58, 0x1.b7f9142083543p-112},
    {-0x1.48dae4bc3101dp-4, -0x1.b90461005f525p-59, -0x1.2fd2e7065f38dp-114},
    {-0x1.46b03cf437bc4p-4, 0x1.eb43c275a78bfp-59, 0x1.d89d7c3a35ec3p-113},
    {-0x1.4485e03dbdfbp-4, -0x1.3ba349aadbc6dp-58, -0x1.6af159e2bad12p-114},
    {-0x1.425bce84749b6p-4, 0x1.a75bcc4a21d76p-58, 0x1.df4a375cad339p-112},
    {-0x1.403207b414b79p-4, -0x1.a95502af7fe71p-58, -0x1.e50367faf3a3p-112},
    {-0x1.3e088bb85fa3ep-4, 0x1.6e84799c0c69ep-58, 0x1.12bef2573dfa3p-115},
    {-0x1.3bdf5a7d1ee5ep-4, -0x1.f52eda76b68acp-60, -0x1.e305686627343p-114},
    {-0x1.39b673ee24353p-4, 0x1.515982a6631dfp-61, 0x1.b30ed49d1dd12p-116},
    {-0x1.378dd7f74970fp-4, 0x1.2d70e0535f54fp-60, -0x1.1ba63eb4b95a9p-114},
    {-0x1.3565868470a2cp-4, -0x1.86006b6a0fa94p-58, -0x1.78f1401d20fe1p-114},
    {-0x1.333d7f8183f4ap-4, 0x1.adaa06e211e9ep-59, 0x1.69e48cd4145ecp-114},
    {-0x1.3115c2da75adcp-4, 0x1.23fe6baee1c27p-59, 0x1.acd1a2cced44cp-115},
    {-0x1.2eee507b402ffp-4, 0x1.a1228837a052dp-59, 0x1.022a93e568d5ep-113},
    {-0x1.2cc7284fe5f1ap-4, -0x1.4432cca89f0fp-59, 0x1.9ff11a27e04p-114},
    {-0x1.2aa04a44717a1p-4, -0x1.aea2c72d05c08p-58, 0x1.56d15ca352247p-112},
    {-0x1.2879b644f55d4p-4, 0x1.4909a6bc14245p-58, 0x1.5203ec90aebf6p-112},
    {-0x1.26536c3d8c36cp-4, 0x1.c9fb41d22e91p-58, 0x1.9a81451123d6dp-112},
    {-0x1.242d6c1a58a5dp-4, -0x1.8ac648480ee82p-61, -0x1.ef31b975a9ec1p-116},
    {-0x1.2207b5c7854a1p-4, -0x1.b3f0431efb154p-58, 0x1.aa3987ce0acb9p-113},
    {-0x1.1fe2493144bd5p-4, -0x1.e9c34f8d2bcffp-58, -0x1.267682dc8599dp-112},
    {-0x1.1dbd2643d1913p-4, 0x1.fc9a20edb0203p-58, -0x1.80d73bfe1b718p-113},
    {-0x1.1b984ceb6e48bp-4, 0x1.fda19f13fd2dep-59, -0x1.17e93224893aep-114},
    {-0x1.1973bd1465561p-4, 0x1.7aac1b3d3568p-58, -0x1.65aa5400085aep-112},
    {-0x1.174f76ab0916ep-4, -0x1.48bf717241bfdp-59, 0x1.a09f9337f3034p-114},
    {-0x1.152b799bb3cdp-4, 0x1.e90703082910cp-59, -0x1.9b910d109d4d2p-113},
    {-0x1.1307c5d2c79aap-4, 0x1.4817090385cbbp-59, -0x1.08d9b53ac08f8p-113},
    {-0x1.10e45b3cae829p-4, -0x1.9b5ed72e6d974p-58, 0x1.674d0b1fd69ccp-112},
    {-0x1.0ec139c5da5fdp-4, -0x1.9fca9d7ae64b1p-59, 0x1.79194e45afbcbp-116},
    {-0x1.0c9e615ac4e19p-4, 0x1.0fed164d13b5bp-58, -0x1.4e39d27af568ap-112},
    {-0x1.0a7bd1e7ef876p-4, -0x1.659bf1bf6878ap-58, -0x1.3256dadb67813p-114},
    {-0x1.08598b59e3a06p-4, 0x1.dd7009902bf32p-58, 0x1.53ed0393a700ep-112},
    {-0x1.06378d9d32411p-4, -0x1.90672b0728f06p-58, -0x1.6692c330a74e8p-114},
    {-0x1.0415d89e7444bp-4, -0x1.40b9e3aea6c39p-59, -0x1.781c184cef164p-117},
    {-0x1.01f46c4a4a44dp-4, 0x1.edd84c1eed19ap-60, -0x1.46fb72108f3c3p-114},
    {-0x1.ffa6911ab9309p-5, 0x1.cd9f1f95c2ef1p-59, -0x1.915fc13249a8dp-113},
    {-0x1.fb64daa8b69c1p-5, -0x1.9b5d66e7bfc7ep-59, -0x1.81ced7f912353p-114},
    {-0x1.f723b517fc51fp-5, 0x1.c6eab08695901p-59, 0x1.c30c3c6596559p-113},
    {-0x1.f2e320420936cp-5, -0x1.2417a6b73f4f9p-59, 0x1.7ea98b2f05c6bp-113},
    {-0x1.eea31c006b87cp-5, 0x1.7c9f9276f6cd8p-60, 0x1.d7b1da05ff603p-114},
    {-0x1.ea63a82cc0cf8p-5, -0x1.4811c421cda71p-59, 0x1.0e35a08a1f1b8p-113},
    {-0x1.e624c4a0b5e15p-5, 0x1.a3a33b3446795p-59, 0x1.2ef468b98048ep-113},
    {-0x1.e1e6713606cfbp-5, 0x1.ad213af895005p-60, -0x1.07a366648e1afp-115},
    {-0x1.dda8adc67ee59p-5, 0x1.31936790bb3b2p-59, -0x1.a455c9530b3bfp-116},
    {-0x1.d96b7a2bf8972p-5, 0x1.fc16c5851097ep-59, -0x1.5a4ddec5dfa5ap-113},
    {-0x1.d52ed6405d87ap-5, 0x1.4a8a6ef59ba39p-62, 0x1.0eeacd7c84958p-116},
    {-0x1.d0f2c1dda671p-5, 0x1.11f78f4441a9ep-60, -0x1.b4392244b2ff6p-114},
    {-0x1.ccb73cdddb2dp-5, 0x1.e48fb0500efd5p-59, -0x1.ac00b6b1f34ccp-113},
    {-0x1.c87c471b129c8p-5, 0x1.6a1ac4db86939p-59, 0x1.1e405b12bb0d2p-114},
    {-0x1.c441e06f72a93p-5, 0x1.45b3d79755aa4p-59, -0x1.97e6365d05d2fp-113},
    {-0x1.c00808b530414p-5, -0x1.0ac775d45b827p-60, -0x1.78b8019965cf5p-114},
    {-0x1.bbcebfc68f424p-5, 0x1.cd1862f854848p-59, -0x1.ae30b388d517dp-113},
    {-0x1.b796057de27dep-5, 0x1.f82136cbc2924p-61, 0x1.c022dd94ceacp-115},
    {-0x1.b35dd9b58baa8p-5, 0x1.94985538de795p-63, 0x1.f3407ecbcb7dp-117},
    {-0x1.af263c47fb622p-5, -0x1.40b954bd69f9p-62, 0x1.add99cf46fd72p-118},
    {-0x1.aaef2d0fb1108p-5, -0x1.68d4eed0b82aep-59, 0x1.f04abb2cd432ep-114},
    {-0x1.a6b8abe73af42p-5, 0x1.4ae4768dbe9b6p-60, 0x1.a80417e7e2b6fp-114},
    {-0x1.a282b8a936174p-5, 0x1.8c077e47149d6p-60, -0x1.b2ceb37069cd2p-114},
    {-0x1.9e4d53304e3dep-5, 0x1.8cb37298871fbp-59, 0x1.89a6147da035ap-114},
    {-0x1.9a187b573de81p-5, -0x1.b13b26f298a6ap-64, 0x1.c0df3e11c47p-118},
    {-0x1.95e430f8ce456p-5, 0x1.87bb43a6e5d87p-60, 0x1.1a2b1c050902bp-114},
    {-0x1.91b073efd7314p-5, 0x1.4fddb2a56c208p-64, -0x1.6e22d134ddbb9p-121},
    {-0x1.8d7d44173f246p-5, 0x1.9242fbb774d38p-59, -0x1.e3ec3ad92ada6p-114},
    {-0x1.894aa149fb34bp-5, 0x1.2ba0b44cfaee5p-59, 0x1.0afcb9f93ac8bp-114},
    {-0x1.85188b630f068p-5, 0x1.5df4d03fab273p-62, 0x1.92e924c6ba743p-119},
    {-0x1.80e7023d8ccc8p-5, 0x1.ab7945fa2720bp-59, -0x1.6a393ca71082fp-113},
    {-0x1.7cb605b495385p-5, 0x1.064b149786076p-59, -0x1.9d572193f6bfcp-114},
    {-0x1.788595a3577c8p-5, -0x1.2f7c4c5b3c8bdp-62, -0x1.1263d9179dfe2p-117},
    {-0x1.7455b1e511374p-5, 0x1.451b875a4ae2fp-62, 0x1.9e86beeb5a9e1p-117},
    {-0x1.70265a550e77bp-5, -0x1.e3b80a8c6332fp-59, 0x1.3234378122631p-113},
    {-0x1.6bf78ecea9b24p-5, -0x1.403c5bdfa3dddp-60, -0x1.2c4c18c6f5ba5p-114},
    {-0x1.67c94f2d4bb65p-5, -0x1.0413e6505e5f9p-59, 0x1.741b6877d1569p-114},
    {-0x1.639b9b4c6ba82p-5, -0x1.46d6ff2ce6afbp-59, -0x1.7d09f33d5f95bp-113},
    {-0x1.5f6e73078efc3p-5, -0x1.affdb6d68f1fbp-62, 0x1.437dc4272a9e6p-116},
    {-0x1.5b41d63a496afp-5, -0x1.11fa28307f3d1p-61, 0x1.a3ede329f525bp-115},
    {-0x1.5715c4c03cee1p-5, -0x1.5101dc4ebf91fp-59, 0x1.52ca0056d9624p-118},
    {-0x1.52ea3e7519b7ep-5, -0x1.a5a0048d8a847p-60, 0x1.3342babd8cab6p-115},
    {-0x1.4ebf43349e26ap-5, -0x1.fc23106232514p-59, -0x1.ae27cef849ae4p-113},
    {-0x1.4a94d2da96c58p-5, 0x1.3dd6a44a21581p-60, -0x1.1b4d294ca6976p-115},
    {-0x1.466aed42de3f9p-5, 0x1.9badefe942718p-60, 0x1.ab4be430070f9p-115},
    {-0x1.424192495d571p-5, 0x1.7677229b5a755p-59, -0x1.b25c57c7ad337p-114},
    {-0x1.3e18c1ca0ae99p-5, -0x1.27edc6f1c907ep-61, -0x1.fb882f1094928p-115},
    {-0x1.39f07ba0ebd5ap-5, -0x1.4eb2172bbbf54p-59, 0x1.81fa8462ecb4p-113},
    {-0x1.35c8bfaa13069p-5, 0x1.50830a65543a8p-63, -0x1.ffcc477c57ef7p-117},
    {-0x1.31a18dc1a15f7p-5, -0x1.d1b0c19d56e64p-60, 0x1.851a0d6aa092ep-114},
    {-0x1.2d7ae5c3c5bb7p-5, -0x1.15d312cc97c03p-59, 0x1.c2f1778866351p-117},
    {-0x1.2954c78cbce23p-5, -0x1.bcae182ae358cp-59, 0x1.f30b6f2296cedp-113},
    {-0x1.252f32f8d184p-5, -0x1.ae021b67a9ba8p-61, 0x1.2217c7d23b915p-115},
    {-0x1.210a27e45c31fp-5, 0x1.9af6720831cadp-59, 0x1.c24aed806ddd4p-115},
    {-0x1.1ce5a62bc354p-5, 0x1.839390333b61ep-59, 0x1.ea5c526ce9694p-114},
    {-0x1.18c1adab7b251p-5, 0x1.5659a1aa80267p-61, 0x1.2a5262b6a672dp-117},
    {-0x1.149e3e4005a8dp-5, 0x1.a9a4168fcebebp-60, 0x1.d06eca3a21371p-114},
    {-0x1.107b57c5f2a94p-5, 0x1.f0b5a87acfa4ep-61, 0x1.aa717f48cac91p-115},
    {-0x1.0c58fa19dfaabp-5, 0x1.62b162f225e0bp-60, 0x1.e22b3b7e045e8p-120},
    {-0x1.0837251877e72p-5, -0x1.0d640084439c2p-59, -0x1.036556c24a8d3p-115},
    {-0x1.0415d89e7444p-5, -0x1.c05cf1d753621p-59, -0x1.3bc1c184cef09p-114},
    {-0x1.ffea291136a67p-6, 0x1.f8a26fc8f9666p-61, -0x1.b9fae25e90252p-115},
    {-0x1.f7a9b16782855p-6, -0x1.c938df3eb88aap-60, 0x1.03c49ed8cd3a5p-116},
    {-0x1.ef6a49f98fb32p-6, -0x1.27478a8d19dd6p-62, -0x1.b8d98b158b539p-116},
    {-0x1.e72bf2813ce6ap-6, 0x1.8a4bba6a354fap-60, 0x1.2299461f38fcp-115},
    {-0x1.deeeaab883e1ap-6, 0x1.c5117c94de437p-60, 0x1.31e5819eec82p-115},
    {-0x1.d6b272597981fp-6, -0x1.95e5c8f8f355ep-61, -0x1.2223053ed98dp-115},
    {-0x1.ce77491e4d887p-6, -0x1.fde7a4a330ae5p-60, -0x1.84f4cc429c75dp-114},
    {-0x1.c63d2ec14aad7p-6, -0x1.8fe7acbca131dp-63, 0x1.f28e31b6259e8p-119},
    {-0x1.be0422fcd68e2p-6, -0x1.943f964e50e8ep-62, 0x1.9f62324cd740fp-116},
    {-0x1.b5cc258b718e7p-6, 0x1.791d41005f9a7p-60, -0x1.25d2fcd276ec9p-114},
    {-0x1.ad953627b6d57p-6, -0x1.223500bdfa6acp-60, -0x1.586e76cf82e0ap-114},
    {-0x1.a55f548c5c427p-6, -0x1.f60d2fc36a0d9p-61, 0x1.f931d24e3a159p-116},
    {-0x1.9d2a8074325d5p-6, -0x1.00a716883c0f3p-61, -0x1.11c8658444862p-120},
    {-0x1.94f6b99a24473p-6, 0x1.0693080ae9e8ap-64, 0x1.efbc515ff71a4p-118},
    {-0x1.8cc3ffb937a6dp-6, -0x1.2191f963cdad6p-62, -0x1.525c5890833b4p-118},
    {-0x1.8492528c8cac5p-6, 0x1.d192d0619fa68p-60, -0x1.1dbd58307947dp-117},
    {-0x1.7c61b1cf5ded7p-6, 0x1.f093488dffc4dp-66, 0x1.e5c91734d1165p-121},
    {-0x1.74321d3d006d2p-6, -0x1.690fe9477840cp-60, 0x1.cd587f1bf734cp-114},
    {-0x1.6c039490e37f4p-6, 0x1.97fa054c6ba0ap-61, -0x1.f1d5c58cdd71ep-121},
    {-0x1.63d6178690bbep-6, 0x1.18ed4d357c9dcp-60, -0x1.76def2353c0d5p-115},
    {-0x1.5ba9a5d9ac026p-6, 0x1.43d8fb943aa35p-60, 0x1.539228689f086p-116},
    {-0x1.537e3f45f354ep-6, 0x1.b169406d66a7bp-60, -0x1.c4a2b4a1605dep-115},
    {-0x1.4b53e3873edacp-6, -0x1.e6f28997044c2p-61, -0x1.5781dc08699b2p-115},
    {-0x1.432a925980cbcp-6, 0x1.8cdaf39004193p-60, 0x1.1468f93b7c7a9p-115},
    {-0x1.3b024b78c566p-6, -0x1.023a02f82a1d2p-60, 0x1.a32a988271bd2p-115},
    {-0x1.32db0ea132e1p-6, 0x1.e767bb50221ffp-60, 0x1.c319f8aa8b3acp-116},
    {-0x1.2ab4db8f095f3p-6, -0x1.494a658e98916p-61, -0x1.8ac723b33559p-115},
    {-0x1.228fb1fea2e0ap-6, -0x1.3284991fe3d5cp-61, 0x1.08da8eba28abdp-120},
    {-0x1.1a6b91ac73386p-6, 0x1.164ab1d2299ccp-61, -0x1.2891143680073p-115},
    {-0x1.12487a5507f68p-6, 0x1.804ad31b5f952p-62, 0x1.907bfe978f785p-117},
    {-0x1.0a266bb508697p-6, 0x1.1e83d13b00313p-60, 0x1.71adea8a2b506p-114},
    {-0x1.0205658935837p-6, -0x1.27c8e8416e717p-60, 0x1.19642aac13124p-116},
    {-0x1.f3cacf1cd3afcp-7, 0x1.b86cb2f145084p-61, 0x1.954d99d754c18p-118},
    {-0x1.e38ce303331p-7, 0x1.147b45033e1b4p-61, 0x1.5e6bf9cf38c4ap-116},
    {-0x1.d351063fa4686p-7, -0x1.92df000beb1a7p-61, 0x1.5f95913458d4fp-116},
    {-0x1.c317384c75f0dp-7, -0x1.806208c04c21fp-61, 0x1.713b529d3d75cp-120},
    {-0x1.b2df78a428a9cp-7, 0x1.70b45757a19d1p-61, 0x1.0a5fe76571fa2p-115},
    {-0x1.a2a9c6c17044dp-7, 0x1.35b4d1c8470b4p-66, 0x1.125189b76b3dfp-120},
    {-0x1.9276221f33254p-7, -0x1.75268944fd395p-63, -0x1.dd74055829eccp-118},
    {-0x1.82448a388a283p-7, -0x1.04b16137f097p-62, -0x1.eacf04510979bp-116},
    {-0x1.7214fe88c0947p-7, 0x1.a8a331fdfe0c5p-62, -0x1.2e63f89f5be21p-116},
    {-0x1.61e77e8b53f9fp-7, -0x1.a2a0e2a1967efp-61, -0x1.342be657c8b36p-116},
    {-0x1.51bc09bbf438ep-7, -0x1.d4a4b1478cd0cp-63, -0x1.a67075ed64cdfp-119},
    {-0x1.41929f968330cp-7, -0x1.3aae809b43ddp-61, -0x1.c269dd1ac0a39p-115},
    {-0x1.316b3f9714debp-7, 0x1.4dd16aa70c6d2p-62, -0x1.0ab0a998a167ap-117},
    {-0x1.2145e939ef1bcp-7, -0x1.47189d3ff66bfp-61, 0x1.15c6cfafdc93ep-118},
    {-0x1.11229bfb89aaep-7, 0x1.ba02fac4f06cp-64, -0x1.2489d86c112acp-119},
    {-0x1.010157588de69p-7, -0x1.46662d417cecep-62, -0x1.e91702f8418aap-120},
    {-0x1.e1c4359badcbfp-8, -0x1.095b76c04293cp-62, 0x1.a9a748104817bp-117},
    {-0x1.c189cbb0e283fp-8, -0x1.bb69dea7ecc2cp-62, -0x1.97cac4bac71ap-120},
    {-0x1.a1536feb35e4p-8, 0x1.76e4963db6879p-65, -0x1.4c057b96716adp-119},
    {-0x1.8121214586b02p-8, 0x1.c7d68c0d910f2p-62, -0x1.e959b52a567eep-116},
    {-0x1.60f2debb161a1p-8, 0x1.f29eddba2b29cp-62, -0x1.a3c6ab5416efcp-118},
    {-0x1.40c8a7478788dp-8, 0x1.e20f8fffe770ap-62, -0x1.5f64552ac14ebp-116},
    {-0x1.20a279e6e09f2p-8, -0x1.6922727a9ba43p-65, 0x1.32710ab5bea98p-119},
    {-0x1.0080559588b25p-8, -0x1.f96638cf63675p-62, 0x1.90badb5e868b5p-117},
    {-0x1.c0c472a091fecp-9, -0x1.f4d8c72b2e814p-63, 0x1.05c0e155e6525p-117},
    {-0x1.809048289860ap-9, 0x1.6958f3f3b017bp-65, 0x1.536a3afc0b6dfp-119},
    {-0x1.406429be3c812p-9, -0x1.bd84dd2de6cd8p-64, 0x1.bae47df3e621bp-119},
    {-0x1.0040155d5881ep-9, 0x1.8f98e1113f503p-65, 0x1.01ac2204fc1f6p-121},
    {-0x1.80481205116a7p-10, -0x1.9cf9d61bcaed9p-64, 0x1.2a4c54e6fec32p-118},
    {-0x1.0020055655885p-10, -0x1.9abe6bf0fa436p-65, 0x1.3e3e99ad90b79p-120},
    {-0x1.0010015575489p-11, 0x1.c8863f23ef262p-65, 0x1.52c36a3d2015bp-119},
    {0x0p+0, 0x0p+0, 0x0p+0},
    {0x1.ffc00aa8ab118p-11, -0x1.0fecbeb9b6cdbp-65, -0x1.e2e39e53d13a2p-121},
    {0x1.ff802a9ab11e6p-10, 0x1.e29e3a153e432p-64, -0x1.538d49c4f7408p-118},
    {0x1.7f7047d798388p-9, -0x1.762979b7ec596p-65, 0x1.d6355a3707ee1p-122},
    {0x1.ff00aa2b10bap-9, 0x1.2821ad5a6d357p-63, -0x1.12dcccb588a4cp-118},
    {0x1.3f38a60f064c7p-8, -0x1.16c36c8b6bf9dp-62, 0x1.62219350e863dp-116},
    {0x1.7ee11ebd82ec4p-8, 0x1.3c2d23a074505p-63, -0x1.7d35ffcb831a7p-118},
    {0x1.be79c70058ebbp-8, 0x1.9a6c04043f52dp-64, 0x1.9f8c278bc7b54p-118},
    {0x1.fe02a6b106799p-8, -0x1.e44b7e3711e7fp-67, 0x1.a567b6587df3fp-121},
    {0x1.1ebde2d1997d3p-7, 0x1.8016e479344ebp-62, -0x1.019217cadcb9ep-116},
    {0x1.3e7295d25a7d5p-7, 0x1.600d65eebbc6p-61, -0x1.81007f39cb262p-116},
    {0x1.5e1f703ecbe5fp-7, -0x1.029e89792d888p-62, -0x1.dddc4bb1d4743p-117},
    {0x1.7dc475f810a69p-7, 0x1.74944bc161072p-61, 0x1.ce1429286003ap-115},
    {0x1.9d61aadc6bd7ap-7, 0x1.0c9ed095b4d7ep-62, -0x1.b85fe3a641a52p-116},
    {0x1.bcf712c743853p-7, -0x1.7b4213447a4ccp-61, -0x1.abf5791167e66p-115},
    {0x1.dc84b191237f6p-7, -0x1.1f0e2d267d812p-61, 0x1.01641f8076f2ap-116},
    {0x1.fc0a8b0fc03c4p-7, -0x1.83092c5964281p-62, -0x1.52414fc416fd7p-116},
    {0x1.0dc4518afcc9p-6, -0x1.59c0189fdfe76p-60, 0x1.3f7ff625af575p-114},
    {0x1.1d7f7eb9eebf1p-6, 0x1.2be019c2d240ep-61, -0x1.9897cd30274c4p-116},
    {0x1.2d36cefb557d2p-6, 0x1.f341706c37ccap-60, -0x1.0ef60df4819e9p-114},
    {0x1.3cea44346a584p-6, -0x1.865ad48159dp-61, -0x1.232f868e76591p-117},
    {0x1.4c99e04901de4p-6, 0x1.b977d7d292f97p-60, 0x1.2cce9c3f63a54p-120},
    {0x1.5c45a51b8d393p-6, -0x1.885b61f610d84p-63, 0x1.26f2abaabce97p-117},
    {0x1.6bed948d1b7dap-6, -0x1.82c1487ef36ebp-61, -0x1.aa5ff04cf280dp-115},
    {0x1.7b91b07d5b126p-6, -0x1.6d80ab38e943p-62, -0x1.032b0efd5adc5p-118},
    {0x1.8b31faca9b017p-6, 0x1.ead236d37b3bep-61, 0x1.a9f4647e2dea7p-117},
    {0x1.9ace7551cc515p-6, -0x1.cbf63e207e981p-60, 0x1.53b54559665edp-116},
    {0x1.aa6721ee8359dp-6, 0x1.75c5af493a9e9p-61, -0x1.d9c52859260ddp-117},
    {0x1.b9fc027af919ap-6, -0x1.90ae69229dc86p-60, -0x1.918024acce0bbp-114},
    {0x1.c98d18d00c805p-6, 0x1.d7d3b10786d27p-60, 0x1.88658ed327133p-118},
    {0x1.d91a66c543cbep-6, 0x1.4b2c67dcd0956p-60, 0x1.09831730cbba7p-115},
    {0x1.e8a3ee30cdca3p-6, 0x1.dc21ac7002ceap-61, 0x1.08df07f2fa14dp-119},
    {0x1.f829b0e7832f8p-6, 0x1.33e3f04f1ef25p-60, -0x1.814544147acc9p-114},
    {0x1.03d5d85e73eefp-5, 0x1.960ed29ceb076p-60, 0x1.29c0888dbde6p-114},
    {0x1.0b94f7c196173p-5, -0x1.c5bc089e0b23bp-59, 0x1.79dcf59db0edbp-113},
    {0x1.13523785971ecp-5, -0x1.8edc7e966c184p-60, -0x1.8249024d6c155p-116},
    {0x1.1b0d98923d97fp-5, -0x1.74d7444dd6241p-59, 0x1.55a9a3fc6733ap-113},
    {0x1.22c71bcea83a9p-5, -0x1.9383c03bb87d5p-59, 0x1.c5dbc2b772489p-113},
    {0x1.2a7ec2214e879p-5, 0x1.042b74e00f373p-60, 0x1.d0c47b9a18057p-115},
    {0x1.32348c7001692p-5, 0x1.fe42c7927ca6p-59, 0x1.c2593631e930cp-113},
    {0x1.39e87b9febd68p-5, -0x1.5bfa937f551b7p-59, 0x1.c8d57ae1e11c3p-114},
    {0x1.419a9095936bdp-5, 0x1.067d48ea7376fp-60, 0x1.d9f45f7125f73p-117},
    {0x1.494acc34d911dp-5, -0x1.9d6a40b6e333bp-59, -0x1.49e70279e3887p-118},
    {0x1.50f92f60f996ap-5, -0x1.53d5b80073e8cp-59, 0x1.e952a3459f802p-113},
    {0x1.58a5bafc8e4d3p-5, -0x1.cab8569c56e4p-64, 0x1.2126146c24c84p-120},
    {0x1.60506fe98da8ap-5, -0x1.240ca701b0da1p-59, 0x1.a975f1414a387p-113},
    {0x1.67f94f094bd92p-5, 0x1.19f3f276b596dp-59, 0x1.d298b127e57aep-114},
    {0x1.6fa0593c7b67cp-5, -0x1.df14e5afb8bfep-63, 0x1.788af907323bdp-119},
    {0x1.77458f632dcffp-5, 0x1.8d3ca87b92968p-63, 0x1.07937ee036553p-117},
    {0x1.7ee8f25cd4181p-5, -0x1.d08d2e0f46f97p-59, 0x1.21f58c8bae392p-113},
    {0x1.868a83083f6dp-5, -0x1.284d2b1a4a1edp-60, -0x1.46a02e784167bp-114},
    {0x1.8e2a4243a1b97p-5, -0x1.47f5ecdb7e497p-60, -0x1.4758e9e7fa31p-114},
    {0x1.95c830ec8e3f2p-5, 0x1.eb41d00a417e9p-60, -0x1.d077c22451007p-116},
    {0x1.9d644fdffa279p-5, -0x1.3d632dc62533ap-59, -0x1.5862daf6274f3p-113},
    {0x1.a4fe9ffa3d233p-5, -0x1.4502014926cd6p-59, -0x1.42bde9eb45782p-114},
    {0x1.ac97221711f8bp-5, -0x1.10fecddd39fd4p-61, -0x1.817f858f84b96p-117},
    {0x1.b42dd711971b9p-5, 0x1.0a34531f67db5p-59, 0x1.629579c4c681fp-113},
    {0x1.bbc2bfc44f41p-5, 0x1.d2dd7d04a1e13p-59, 0x1.8a0d8c813170bp-114},
    {0x1.c355dd0921f2fp-5, -0x1.4d9501f1df1d3p-59, -0x1.4d1eea49f9469p-113},
    {0x1.cae72fb95c21p-5, -0x1.52025b1be7e18p-60, 0x1.f0b9b9a8ce354p-118},
    {0x1.d276b8adb0b56p-5, 0x1.078f14c95ff53p-59, -0x1.01a67048cc4f2p-114},
    {0x1.da0478be39253p-5, -0x1.84e0901faa51cp-61, -0x1.b443f3e88ae3cp-117},
    {0x1.e19070c27601p-5, 0x1.a66e7585e8241p-59, -0x1.7e0145e6614eap-115},
    {0x1.e91aa1914f861p-5, -0x1.801dcc6a75e3bp-59, 0x1.71e763bf71215p-113},
    {0x1.f0a30c01162a8p-5, 0x1.85f325c5bbacdp-59, -0x1.d9cb2e2cb3228p-118},
    {0x1.f829b0e783302p-5, -0x1.c1c0fb0e10dd3p-63, -0x1.cc28828f5991p-118},
    {0x1.ffae9119b92fbp-5, 0x1.ba13162a9c44ep-60, 0x1.009fa96683782p-114},
    {0x1.0398d6b62254cp-4, 0x1.580d00cc0086cp-58, -0x1.495984f3596c4p-113},
    {0x1.075983598e471p-4, 0x1.006d2999e22dcp-58, -0x1.6fad5e5273f98p-116},
    {0x1.0b194ee0d1663p-4, 0x1.b13da7b72e5e7p-58, 0x1.6e22448ab4328p-112},
    {0x1.0ed839b5526fep-4, 0x1.1e4add513114dp-58, 0x1.357503b30520ep-115},
    {0x1.129644402e2afp-4, -0x1.c5d46a9dcdf76p-58, 0x1.1dcea091491bdp-113},
    {0x1.16536eea37ae3p-4, 0x1.2189705cf74cap-58, 0x1.6cdb48520b4cep-113},
    {0x1.1a0fba1bf8a54p-4, -0x1.5679cc5247c87p-58, 0x1.a05c155efd2acp-113},
    {0x1.1dcb263db1944p-4, 0x1.7d7a7a2605718p-58, 0x1.509ce7cd0af25p-112},
    {0x1.2185b3b75a1ccp-4, 0x1.0070cdcfc4d5ep-60, 0x1.62936647003acp-115},
    {0x1.253f62f0a1417p-4, 0x1.1f6d34e01d981p-61, 0x1.1a9e052db40dep-115},
    {0x1.28f83450eda9p-4, 0x1.b54232ed12521p-61, -0x1.47ae3fdc1bc02p-118},
    {0x1.2cb0283f5de22p-4, -0x1.34d66a3f7a2b6p-58, -0x1.9e1a6026bc9cfp-112},
    {0x1.30673f22c8a65p-4, 0x1.8a773c2e94d1p-59, 0x1.85c70db3b9f79p-115},
    {0x1.341d7961bd1dp-4, -0x1.3599f227becbbp-58, -0x1.47ef2f89ad244p-115},
    {0x1.37d2d762831cdp-4, -0x1.4536ffe2b86c3p-58, 0x1.977cbe4b0bc3bp-112},
    {0x1.3b87598b1b6fp-4, 0x1.44d6a6b9dad0cp-58, 0x1.5c27f314be96dp-112},
    {0x1.3f3b0041400f4p-4, 0x1.5a566fe76259ep-60, -0x1.c35b28ad0b757p-114},
    {0x1.42edcbea646eep-4, -0x1.511583653349bp-58, 0x1.a599763da19b3p-112},
    {0x1.469fbcebb5b6ap-4, -0x1.06c36a39b1a06p-58, 0x1.866762fd989c4p-113},
    {0x1.4a50d3aa1b03fp-4, -0x1.9308973e22a83p-61, -0x1.ec08051a8f7cfp-115},
    {0x1.4e01108a35ae9p-4, -0x1.e20d3a51b6eb1p-60, -0x1.78ac6518a1da2p-114},
    {0x1.51b073f06183cp-4, -0x1.5b61c65e5741ap-58, 0x1.812f271f826edp-114},
    {0x1.555efe40b50b1p-4, -0x1.21cde5c772a18p-58, -0x1.be01eeeab2361p-112},
    {0x1.590cafdf01c26p-4, -0x1.42a375515892ep-58, 0x1.c67e1cb16d8d4p-112},
    {0x1.5cb9892ed45efp-4, -0x1.cd66c0eb4219p-60, 0x1.421f4a5884024p-114},
    {0x1.60658a93750c4p-4, -0x1.f108b1d8436d3p-59, -0x1.c895b893bbe07p-115},
    {0x1.6410b46fe7abp-4, 0x1.e0c34272ec18fp-58, 0x1.5270d8fcd1014p-113},
    {0x1.67bb0726ec0fbp-4, 0x1.d2da7bd644829p-59, -0x1.2e3cc96978636p-113},
    {0x1.6b64831afe40ep-4, 0x1.ffb22085b7ee5p-58, 0x1.82fd9c2ae630dp-113},
    {0x1.6f0d28ae56b4ep-4, -0x1.20db323097324p-59, 0x1.919ca183deca2p-113},
    {0x1.72b4f842ea8f8p-4, 0x1.c9ff9b1169b8ep-59, 0x1.f306ae03e85a1p-114},
    {0x1.765bf23a6be17p-4, 0x1.cff28ef6a5931p-58, 0x1.b98f04845d00ep-113},
    {0x1.7a0216f649e14p-4, -0x1.5e7be70082a3p-64, 0x1.e1ce6f5298869p-118},
    {0x1.7da766d7b12dp-4, 0x1.a2240644d7da2p-59, 0x1.b65745e998f0cp-114},
    {0x1.814be23f8c033p-4, -0x1.67e257d02037bp-59, 0x1.c56f9d1a70ebap-113},
    {0x1.84ef898e82828p-4, -0x1.f491a5df236ecp-58, 0x1.1b22f1f6ff4ep-112},
    {0x1.88925d24fae28p-4, 0x1.3aec111fe6112p-58, -0x1.20381ecdd09eep-113},
    {0x1.8c345d6319b23p-4, -0x1.294d2f5668495p-58, 0x1.96ae04c07c81bp-113},
    {0x1.8fd58aa8c2111p-4, 0x1.9f21a46d26dffp-59, 0x1.181b112ebc491p-114},
    {0x1.9375e55595edfp-4, -0x1.e463f9e4dd91fp-59, -0x1.1b4f795b19261p-113},
    {0x1.97156dc8f63e4p-4, -0x1.335fb72f6b7e2p-61, -0x1.9154a622e11b7p-115},
    {0x1.9ab42462033aep-4, -0x1.a099e1c184e8ep-59, 0x1.c8ad3468a3415p-115},
    {0x1.9e52097f9c9adp-4, 0x1.e2d4b7413ed7dp-59, -0x1.a002592fe781p-113},
    {0x1.a1ef1d8061cd8p-4, 0x1.76df97bcb1787p-60, 0x1.379fdfcbeb89ep-115},
    {0x1.a58b60c2b232p-4, 0x1.a28e8d835867ep-58, -0x1.bb4a28ece9ff7p-112},
    {0x1.a926d3a4ad562p-4, -0x1.d7a16eab1e2adp-59, 0x1.99a9f67e22ed2p-116},
    {0x1.acc17684332a9p-4, -0x1.dd05bfd25e3bp-60, -0x1.00bdafe80c066p-114},
    {0x1.b05b49bee4403p-4, -0x1.89f383dad0d65p-58, -0x1.301854079d89ep-112},
    {0x1.b3f44db221fd1p-4, 0x1.0ec6f04d74d63p-59, -0x1.b1224306c4678p-114},
    {0x1.b78c82bb0edap-4, -0x1.3ef0e61f9b03cp-58, 0x1.3109d8f01a56ep-112},
    {0x1.bb23e9368e973p-4, 0x1.be553123a9554p-59, 0x1.255c5ccb16e93p-113},
    {0x1.beba818146764p-4, 0x1.d248382a5ecffp-62, 0x1.bffd4b2536745p-117},
    {0x1.c2504bf79d716p-4, -0x1.a97885a91fa8ap-59, 0x1.e1a892f0ffa2ap-118},
    {0x1.c5e548f5bc743p-4, 0x1.2eb0bf7c0b0d9p-59, -0x1.11c4d32a0e479p-113},
    {0x1.c97978d78e91ep-4, 0x1.45a20b9df18d7p-58, 0x1.f36b0523f9c81p-113},
    {0x1.cd0cdbf8c13ep-4, -0x1.64af228bcf63ap-60, 0x1.90145ef01e1bep-114},
    {0x1.d09f72b4c4822p-4, -0x1.dfff956399f93p-58, 0x1.1a7316cfa6a6ap-113},
    {0x1.d4313d66cb35dp-4, 0x1.b90dd951d90fap-58, 0x1.21959368928d5p-113},
    {0x1.d7c23c69cb343p-4, -0x1.91ba650ee112dp-58, -0x1.42fc24e24b089p-112},
    {0x1.db5270187d925p-4, -0x1.9d4a8f3f05aa5p-59, -0x1.ec21a88cc0df6p-113},
    {0x1.dee1d8cd5ed76p-4, 0x1.f6358401dccedp-58, -0x1.85ae6ffbee837p-112},
    {0x1.e27076e2af2eap-4, -0x1.61578001e015ap-60, 0x1.55db94ebc402dp-116},
    {0x1.e5fe4ab272a08p-4, -0x1.cfdd3ff934503p-58, 0x1.2a36707226112p-112},
    {0x1.e98b54967146bp-4, 0x1.a227143a5a99ap-58, 0x1.6eab631cde8afp-115},
    {0x1.ed1794e83780cp-4, -0x1.03749d0483dcap-58, 0x1.c1f9ff79a163dp-113},
    {0x1.f0a30c01162a4p-4, 0x1.8be64b8b7759bp-59, -0x1.549cb2e2cb323p-113},
    {0x1.f42dba3a22cebp-4, 0x1.ccd2093f31badp-60, -0x1.a47f27b7c4be1p-116},
    {0x1.f7b79fec37de2p-4, 0x1.38176812fe88p-59, -0x1.38a8af4154e2dp-115},
    {0x1.fb40bd6ff4e03p-4, -0x1.3e909589497fcp-58, 0x1.89c07b584105ep-117},
    {0x1.fec9131dbeabcp-4, -0x1.5746b9981b36cp-58, -0x1.44016e1d457eep-112},
    {0x1.012850a6dfcafp-3, 0x1.deb7fa406c718p-58, 0x1.3064da53d0fe2p-113},
    {0x1.02ebb42bf3d4ap-3, -0x1.652e70072e4b1p-57, -0x1.1ef1966e4b51p-112},
    {0x1.04aeb449f66bep-3, -0x1.17346659470a2p-58, 0x1.6574fc729cf15p-113},
    {0x1.0671512ca596fp-3, -0x1.2f39b81479b67p-58, -0x1.63d204aaa65afp-119},
    {0x1.08338affa282cp-3, -0x1.bea6fb83b1db9p-57, 0x1.1a1102176ec24p-114},
    {0x1.09f561ee719c4p-3, -0x1.aae2afa34f48ap-58, 0x1.ce6cfacadbcbap-113},
    {0x1.0bb6d6247aaa1p-3, 0x1.a4f33412cbae1p-58, 0x1.a6a3bbb50decbp-112},
    {0x1.0d77e7cd08e5bp-3, 0x1.9a5dc5e9030adp-57, -0x1.71dbd9a581397p-111},
    {0x1.0f3897134b13p-3, 0x1.a176c2939e6bdp-60, -0x1.619488c2f8ee1p-115},
    {0x1.10f8e422539b1p-3, 0x1.cf798d39f1b7dp-58, 0x1.c0b9a4527ad05p-112},
    {0x1.12b8cf2518a46p-3, -0x1.e7d87ebe086bap-57, -0x1.6ce4ee1aedbbcp-114},
    {0x1.14785846742acp-3, 0x1.94409f1d3f83ap-60, -0x1.3321f8630cd91p-122},
    {0x1.16377fb124192p-3, -0x1.1502fa2707aa6p-61, -0x1.a3a2553d0e224p-117},
    {0x1.17f6458fca611p-3, -0x1.f52f6c3723f8p-57, 0x1.4396ac010bea6p-112},
    {0x1.19b4aa0ced13cp-3, 0x1.02d3bd98e9d69p-57, 0x1.7c4e140b1375bp-112},
    {0x1.1b72ad52f67a2p-3, -0x1.fbe7ee5c69946p-57, 0x1.0d7bc7ec84caap-111},
    {0x1.1d304f8c352c9p-3, -0x1.29be8a2084b5ap-57, 0x1.51bfaf6267557p-113},
    {0x1.1eed90e2dc2c3p-3, 0x1.837097648f581p-58, -0x1.434e6c130198ap-114},
    {0x1.20aa718102f97p-3, -0x1.4f96f55a034cep-57, -0x1.9826f2ed392b6p-112},
    {0x1.2266f190a5acdp-3, -0x1.dab840e7f6177p-57, -0x1.f19762758ecb6p-112},
    {0x1.2423113ba50e4p-3, 0x1.630e22c4c81b3p-57, 0x1.d7ede73c758f5p-112},
    {0x1.25ded0abc6ad3p-3, 0x1.14f176448b993p-60, -0x1.0d01409bf54c2p-114},
    {0x1.279a300ab4f7cp-3, 0x1.0d6646a20ffc1p-57, 0x1.d3c118af04fddp-116},
    {0x1.29552f81ff521p-3, 0x1.301771c407dcp-57, -0x1.977b021b7c785p-111},
    {0x1.2b0fcf3b1a2efp-3, -0x1.7839eb4c2b4a5p-59, -0x1.5b1725673eb29p-113},
    {0x1.2cca0f5f5f252p-3, 0x1.dcdca01dc0febp-57, -0x1.5bc87b0db03bfp-112},
    {0x1.2e83f0180d07cp-3, -0x1.630a138739c4fp-58, 0x1.38463878ca0c4p-112},
    {0x1.303d718e47fd5p-3, -0x1.b5ae71f658247p-57, -0x1.27e9cbdb31398p-111},
    {0x1.31f693eb19968p-3, -0x1.3dcb472df68dfp-58, 0x1.e0830ad51462dp-112},
    {0x1.33af575770e4dp-3, 0x1.f28bf9ca923d6p-58, 0x1.05e724093c986p-112},
    {0x1.3567bbfc22929p-3, 0x1.84a732343d9a1p-57, 0x1.462b2de86751fp-117},
    {0x1.371fc201e8f75p-3, 0x1.e6cb62af18a02p-62, -0x1.8fe0cd92558acp-116},
    {0x1.38d7699164308p-3, 0x1.e59e39bb706d6p-58, 0x1.cea46fe77dac1p-114},
    {0x1.3a8eb2d31a375p-3, 0x1.bbbeaea81ece2p-57, -0x1.ea39d57662f8fp-111},
    {0x1.3c459def76f7p-3, 0x1.b1ed6e1a66b2dp-57, 0x1.f1ae6cbc4320bp-117},
    {0x1.3dfc2b0ecc62ap-3, 0x1.ba62b8c13f7f4p-57, 0x1.8f0880bf70f57p-111},
    {0x1.3fb25a59528cdp-3, -0x1.065329c022934p-58, 0x1.0f26300e690e4p-113},
    {0x1.41682bf727bbfp-3, -0x1.1e103f093930dp-58, 0x1.ef1c50733554fp-116},
    {0x1.431da01050826p-3, -0x1.f0f923f8de92bp-57, -0x1.ffcb351f926afp-111},
    {0x1.44d2b6ccb7d1cp-3, 0x1.7d3d950f87e23p-59, 0x1.950595f322e9bp-113},
    {0x1.468770542f13ep-3, 0x1.580e55ef03f34p-57, 0x1.e261746d6c777p-111},
    {0x1.483bccce6e3dcp-3, 0x1.b1391fb1b4b22p-57, 0x1.a9b9f149114cfp-111},
    {0x1.49efcc6313e6ep-3, 0x1.85982aaa3558p-57, -0x1.049627be60d07p-112},
    {0x1.4ba36f39a55e5p-3, -0x1.f767e433c98aap-57, 0x1.5c34010974a32p-112},
    {0x1.4d56b5798ec04p-3, -0x1.5bd4ad3555276p-57, -0x1.4eede10c4ad9fp-111},
    {0x1.4f099f4a230b1p-3, 0x1.24140543648f3p-58, -0x1.1576aae90835p-114},
    {0x1.50bc2cd29c35dp-3, 0x1.03946dc6a7609p-57, -0x1.078246a8684edp-111},
    {0x1.526e5e3a1b438p-3, -0x1.546ff8a470d3ap-57, 0x1.a71bcc63b5444p-111},
    {0x1.542033a7a85a3p-3, 0x1.88ed855f0e09dp-57, 0x1.3bb860bb40269p-113},
    {0x1.55d1ad4232d7p-3, -0x1.4644b3703041cp-57, -0x1.fda549f987992p-111},
    {0x1.5782cb309163p-3, -0x1.a6a2f288836aep-57, -0x1.6752b0f9f24c5p-111},
    {0x1.59338d9982085p-3, 0x1.8d16eaaba9419p-57, -0x1.1e8f077926c1bp-111},
    {0x1.5ae3f4a3aa47ap-3, -0x1.cc1fdaae8e653p-58, -0x1.30963542d19afp-112},
    {0x1.5c940075972b9p-3, -0x1.1919a4664319dp-57, -0x1.999f05513de2ap-111},
    {0x1.5e43b135bd5e3p-3, 0x1.866224c79df41p-57, -0x1.ed3789cee07efp-112},
    {0x1.5ff3070a793d6p-3, -0x1.bc60efafc6f6cp-58, -0x1.140655471953ep-113},
    {0x1.61a2021a0eeefp-3, -0x1.95c8418646a46p-57, -0x1.5ef29056044cfp-111},
    {0x1.6350a28aaa759p-3, -0x1.0ea8fd38a2c66p-58, 0x1.422fd0f9d4b15p-112},
    {0x1.64fee8825fc49p-3, 0x1.654531109517ap-57, 0x1.2b0df43cab7a2p-111},
    {0x1.66acd4272ad51p-3, -0x1.9201c9c3d5165p-59, 0x1.ff53d790e4994p-114},
    {0x1.685a659eefb81p-3, 0x1.749f7e6f5dd22p-60, -0x1.47f553c17a3c4p-116},
    {0x1.6a079d0f7aadp-3, 0x1.28891a29eac08p-57, -0x1.3190b17d517eep-115},
    {0x1.6bb47a9e8033ep-3, -0x1.c96e0ae6b4c1dp-57, -0x1.ac83da50daccap-111},
    {0x1.6d60fe719d21bp-3, 0x1.d551d97132e87p-57, 0x1.f2768c9609739p-112},
    {0x1.6f0d28ae56b4ap-3, 0x1.179266e7b466ep-57, 0x1.364a183deca0bp-116},
    {0x1.70b8f97a1aa74p-3, -0x1.de12ad4822814p-57, -0x1.b14e4890773fap-111},
    {0x1.726470fa3f447p-3, 0x1.45e3178b766dbp-57, -0x1.345831e29d8c3p-113},
    {0x1.740f8f54037a3p-3, 0x1.6d9bf9d57b326p-58, 0x1.11b540778501fp-115},
    {0x1.75ba54ac8eeefp-3, 0x1.7717894f7fb0ep-57, -0x1.fb020d5e84c74p-112},
    {0x1.7764c128f2127p-3, 0x1.440d1e78f44cep-57, -0x1.9780bc1414a97p-112},
    {0x1.790ed4ee26335p-3, 0x1.4d4e7746f585bp-58, 0x1.06595ec9c56a2p-112},
    {0x1.7ab890210d907p-3, -0x1.1072534a57e7dp-57, 0x1.aa47fe1494d87p-111},
    {0x1.7c61f2e6736e2p-3, 0x1.d499c82e3fa39p-57, -0x1.1a8a51441f0ccp-111},
    {0x1.7e0afd630c276p-3, -0x1.d9f13877e61b9p-57, 0x1.69a8046cf5ab1p-111},
    {0x1.7fb3afbb75414p-3, -0x1.b248c13aae9ccp-57, 0x1.fb30603018f32p-111},
    {0x1.815c0a14357e9p-3, 0x1.141b7f8c5fa9ep-58, -0x1.df084488319aap-113},
    {0x1.83040c91bcf3p-3, -0x1.887233219bcc4p-57, -0x1.79ff276476997p-112},
    {0x1.84abb75865137p-3, -0x1.16fa715e8d38bp-59, 0x1.0f7a0cfdf8bdp-115},
    {0x1.86530a8c70cc7p-3, 0x1.69969d47c620cp-57, 0x1.4df3b94316c9ap-113},
    {0x1.87fa06520c911p-3, -0x1.9f7fdbfa08d9ap-57, -0x1.09daa8fb49481p-112},
    {0x1.89a0aacd4e704p-3, 0x1.b3da8f5a71f5fp-57, 0x1.55b48ffe25604p-111},
    {0x1.8b46f8223625bp-3, 0x1.610816ebe4976p-57, 0x1.8fa7d35d869b9p-112},
    {0x1.8cecee74ad2d4p-3, 0x1.ceab7ac896805p-57, -0x1.7ee308a329237p-111},
    {0x1.8e928de886d41p-3, 0x1.2589eb96a624p-59, 0x1.896871bbe314ap-113},
    {0x1.9037d6a1804c2p-3, -0x1.26a0f8dc9a181p-59, 0x1.0b99c792ad7dcp-113},
    {0x1.91dcc8c340bdfp-3, -0x1.f28442017473fp-57, 0x1.4f6a7342b488fp-112},
    {0x1.938164715959dp-3, 0x1.852b8b8c4ea69p-57, 0x1.ab9108a8fefcdp-114},
    {0x1.9525a9cf456b6p-3, -0x1.26fb3e2b1d1dap-57, 0x1.899417da79eedp-117},
    {0x1.96c999006a6a5p-3, -0x1.8a6344bad3a0ap-57, -0x1.7f8eb8ac0d479p-111},
    {0x1.986d3228180c8p-3, 0x1.0593750fffe78p-58, 0x1.1efdca466a9c6p-116},
    {0x1.9a10756988594p-3, -0x1.fddbd32f67a3ap-57, 0x1.ad97062d39b7cp-113},
    {0x1.9bb362e7dfb85p-3, -0x1.51439c1ff83e7p-58, 0x1.a8792ae1aabc9p-112},
    {0x1.9d55fac62d05bp-3, -0x1.ffc3b5bc284f9p-60, -0x1.00e5f37e3faedp-115},
    {0x1.9ef83d2769a34p-3, -0x1.9fb3f9cdff9d3p-57, 0x1.17f9c22baa517p-111},
    {0x1.a09a2a2e79888p-3, 0x1.0a32beedcc821p-57, 0x1.30eae68d5a036p-112},
    {0x1.a23bc1fe2b561p-3, 0x1.24dc46c1ea664p-57, -0x1.1e381c9324e9bp-112},
    {0x1.a3dd04b93865ep-3, -0x1.fd9323a74b0aap-58, 0x1.76696c49e64d1p-112},
    {0x1.a57df28244dcbp-3, -0x1.966bc4ca8938dp-57, 0x1.88d59e20a885ap-113},
    {0x1.a71e8b7bdfbbfp-3, 0x1.51910facdd139p-57, -0x1.17b2e6860012ep-111},
    {0x1.a8becfc882f19p-3, -0x1.a8c37918c39ebp-58, 0x1.5ab02842ae948p-114},
    {0x1.aa5ebf8a936bp-3, -0x1.9a6d2a351df62p-57, 0x1.e4af4366c242ap-112},
    {0x1.abfe5ae46124ap-3, 0x1.2b1a83b18de21p-58, 0x1.3fcbecbbc29b1p-114},
    {0x1.ad9da1f8273cp-3, 0x1.586ff81f5f29p-57, 0x1.fd1d448088a85p-111},
    {0x1.af3c94e80bff3p-3, 0x1.a3398064df33ep-57, -0x1.e34c4b23a32d1p-111},
    {0x1.b0db33d620ff8p-3, -0x1.ff8e2a8df385fp-57, 0x1.d8586b906cee3p-111},
    {0x1.b2797ee46320cp-3, 0x1.1adf25feae309p-57, 0x1.bd69cf2beccd8p-114},
    {0x1.b4177634baaafp-3, -0x1.a55333f2c1bd3p-57, 0x1.dce49238be1d3p-111},
    {0x1.b5b519e8fb5a6p-3, -0x1.d5d8023e61e5fp-57, -0x1.8720f91d8410fp-111},
    {0x1.b7526a22e4701p-3, 0x1.cb9e1523f62a9p-63, 0x1.cf2eebbea0326p-118},
    {0x1.b8ef670420c3bp-3, 0x1.9990bc47005ep-59, -0x1.ea9a7ce86e6bcp-115},
    {0x1.ba8c10ae46d19p-3, 0x1.e53ddd3b097acp-57, 0x1.45a1cff710999p-112},
    {0x1.bc286742d8cd4p-3, 0x1.cfce744870f57p-58, -0x1.7474f08d6e4e1p-113},
    {0x1.bdc46ae344b1p-3, 0x1.98047aca0acfp-57, -0x1.aa9a3ab22bdep-114},
    {0x1.bf601bb0e44ep-3, -0x1.beb83c874aaf3p-57, -0x1.d55188b6dedb9p-112},
    {0x1.c0fb79ccfd5c9p-3, 0x1.fccc2eb550e3bp-57, 0x1.058ecf206f544p-111},
    {0x1.c2968558c18c2p-3, 0x1.6108e3ae024acp-60, -0x1.dfe15b05996f7p-119},
    {0x1.c4313e754e93dp-3, -0x1.d8b35282a0a5p-60, -0x1.f1956b6e3b0ddp-115},
    {0x1.c5cba543ae424p-3, -0x1.44269756071afp-58, 0x1.77c2c5b4f3775p-115},
    {0x1.c765b9e4d68d6p-3, 0x1.1e6d2eded87efp-57, 0x1.f4862344171eep-111},
    {0x1.c8ff7c79a9a2p-3, -0x1.4f689f8434011p-57, 0x1.a24ae3b2f53ap-111},
    {0x1.ca98ed22f5f4bp-3, 0x1.07ce6bbec6f2ap-57, -0x1.4281cb04aca98p-112},
    {0x1.cc320c0176501p-3, 0x1.cd329bc9d42b1p-64, -0x1.818b1e05b58acp-124},
    {0x1.cdcad935d1e5ep-3, 0x1.b7f2cd96ee374p-57, -0x1.3a1a8f9066eb5p-114},
    {0x1.cf6354e09c5ddp-3, 0x1.339a07d55b696p-57, -0x1.56e88efd78b1p-111},
    {0x1.d0fb7f2255e4ep-3, 0x1.5a6fce626b67bp-58, -0x1.cbadabccebaebp-112},
    {0x1.d293581b6b3e7p-3, -0x1.204a2aa97ac8ep-58, 0x1.ef87282ea601dp-113},
    {0x1.d42adfec35d15p-3, -0x1.e07ec021393f6p-57, -0x1.ce12c1192b8ecp-114},
    {0x1.d5c216b4fbb94p-3, -0x1.a37794d03657dp-58, 0x1.87c6ce7a257f8p-113},
    {0x1.d758fc95efd4cp-3, 0x1.4aba5f4eaafdbp-57, 0x1.c2c6d4ea24ce1p-112},
    {0x1.d8ef91af31d5ep-3, 0x1.d01e4d9c3e3a7p-57, -0x1.b89784bee94cfp-112},
    {0x1.da85d620ce4fep-3, 0x1.9182d98fd7ea4p-58, 0x1.c1a96e4920d95p-113},
    {0x1.dc1bca0abec7bp-3, 0x1.c698a33316dfbp-58, -0x1.c4ea575c3f76ap-112},
    {0x1.ddb16d8ce9c2p-3, 0x1.968efb47441bfp-58, -0x1.1e6d6fd5dac64p-113},
    {0x1.df46c0c722d3p-3, -0x1.4f486fc6e8c8ap-64, 0x1.898fc26ea45eep-119},
    {0x1.e0dbc3d92aac9p-3, 0x1.13e0a537e20f5p-57, 0x1.902526457b3a4p-111},
    {0x1.e27076e2af2e8p-3, -0x1.61578001e015ep-59, 0x1.55db94ebc4023p-115},
    {0x1.e404da034b73ep-3, -0x1.61c1344f31f29p-57, -0x1.7b4917bdfc116p-111},
    {0x1.e598ed5a87e2ep-3, -0x1.daf3c7a62832cp-57, 0x1.a62491e357012p-113},
    {0x1.e72cb107da3bdp-3, -0x1.4b320ab8e46c7p-58, 0x1.3d32be1904f44p-113},
    {0x1.e8c0252aa5a6p-3, -0x1.dc074737f9135p-60, -0x1.00e4d9656fbbp-116},
    {0x1.ea5349e23ac0ep-3, -0x1.6167186696831p-57, 0x1.1a9622da2a649p-111},
    {0x1.ebe61f4dd7b0bp-3, -0x1.9987ee52650b9p-60, 0x1.9e74b0de8740bp-115},
    {0x1.ed78a58ca82dfp-3, -0x1.41643663c128ap-57, -0x1.5c5e0a2e538p-111},
    {0x1.ef0adcbdc5935p-3, 0x1.e8637950dc20dp-57, -0x1.34c52d7b3cbe3p-111},
    {0x1.f09cc50036ecfp-3, 0x1.70c6ccced9878p-59, -0x1.9ca3699d127dap-113},
    {0x1.f22e5e72f105cp-3, -0x1.98a0bf20f9d99p-59, -0x1.b4d484bef3f6dp-113},
    {0x1.f3bfa934d6769p-3, -0x1.35b211bf1285bp-59, 0x1.90e11718b7faep-114},
    {0x1.f550a564b7b37p-3, -0x1.13a09202fe73dp-57, 0x1.d75c500a5b0ebp-111},
    {0x1.f6e15321531b3p-3, 0x1.590a762717035p-57, 0x1.291867b83b724p-111},
    {0x1.f871b28955045p-3, 0x1.8d2b5b2204b4cp-57, 0x1.cb888d94fa845p-111},
    {0x1.fa01c3bb57cbap-3, 0x1.23028f143d1ecp-57, 0x1.4aa0ef6b3db16p-112},
    {0x1.fb9186d5e3e29p-3, 0x1.355519b0de535p-57, 0x1.682480b088ab6p-113},
    {0x1.fd20fbf76fdc6p-3, 0x1.fe469c80c826bp-57, -0x1.32de93c11afap-111},
    {0x1.feb0233e607cep-3, 0x1.6e32d5e8c708p-57, 0x1.98d30301dce6ap-111},
    {0x1.001f7e648462bp-2, 0x1.db40c9abbc22fp-56, 0x1.bf476f8eadbc5p-110},
    {0x1.00e6c45ad501dp-2, -0x1.3b9568ff6feadp-57, 0x1.74b09f1d0d49fp-113},
    {0x1.01ade39139ef7p-2, -0x1.c033370548252p-56, 0x1.52749b2675abep-111},
    {0x1.0274dc16c232fp-2, -0x1.6bb183e51ec4p-56, 0x1.2a3c8860944bbp-110},
    {0x1.033badfa740e2p-2, -0x1.207d6f48401a1p-56, 0x1.8773881692a83p-110},
    {0x1.0402594b4d041p-2, -0x1.08ec217a5022dp-57, -0x1.0d9dc4cf9a1f9p-111},
    {0x1.04c8de1841e02p-2, -0x1.9e944b3ae19cfp-56, 0x1.23805d42174f1p-110},
    {0x1.058f3c703ebc5p-2, 0x1.e9432dc9528f1p-56, 0x1.0fa863e7e887cp-114},
    {0x1.0655746227089p-2, 0x1.4fda4346b4d1cp-58, -0x1.9b0ab6d83a2abp-112},
    {0x1.071b85fcd590dp-2, 0x1.08b83fcbdef4p-57, 0x1.01ca1b7fa08dap-113},
    {0x1.07e1714f1c842p-2, -0x1.324f384bd4c5p-56, -0x1.f49359a6f87c8p-110},
    {0x1.08a73667c57aep-2, 0x1.2140c5a328e6dp-56, -0x1.49c4a2fe77bf5p-110},
    {0x1.096cd555917e6p-2, 0x1.6a40aa1461ddcp-57, -0x1.a653470c5a516p-111},
    {0x1.0a324e27390e2p-2, 0x1.bdcfde8061c03p-56, 0x1.faa3780d6bef8p-110},
    {0x1.0af7a0eb6c27ap-2, 0x1.0ea4a2d6d699dp-56, 0x1.2d9361a2097c4p-110},
    {0x1.0bbccdb0d24bcp-2, -0x1.2333a23204a4p-56, 0x1.c0d2c98798aecp-110},
    {0x1.0c81d4860a868p-2, 0x1.32ff8ba33b45fp-58, -0x1.a107445ea7332p-115},
    {0x1.0d46b579ab74bp-2, 0x1.21f640e1e5ec9p-56, 0x1.8c33da8be1a7dp-111},
    {0x1.0e0b709a434a7p-2, 0x1.dca7862f29b43p-56, -0x1.24bb3e2cf1028p-110},
    {0x1.0ed005f657da5p-2, 0x1.0b5e955ff414ep-59, -0x1.69915e8888912p-114},
    {0x1.0f94759c669abp-2, -0x1.3f7f0818b6577p-56, 0x1.89ec76bd2b4c7p-111},
    {0x1.1058bf9ae4ad4p-2, 0x1.3f415699663ecp-63, -0x1.96634e8c81dc6p-117},
    {0x1.111ce4003ee4dp-2, 0x1.0a3da52d2526bp-56, 0x1.079f993a93facp-110},
    {0x1.11e0e2dad9cb6p-2, 0x1.97b8198d22e05p-56, -0x1.ee985debb2701p-110},
    {0x1.12a4bc3911a95p-2, -0x1.51851cc9628bdp-58, 0x1.5ca58a57fd83ep-113},
    {0x1.136870293a8bp-2, 0x1.86cc531dba494p-57, -0x1.8c36728c4f651p-114},
    {0x1.142bfeb9a0475p-2, -0x1.20f494eac33dbp-57, 0x1.0520d63acb73dp-111},
    {0x1.14ef67f88685ap-2, 0x1.a6880da1b13e4p-58, 0x1.2e5a852dcdc92p-114},
    {0x1.15b2abf428c4ep-2, 0x1.42d92759387c3p-59, -0x1.58db85fff24d7p-113},
    {0x1.1675cababa60fp-2, 0x1.ce63eab883727p-61, 0x1.1f833e825228bp-119},
    {0x1.1738c45a6698fp-2, -0x1.a30032c175e8bp-56, 0x1.d14812d0e959p-110},
    {0x1.17fb98e15095ep-2, 0x1.1458b5d97ba9dp-56, 0x1.c1a8873962402p-110},
    {0x1.18be485d93706p-2, 0x1.a76f3604ab4c2p-56, -0x1.cd80eaef2f861p-110},
    {0x1.1980d2dd4236fp-2, -0x1.02c2e4f1b2eb9p-56, -0x1.646675520290dp-111},
    {0x1.1a43386e67f43p-2, 0x1.c5f3963eaa7cfp-56, 0x1.90bba622ac26cp-115},
    {0x1.1b05791f07b4ap-2, -0x1.b26dc55e2d052p-56, 0x1.295108909b6a4p-113},
    {0x1.1bc794fd1c8cdp-2, 0x1.2e2e116107b7bp-58, 0x1.45cc37461dc7dp-112},
    {0x1.1c898c16999fbp-2, 0x1.9f1a39d500e3cp-56, -0x1.68223be88a50ap-111},
    {0x1.1d4b5e796a245p-2, 0x1.3de8cbdd6118dp-56, -0x1.f2efc42b36976p-110},
    {0x1.1e0d0c33716bdp-2, 0x1.154d86a4ff98bp-59, 0x1.b97ec085ad436p-114},
    {0x1.1ece95528ae7cp-2, -0x1.86c26d28ee01ep-56, -0x1.bef4f52b1227fp-110},
    {0x1.1f8ff9e48a2f3p-2, -0x1.93fbf3418960dp-57, -0x1.4c3706f27753dp-112},
    {0x1.205139f73b05bp-2, 0x1.f785827829124p-58, -0x1.e4125fd35b867p-115},
    {0x1.211255986160cp-2, -0x1.3a2eb579e2857p-59, -0x1.2bccadb619d12p-113},
    {0x1.21d34cd5b96d5p-2, 0x1.3fb28bada994dp-56, 0x1.6395521626c8ap-112},
    {0x1.22941fbcf7966p-2, -0x1.dbd7ac258a2bdp-58, 0x1.3d2e9aad37a78p-112},
    {0x1.2354ce5bc88a3p-2, 0x1.6f9fd599ce4dbp-60, 0x1.c62df868c4877p-117},
    {0x1.241558bfd1405p-2, -0x1.99bae06a5c863p-61, -0x1.8197331d4c017p-116},
    {0x1.24d5bef6aeff8p-2, -0x1.9980fc9fabdcdp-56, 0x1.eebaa42bd4704p-110},
    {0x1.2596010df763ap-2, -0x1.9eed8ae0ebd3cp-59, 0x1.83ce04d7e207dp-113},
    {0x1.26561f133862dp-2, 0x1.30cdf548bd15cp-57, 0x1.96cd78c0619a4p-111},
    {0x1.27161913f853dp-2, -0x1.0e09ea9b4c4a4p-56, 0x1.4ef8460c3f174p-110},
    {0x1.27d5ef1db5f36p-2, 0x1.f5c39a9b06182p-58, -0x1.a3f262aa7db9dp-112},
    {0x1.2895a13de86a4p-2, 0x1.7ad24c13f040fp-56, -0x1.3a52b8aa6834fp-111},
    {0x1.29552f81ff523p-2, -0x1.af4471dfc120bp-59, 0x1.38cbef241c3dfp-113},
    {0x1.2a1499f762bcap-2, 0x1.895c18aa47a54p-57, 0x1.ad85b5c7780d5p-111},
    {0x1.2ad3e0ab73373p-2, -0x1.5adbb9e530591p-56, 0x1.4b3f20133af09p-110},
    {0x1.2b9303ab89d25p-2, -0x1.85ad7f614ab51p-58, 0x1.2cf1ba0ea3f2bp-113},
    {0x1.2c520304f826p-2, 0x1.1518685e71f07p-58, 0x1.b83955dd13089p-112},
    {0x1.2d10dec508582p-2, 0x1.f3ee1106a6ca7p-57, -0x1.467bc7b2eddcdp-112},
    {0x1.2dcf96f8fd218p-2, -0x1.52b8e61b1913cp-56, -0x1.4c073bfa2f851p-111},
    {0x1.2e8e2bae11d31p-2, -0x1.1e99b72bd7bf2p-57, -0x1.464244294826fp-111},
    {0x1.2f4c9cf17a5c8p-2, -0x1.8ed9168f091a5p-57, -0x1.2bb1dd0d9d263p-111},
    {0x1.300aead06350cp-2, -0x1.95d2280d51407p-58, -0x1.5c4390d69f97ap-112},
    {0x1.30c91557f1ebdp-2, -0x1.a0a1451754a6p-58, -0x1.e00a05f169dddp-113},
    {0x1.31871c9544185p-2, -0x1.ea3598981366fp-57, -0x1.c8d03d169660fp-113},
    {0x1.324500957074bp-2, 0x1.79bdae59d4bffp-60, 0x1.68f393c83c1eap-115},
    {0x1.3302c1658658ap-2, -0x1.263d5c1f755e9p-56, 0x1.4d94b0adb385cp-110},
    {0x1.33c05f128dda9p-2, 0x1.ddc7f1e582cfdp-57, -0x1.39766ff1ece86p-113},
    {0x1.347dd9a987d56p-2, -0x1.16ea62c048cfbp-56, -0x1.72b77ad3fa626p-110},
    {0x1.353b31376decep-2, -0x1.f7e6c26d9b4bdp-58, 0x1.5a513da38c0f6p-112},
    {0x1.35f865c93293ep-2, 0x1.8d8af2d5b0557p-59, 0x1.136dabbf2f88dp-115},
    {0x1.36b5776bc1118p-2, -0x1.a1e958f770385p-56, -0x1.b6dd6ef7478e7p-111},
    {0x1.3772662bfd85cp-2, 0x1.02a7589fba088p-57, -0x1.10ac9f52285b7p-111},
    {0x1.382f3216c4efbp-2, -0x1.a087469fdb292p-56, 0x1.edc0a3aeb3aeap-110},
    {0x1.38ebdb38ed32p-2, 0x1.2d733ea6502fp-56, 0x1.76ea644b72c3fp-110},
    {0x1.39a8619f4518ep-2, 0x1.30c9b9aa7a4e8p-57, -0x1.72fa368ad9d2cp-112},
    {0x1.3a64c556945eap-2, 0x1.cbcd735d03424p-60, -0x1.485c31181fd5fp-119},
    {0x1.3b21066b9bb0fp-2, -0x1.173022ac1cf8p-57, -0x1.c5a82edf3ec6ep-111},
    {0x1.3bdd24eb14b69p-2, 0x1.06d1e3224d3e9p-57, -0x1.cd34ec606e76fp-112},
    {0x1.3c9920e1b2142p-2, -0x1.cbaacbfa44dc6p-57, -0x1.7a3e77d64684p-111},
    {0x1.3d54fa5c1f71p-2, 0x1.53668e578d9cdp-58, 0x1.76b98b914a462p-113},
    {0x1.3e10b167017dp-2, -0x1.34ebabd63901ep-56, -0x1.3ec4d21ae9c0cp-111},
    {0x1.3ecc460ef5f5p-2, -0x1.0c4f82601ebfap-60, -0x1.9309bf0f104f5p-120},
    {0x1.3f87b86093a88p-2, -0x1.d354589888a8fp-56, -0x1.6605331a95e49p-112},
    {0x1.404308686a7e4p-2, -0x1.f79f6c1059cdbp-57, 0x1.85e41827d9d92p-112},
    {0x1.40fe363303797p-2, -0x1.0c307d1cf05b4p-63, -0x1.735c303ac42e1p-117},
    {0x1.41b941cce0beep-2, -0x1.8027c87f91214p-57, -0x1.014c073329f12p-112},
    {0x1.42742b427d99dp-2, 0x1.18fd47d98aad9p-56, -0x1.f5e57ce828dfdp-110},
    {0x1.432ef2a04e813p-2, -0x1.83262e2b59206p-57, 0x1.76ca5a0d900f8p-112},
    {0x1.43e997f2c11c3p-2, -0x1.3b6fcef97f054p-56, -0x1.109a338fd7a8p-111},
    {0x1.44a41b463c47bp-2, -0x1.430c8309edcfcp-56, 0x1.10e76892bd32bp-111},
    {0x1.455e7ca7201aep-2, -0x1.b9c99d6512fd2p-58, 0x1.14f744e80caddp-113},
    {0x1.4618bc21c5ec2p-2, -0x1.7a42642661c62p-61, 0x1.05772cd24c009p-116},
    {0x1.46d2d9c280566p-2, 0x1.a57d9fdd68594p-58, 0x1.c4ee36940c037p-112},
    {0x1.478cd5959b3d8p-2, -0x1.1c0f372f6825bp-57, 0x1.2b3a64e3145a6p-111},
    {0x1.4846afa75bd38p-2, -0x1.c571bcc6e6ca3p-56, -0x1.5148a64181874p-111},
    {0x1.49006804009dp-2, -0x1.bff0d07c5df6dp-59, 0x1.6210ceb5b2c76p-114},
    {0x1.49b9feb7c176ap-2, 0x1.b658ab60d731cp-56, -0x1.aea218d11a2a6p-110},
    {0x1.4a7373cecf997p-2, -0x1.51d7e6a892849p-57, -0x1.17fa60e2028fap-111},
    {0x1.4b2cc755559fdp-2, -0x1.4b8f17f4953b4p-57, -0x1.ff0149068091ep-111},
    {0x1.4be5f957778a1p-2, -0x1.4b366b609027ap-58, 0x1.26b953458673dp-112},
    {0x1.4c9f09e152c3bp-2, 0x1.10c78fe91038bp-56, 0x1.2c43c3c266d65p-111},
    {0x1.4d57f8fefe27fp-2, 0x1.cb3fe83434321p-56, 0x1.1471a4b110cap-115},
    {0x1.4e10c6bc8a06p-2, -0x1.081d3921f3e0dp-57, -0x1.ea5aecabd7808p-111},
    {0x1.4ec9732600269p-2, -0x1.1aa87d977dc5ep-56, -0x1.215f326466ba6p-113},
    {0x1.4f81fe4763d01p-2, -0x1.b521a7f84694bp-56, 0x1.0cc6c78a07456p-110},
    {0x1.503a682cb1cb3p-2, -0x1.bc78b7cdae677p-56, -0x1.5b06b73e22868p-110},
    {0x1.50f2b0e1e0682p-2, 0x1.2c8c47b8d7e11p-56, -0x1.612d192f356d2p-113},
    {0x1.51aad872df82ep-2, -0x1.d8db0a7cc1543p-56, -0x1.f7158586541ap-110},
    {0x1.5262deeb9887ap-2, 0x1.b68f76b5ff3e9p-56, 0x1.caf1a05604cb2p-112},
    {0x1.531ac457ee77fp-2, -0x1.c4826ceaff1c8p-56, -0x1.1a5164a0097b6p-110},
    {0x1.53d288c3bdefp-2, -0x1.eff5b6fd62a6dp-57, -0x1.d4155c01c22adp-111},
    {0x1.548a2c3add263p-2, -0x1.58ce7bf1846eep-56, 0x1.49fdf6711475fp-110},
    {0x1.5541aec91bfa1p-2, -0x1.255b8e5dd72fep-57, -0x1.fc553e5f648abp-111},
    {0x1.55f9107a43ee2p-2, -0x1.81de37d2989eep-56, 0x1.2eecd77438d41p-110},
    {0x1.56b0515a18325p-2, 0x1.d1de2511fe3cp-56, -0x1.f0052fbdfeb9bp-110},
    {0x1.5767717455a6cp-2, -0x1.fb2a49af933e8p-57, -0x1.4a1d1f2f339b1p-114},
    {0x1.581e70d4b2e0ep-2, 0x1.8e4ed270e3792p-58, 0x1.77f16e55a8b63p-115},
    {0x1.58d54f86e02f3p-2, -0x1.24f586adeb499p-57, -0x1.01dbd6df08a7ep-112},
    {0x1.598c0d96879e8p-2, 0x1.8d1e4d24b886bp-57, 0x1.eab0488d19dd6p-111},
    {0x1.5a42ab0f4cfe2p-2, -0x1.c6bcb7dee9a3dp-56, 0x1.711dd595cbf2ep-110},
    {0x1.5af927fccde3fp-2, -0x1.abfaffe3bcc93p-57, 0x1.04162103593dbp-114},
    {0x1.5baf846aa1b1ap-2, 0x1.ec1e3016fc9f5p-58, -0x1.4d372e0b78079p-112},
    {0x1.5c65c06459981p-2, -0x1.c00603b99422bp-58, 0x1.0271635482d02p-113},
    {0x1.5d1bdbf5809cap-2, -0x1.7dc9c7c23801fp-56, 0x1.487ce02d29ad1p-110},
    {0x1.5dd1d7299b9d5p-2, -0x1.23102b9c2d668p-57, 0x1.0c4ac6912f54ap-112},
    {0x1.5e87b20c2954ap-2, -0x1.fa7088c705f8ap-56, 0x1.3614aba8be5b9p-114},
    {0x1.5f3d6ca8a25ecp-2, -0x1.72e3cc671541cp-57, 0x1.c4d89c87dadefp-112},
    {0x1.5ff3070a793d4p-2, -0x1.063077d7e37b7p-56, -0x1.10e655471954p-112},
    {0x1.60a8813d1a5bbp-2, 0x1.b90f35ea9d552p-61, -0x1.470920b7b24ffp-116},
    {0x1.615ddb4bec13cp-2, -0x1.e15bd0fed391dp-56, -0x1.ec314317601d3p-110},
    {0x1.621315424eb2p-2, -0x1.04954d0cd1285p-57, 0x1.8c98076fc74cap-111}
};
// Row j is tan(j/128). After the reduction |y| is at most pi/4, and 128 pi/4 is about 100.5, so
// the rounded index reaches 101 at most and stays inside the 104 rows. Row 0 is zero, which turns
// the addition formula into plain tan t.
constexpr double kTanT[104][3] = {
    {0x0p+0, 0x0p+0, 0x0p+0},
    {0x1.00015557777afp-7, -0x1.12eaf386ee6bap-61, 0x1.6fa3d00b5b804p-115},
    {0x1.0005557778549p-6, -0x1.4792827ea2e3ep-60, -0x1.17dc7e2305df5p-114},
    {0x1.8012010341f4fp-6, 0x1.22272a5bc5679p-60, -0x1.186f59a977a79p-114},
    {0x1.00155777aec08p-5, 0x1.5f48b25fa0262p-59, -0x1.fd772fb97659ep-113},
    {0x1.4029b12e5d036p-5, 0x1.d606e3db20fa3p-60, -0x1.2a67e51b8153p-116},
    {0x1.80481036e4452p-5, 0x1.3d85e10c65fcep-60, -0x1.9aebab00fe9e6p-114},
    {0x1.c0727863ee42dp-5, -0x1.b4e57b2e2af0ap-59, -0x1.a864fe262df06p-113},
    {0x1.005577854df01p-4, -0x1.f35b10671bea1p-58, -0x1.e72fda34e81ecp-113},
    {0x1.2079bda1f91bap-4, 0x1.5ac87bc418048p-58, 0x1.fcaea5b51325fp-112},
    {0x1.40a71317603a9p-4, 0x1.e341cf23dfe5cp-58, 0x1.4f8cf39f20524p-112},
    {0x1.60de7d99082fep-4, -0x1.0b00eb95c6311p-58, 0x1.e017380cca3d7p-112},
    {0x1.8121042019d39p-4, 0x1.e53de54163d36p-58, 0x1.f0b56c2481309p-113},
    {0x1.a16faf0d40347p-4, 0x1.5a68ce2de7e1bp-58, -0x1.3f93a63f9fa1dp-112},
    {0x1.c1cb884ae7ce3p-4, -0x1.91f3cfab70c67p-60, 0x1.e1563b3bc2552p-115},
    {0x1.e2359b6fe83eap-4, 0x1.1322f1cadf7cfp-58, -0x1.e8d07588c9678p-113},
    {0x1.01577af1511a5p-3, -0x1.fba60a478d2bp-59, -0x1.9604ec8b781c3p-116},
    {0x1.119c537e4dc4dp-3, -0x1.86d1b3972f757p-57, -0x1.3ecf27297cee8p-112},
    {0x1.21e9e01751d9cp-3, -0x1.8f2e9b85cdb48p-60, -0x1.8d9881bfcf63ap-116},
    {0x1.3240aa92c57ddp-3, -0x1.d06af58819344p-57, -0x1.2489e5e119847p-111},
    {0x1.42a13df7bb968p-3, -0x1.981948de81acp-57, -0x1.bd38f18a6c952p-111},
    {0x1.530c2690f05c9p-3, 0x1.7b323bbdd11bcp-57, 0x1.e05c703b2d6f6p-117},
    {0x1.6381f20021d08p-3, -0x1.9360ee39e7d86p-58, -0x1.343798d9d5b4bp-113},
    {0x1.74032f51c7e36p-3, 0x1.c407111cded9fp-57, 0x1.892333b69262p-111},
    {0x1.84906f1132568p-3, 0x1.20efcd2f809c3p-60, -0x1.ce9dbe909cae7p-114},
    {0x1.952a435d12828p-3, 0x1.a5f37e2e25488p-61, -0x1.0fb9ac748af58p-118},
    {0x1.a5d13ffc776f5p-3, 0x1.b89182a3a38d7p-57, -0x1.fdf02cfca7f94p-111},
    {0x1.b685fa7442dcp-3, 0x1.15e2fa0afabd5p-57, -0x1.5aab75cf92c94p-112},
    {0x1.c7490a1d1e12dp-3, 0x1.d2fc0e48d3694p-58, 0x1.f051a10cf12efp-116},
    {0x1.d81b0839f5a64p-3, -0x1.ceb733107c419p-57, -0x1.40efcad6e0cd3p-111},
    {0x1.e8fc900f0376bp-3, -0x1.b971a98dc7fbp-57, 0x1.903298d51914cp-111},
    {0x1.f9ee3ef96eaa2p-3, -0x1.c70683abde1b8p-58, -0x1.12e286db90ff5p-117},
    {0x1.05785a43c4c56p-2, -0x1.9c6bfe7769a3dp-58, -0x1.d0bc01408f58dp-112},
    {0x1.0e024948dac9fp-2, -0x1.51349a0419593p-58, -0x1.1ed8134216b03p-112},
    {0x1.16953ea9fb257p-2, 0x1.06b03f377d8fp-59, 0x1.e17439cccdfedp-113},
    {0x1.1f318dc41deecp-2, 0x1.416ec874dbce6p-56, 0x1.b4d3dd54514f6p-110},
    {0x1.27d78b40b7704p-2, 0x1.f391de0df335dp-56, 0x1.74195cf573dc6p-110},
    {0x1.30878d23a3785p-2, -0x1.4da5be0bf5995p-56, -0x1.a0ee57f8fcb5dp-110},
    {0x1.3941ead97b329p-2, -0x1.736dee67c7385p-57, -0x1.8b803a8cfe048p-112},
    {0x1.4206fd465adc8p-2, -0x1.1b4ce8080e5e1p-56, 0x1.f424fa2a6fd99p-110},
    {0x1.4ad71ed51ce39p-2, -0x1.b8c42b22fff4bp-56, -0x1.507a7eb5ed65cp-112},
    {0x1.53b2ab87103e2p-2, -0x1.8f297160606e5p-57, 0x1.237217360b47ep-111},
    {0x1.5c9a01043014bp-2, -0x1.8a3aeeb99c243p-57, 0x1.dffed55bbad53p-111},
    {0x1.658d7eabe319ep-2, -0x1.6b4f98a342f61p-56, -0x1.433c8cb169871p-110},
    {0x1.6e8d85a6493e1p-2, -0x1.80e8ea578b238p-56, 0x1.1787e5d8a73b7p-110},
    {0x1.779a78f61ebd5p-2, -0x1.f6b39691799f1p-56, 0x1.b7a5e6eb1f22ep-110},
    {0x1.80b4bd8b3bdd9p-2, 0x1.5a80279094351p-59, -0x1.9861afae4bf77p-114},
    {0x1.89dcba55b9103p-2, -0x1.44e7869224429p-56, -0x1.c6730201d0f97p-110},
    {0x1.9312d859bf8bp-2, -0x1.de9ddeb7d418p-57, -0x1.e527815e434c4p-112},
    {0x1.9c5782c40ed6ep-2, 0x1.59de2842977fcp-56, -0x1.d5693ecf61a5bp-113},
    {0x1.a5ab26ff403edp-2, -0x1.522f5c7d91fa7p-59, 0x1.ee7e9853c5ac9p-114},
    {0x1.af0e34c9d1807p-2, -0x1.d0bddceaa69d4p-56, -0x1.cd1ef6d734bebp-110},
    {0x1.b8811e4d009c3p-2, -0x1.2f8192327ea6bp-58, -0x1.a08ad84b625bp-112},
    {0x1.c20458348326bp-2, 0x1.bbe1ebd1bdd9bp-60, -0x1.4ae9a26e2fd2fp-114},
    {0x1.cb9859c724099p-2, -0x1.923f8a8057bf7p-57, -0x1.2844fd68d5f82p-113},
    {0x1.d53d9d0053381p-2, -0x1.95b3890de5b0ep-61, -0x1.e1119149d2dbbp-116},
    {0x1.def49eaab37a1p-2, 0x1.1e48c7a265428p-56, -0x1.30d93407e7d1fp-110},
    {0x1.e8bdde7bb318bp-2, -0x1.551b271b4137p-58, -0x1.ed2b77cfc0704p-112},
    {0x1.f299df303cebbp-2, -0x1.925b4a577d0aap-58, -0x1.60dc1ec246a5p-112},
    {0x1.fc8926aa90063p-2, -0x1.d94cbf8f86866p-56, 0x1.8246129da1d3fp-112},
    {0x1.03461f08a685dp-1, -0x1.71d22a449a2eap-55, -0x1.139203b4f13a2p-109},
    {0x1.0851d8f7e487dp-1, 0x1.f53c3fb2b2a2cp-57, -0x1.1c6625460d947p-111},
    {0x1.0d68092bdb64ep-1, -0x1.9115b88532a0ap-55, 0x1.6e06e35bf995cp-109},
    {0x1.1288f9821bed4p-1, 0x1.63d4764a30292p-55, -0x1.9f32a0c6c33f8p-109},
    {0x1.17b4f5bf3474ap-1, 0x1.0c5e59201e209p-55, 0x1.13322999dfa8cp-111},
    {0x1.1cec4ba1be39fp-1, -0x1.27c1889a1ec0ap-55, 0x1.dd7e369ed52cep-109},
    {0x1.222f4af63cacdp-1, 0x1.5ffe451c2abd6p-56, -0x1.bbe2838703e21p-112},
    {0x1.277e45abd9b2ep-1, -0x1.cf6e2f81355d7p-55, 0x1.d0a8430b34cbdp-112},
    {0x1.2cd98fea0ab88p-1, 0x1.bf004c33955cbp-57, -0x1.7e0d3577318e4p-111},
    {0x1.324180272b11p-1, 0x1.f706216c491cp-55, -0x1.e868f7bf96064p-110},
    {0x1.37b66f4018e8ep-1, -0x1.1899339e50c0ep-56, -0x1.2e672ca99aaaep-111},
    {0x1.3d38b890e2df1p-1, -0x1.d545741414cc4p-56, 0x1.3834ecaaf9e02p-110},
    {0x1.42c8ba0e9537ap-1, -0x1.1817d3747956ap-56, 0x1.0bed74bec7178p-110},
    {0x1.4866d46236872p-1, -0x1.a43cbe9fb246ep-57, -0x1.e2c800fa3aa73p-113},
    {0x1.4e136b0504b5fp-1, -0x1.cfa9c233bbb31p-56, -0x1.6b559d21bb496p-111},
    {0x1.53cee45e044bp-1, 0x1.0037473ae19b1p-55, 0x1.1be6ec016eebdp-109},
    {0x1.5999a9e0f5129p-1, -0x1.ebf504ca1c5d4p-56, -0x1.a4dcbc5d56919p-111},
    {0x1.5f74282ec06e5p-1, -0x1.1a30913359945p-55, 0x1.0581eb9bc3686p-109},
    {0x1.655ecf3776ef1p-1, -0x1.a80657cbfeeb6p-55, -0x1.0ba6d11170432p-109},
    {0x1.6b5a125df43fap-1, -0x1.daaefef2bf829p-55, 0x1.8609de036314bp-110},
    {0x1.7166689d41efp-1, -0x1.f44ffce65ed2bp-55, -0x1.0d33022df141ep-109},
    {0x1.77844cafd348cp-1, 0x1.004393bf9e111p-55, -0x1.10eeca7d2f837p-113},
    {0x1.7db43d38b62cap-1, 0x1.489d3c731da14p-55, -0x1.d398280483c53p-112},
    {0x1.83f6bceed6b93p-1, -0x1.dd6470b323227p-56, -0x1.440b3a36d0bbcp-115},
    {0x1.8a4c52ca75a77p-1, 0x1.4d66e6bea4d61p-55, 0x1.9c6531fb025bp-111},
    {0x1.90b58a34f3665p-1, 0x1.1b5a65f331655p-55, 0x1.93595b8c5db17p-109},
    {0x1.9732f33b14612p-1, 0x1.c2d4507fd437ap-57, -0x1.0d826a7603137p-112},
    {0x1.9dc522c1e56b5p-1, -0x1.ee4c9de1be6b1p-59, -0x1.3246f7c9b26c6p-113},
    {0x1.a46cb2be6a0b2p-1, -0x1.29a64ecb1df2ep-56, 0x1.5228f66b9e192p-110},
    {0x1.ab2a427041578p-1, 0x1.47f6dc014a039p-57, 0x1.99bfcf09724f2p-111},
    {0x1.b1fe769f7154ep-1, 0x1.32aa55fd9947dp-56, -0x1.0d65ddbd49d8bp-116},
    {0x1.b8e9f9dd8c374p-1, -0x1.33dbd3fadfaccp-55, -0x1.e3054d603556fp-112},
    {0x1.bfed7cca66b49p-1, 0x1.8d237cd4d9245p-55, 0x1.decabda8f139dp-112},
    {0x1.c709b65c9aa7bp-1, 0x1.93ec21dbe5824p-55, -0x1.c40c1a94e49a6p-109},
    {0x1.ce3f642e15af6p-1, -0x1.98cfacf28c6b2p-55, 0x1.711c6bbbd9183p-111},
    {0x1.d58f4accf8435p-1, 0x1.c2d4fce764957p-57, 0x1.28be7fec9c16p-112},
    {0x1.dcfa36110eeecp-1, -0x1.f3cf665127fd2p-57, -0x1.c8e61d292772ap-113},
    {0x1.e480f97635083p-1, -0x1.e80a8d4caa22ap-56, 0x1.8986336900f41p-112},
    {0x1.ec24707bf6687p-1, 0x1.8cb6d1fadd1dap-55, 0x1.f8824c358509ep-112},
    {0x1.f3e57f0acc544p-1, 0x1.59d2c7bcfec07p-55, -0x1.c734c3e0da1cfp-110},
    {0x1.fbc511df5917fp-1, 0x1.4e6ef3dde2f07p-55, -0x1.dddb641d1657fp-109},
    {0x1.01e20f7e06e4bp+0, 0x1.01a7dbf5a0245p-54, -0x1.7c613de2a49e3p-108},
    {0x1.05f1d310d7282p+0, -0x1.a71bbb015eecdp-54, -0x1.da17e45c97f45p-110},
    {0x1.0a1258a798a69p+0, 0x1.b712cd8934603p-54, -0x1.b8b0368fa942p-111}
};
// tan(t) = sum kTanCoef[n] t^(2n+1)
constexpr double kTanCoef[12][3] = {
    {0x1p+0, 0x0p+0, 0x0p+0},
    {0x1.5555555555555p-2, 0x1.5555555555555p-56, 0x1.5555555555555p-110},
    {0x1.1111111111111p-3, 0x1.1111111111111p-59, 0x1.1111111111111p-115},
    {0x1.ba1ba1ba1ba1cp-5, -0x1.7917917917918p-59, 0x1.ba1ba1ba1ba1cp-113},
    {0x1.664f4882c10fap-6, -0x1.9a5288b6c44fdp-63, -0x1.9b0b77d3ef061p-118},
    {0x1.226e355e6c23dp-7, -0x1.c292b8f1a2c13p-61, -0x1.fe26bcaae2fcdp-115},
    {0x1.d6d3d0e157dep-9, -0x1.280cfc968d971p-63, 0x1.97ef006725a64p-118},
    {0x1.7da36452b75e3p-10, -0x1.25789b285d2edp-64, 0x1.997140674d918p-121},
    {0x1.3558248036744p-11, 0x1.488d9563f1f23p-65, 0x1.3e84c7b91e9bcp-121},
    {0x1.f57d7734d1664p-13, 0x1.0d55a913ccb5p-68, 0x1.4ee33533957a5p-125},
    {0x1.967e18afcafadp-14, -0x1.d7614a42d44e6p-68, -0x1.b3bf566ede631p-125},
    {0x1.497d8eea25259p-15, 0x1.9f2d02e4d2863p-70, 0x1.0844e6bb6ad9cp-125}
};
// kPio2_
constexpr double kPio2_1 = 0x1.921fb544p+0;
// The second word of pi/2, short enough that its product with k is exact for the k below 2^20 that
// the domain of tan allows. Beside the first word it matters most when |x| is close to a multiple
// of pi/2, where the first subtraction cancels nearly everything.
constexpr double kPio2_2 = 0x1.0b4611a6p-34;
// The third word, again with an exact product. In the fast path for k up to 2 it is still
// subtracted by two_sum, so its rounding error is kept as well.
constexpr double kPio2_3 = 0x1.3198a2ep-69;
// The fourth word. The fast path for k of 1 or 2 subtracts it in plain double into the low part,
// while tan_reduce_td keeps it in triple-double.
constexpr double kPio2_4 = 0x1.b839a252p-104;
// The fifth word and the last one the fast path for k of 1 or 2 needs. What it leaves out,
// kPio2_6, is below 2^-177, and |y| doesn't fall below 2^-54 there.
constexpr double kPio2_5 = 0x1.27044534p-142;
// The full closing word, negative because the fifth was rounded up. Its product with k may round,
// at a level far below what the accurate stage needs. Only tan_reduce_td subtracts it.
constexpr double kPio2_6 = -0x1.9c5fefa20ace2p-178;
// remainder -2.676e-70
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// ---------------------------------------------------------------------------
// Bits and error-free transformations.
// ---------------------------------------------------------------------------

inline std::uint64_t to_bits(double x) {
  // The bits are copied with memcpy because reading a double through an integer pointer or an
  // inactive union member is undefined in C++. A copy of this known size is normally a plain
  // register move.
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

// The inverse of to_bits. It accepts any pattern, so a caller that builds an exponent field by
// hand must keep the field in range itself; nothing here checks it.
inline double from_bits(std::uint64_t u) {
  double x;
  // Same size on both sides, so the eight bytes carry over unchanged, NaN patterns and the sign of
  // zero included.
  std::memcpy(&x, &u, sizeof x);
  return x;
}

// 2^e for -1022 <= e <= 1023.
inline double pow2(int e) {
  // Puts e + 1023 in the exponent field and leaves the fraction zero: e = 0 gives the field 1023,
  // which is 1.0. Outside the stated range the result is no power of two: e = -1023 would give an
  // all-zero pattern, that is 0.0, and e = 1024 would give infinity. That is why scale treats 1024
  // by itself.
  return from_bits(static_cast<std::uint64_t>(e + 1023) << 52);
}

// Exponent field all ones and the top fraction bit set. log returns it for negative arguments and
// tan for arguments beyond its domain. A NaN argument doesn't come back as this value but as
// itself.
inline double quiet_nan() { return from_bits(0x7ff8000000000000ULL); }
// Exponent field all ones with a zero fraction. exp returns it past the overflow cut, and log
// returns its negative for a zero argument.
inline double infinity() { return from_bits(0x7ff0000000000000ULL); }

// This is 1.5 * 2^52. The sum with x stays between 2^52 and 2^53 for either sign of x, where
// doubles are spaced 1 apart, so the addition itself rounds to an integer and the subtraction
// takes the constant off exactly. For x = 2.6 the sum is the constant plus 3 and the result is 3.
// Ties go to the even integer. A compiler allowed to reorder the two operations would cancel them.
constexpr double kRound = 0x1.8p52;  // x + kRound - kRound: x to the nearest integer, |x| < 2^51

// Needs no knowledge of which operand is larger, at the price of six operations. The inputs are
// taken by value, so the outputs may be the same variables as the inputs, as renorm does with
// two_sum(m, l, m, l). The two outputs must be different variables.
inline void two_sum(double a, double b, double& s, double& e) {
  s = a + b;
  // The part of b that made it into s. Together with s - bb, the part of a that did, it lets the
  // next line measure what each operand lost.
  double bb = s - a;
  // The loss of a plus the loss of b. With a = 1 and b = 2^-60, s is 1, bb is 0, and e becomes 0 +
  // 2^-60, the whole of b. The parentheses carry the meaning: algebraically the expression is
  // zero, and any regrouping destroys it.
  e = (a - (s - bb)) + (b - bb);
}

// Half the work of two_sum, valid only with the larger operand first or a zero a. In the wrong
// order it loses bits silently: a = 2^-60 and b = 1 give s = 1 and e = 0, so a is gone. Callers
// below have to know the order of their operands; where they don't, they use two_sum.
inline void fast_two_sum(double a, double b, double& s, double& e) {
  s = a + b;
  // s - a is exact under the precondition, so subtracting it from b leaves precisely what the
  // rounding of s dropped.
  e = b - (s - a);
}

// Cuts a into two signed halves whose products with other such halves fit in 53 bits. The low half
// may be negative, and that sign supplies the bit which lets 26 + 26 bits cover a 53-bit number.
inline void split(double a, double& hi, double& lo) {
  // The multiplier adds a shifted copy of a to a itself, so that rounding the product falls in the
  // middle of a's bits. The product must not overflow, which is the reason for the limit on the
  // size of the factors.
  double c = 0x1.0000002p27 * a;  // 2^27 + 1
  // The low bits vanish in the rounding of c and of c - a. For a = 1 + 2^-40, c rounds to 2^27 + 1
  // + 2^-13 and c - a to 2^27 + 2^-13, so hi is 1 and the next line gives lo = 2^-40.
  hi = c - (c - a);
  // Exact, since hi agrees with a in the leading bits. hi + lo == a therefore holds without error.
  lo = a - hi;
}

// The exact error of a product is what lets a pair or triple of doubles act as a longer number. It
// is worked out from the halves rather than with a fused multiply-add, so the result rests on
// plain double operations alone, as the rest of the file does.
inline void two_prod(double a, double b, double& p, double& e) {
  // The rounded product is what callers use as the leading word; the rest of the function finds
  // what this rounding dropped.
  p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  // The largest partial product is compared with p first, then the two middle ones are added, then
  // the smallest. In this order each intermediate sum fits in a double, so e is exact. Another
  // order, or fusing a multiplication with an addition, would break that.
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// ---------------------------------------------------------------------------
// Triple-double arithmetic for the accurate stage. A td {h, m, l} keeps
// |m| <= ulp(h) and |l| <= ulp(m) after renorm. Each operation below loses
// at most a few units of 2^-155 relative to its largest operand: every step
// is error-free except the final sum of the terms of order 2^-104, whose
// rounding costs a few 2^-157, and the dropped cross terms of order 2^-159.
// ---------------------------------------------------------------------------

struct td {
  // The value is the unevaluated sum h + m + l. The words may differ in sign, as the table rows
  // show, where a positive h often has a negative m. After renorm, h is the double nearest to h +
  // m, and decide_td depends on that when it takes h as the first candidate for the rounded
  // result.
  double h, m, l;
};

// An error-free renormalisation of a + b + c with |a| >= |b| >= |c| roughly.
inline td renorm(double a, double b, double c) {
  // s1 and e1 hold the sum of the two small inputs and its error, e2 the error of adding that to
  // the large one. Since each step below is error-free, h + m + l equals a + b + c exactly when
  // the function returns.
  double s1, e1, h, e2, m, l;
  // The small operands go first, so that what they add up to reaches the leading word in one
  // piece. two_sum is used since the order of the inputs is only rough.
  two_sum(b, c, s1, e1);
  // Sets the leading word. If a and b cancel, h can become tiny or zero here, and the later steps
  // move the surviving words up.
  two_sum(a, s1, h, e2);
  // The two errors left over from above become the middle and last word.
  two_sum(e2, e1, m, l);
  // Restores a leading word after cancellation. renorm(1, -1, 2^-70) arrives here with h = 0 and m
  // = 2^-70 and leaves with h = 2^-70 and m = 0. Without this step the value would sit in m behind
  // a zero h, and tests on y.h, such as the sign test in tan_slow, would misread it.
  fast_two_sum(h, m, h, m);  // |m| <= ulp(h) here, or h == 0
  // The middle word has just changed, so it absorbs what it can of the last one again. A side
  // effect that decide_td uses: if m ends as zero, l is zero too.
  two_sum(m, l, m, l);
  return {h, m, l};
}

// Adds word by word from the top and passes each error one level down. The bound on the loss is
// relative to the larger operand and not to the sum, so after heavy cancellation the relative
// error of the result can be much larger. Callers therefore arrange their sums so that
// cancellation is either exact or mild.
td td_add(const td& a, const td& b) {
  double s, e, t, f, t2, g;
  // Exact: the leading words and the error e, which has the size of the middle words.
  two_sum(a.h, b.h, s, e);
  // Exact as well; f belongs to the level of the last words.
  two_sum(a.m, b.m, t, f);
  // Merges the two middle-level quantities, the error of the top sum and the sum of the middle
  // words, and keeps the error g for the last level.
  two_sum(e, t, t2, g);
  // The one place where the addition rounds. The operands are all about 2^-104 of the largest
  // input or smaller, so rounding them costs some 2^-157.
  double rest = ((f + g) + a.l) + b.l;
  // The three partial results overlap at this point; renorm separates them again without further
  // loss, so that the next operation can rely on the sizes of m and l.
  return renorm(s, t2, rest);
}

// A plain double is a triple with two zero words. This form takes the exact products such as -kd *
// kLn2N2 straight into a reduction.
td td_add(const td& a, double b) { return td_add(a, td{b, 0.0, 0.0}); }

// Flipping the three signs is exact and keeps the words normalised. Subtraction is written
// throughout as td_add of a negated value, so there is a single addition to reason about.
td td_neg(const td& a) { return {-a.h, -a.m, -a.l}; }

// Sorts the nine partial products by size: one at the top, two about 2^-53 below it, three about
// 2^-106 below it. The remaining ones, m with l and l with l, are left out, since they lie near
// 2^-159 of the result.
td td_mul(const td& a, const td& b) {
  double p, e, q1, f1, q2, f2, s, g1, s2, g2;
  // The leading product and its exact error; e lies on the same level as the two cross products
  // below.
  two_prod(a.h, b.h, p, e);
  // The cross products need their errors as well, because f1 and f2 are as large as the products h
  // * l that are added at the end.
  two_prod(a.h, b.m, q1, f1);
  two_prod(a.m, b.h, q2, f2);
  // Sums the two cross products with the error g1 kept apart.
  two_sum(q1, q2, s, g1);
  // Adds the error of the leading product, which completes the middle level in s2.
  two_sum(e, s, s2, g2);
  // The last level in plain double: four error terms and the three products of that size. Its
  // rounding and the omitted products make up the whole error of the multiplication.
  double rest = (((f1 + f2) + (g1 + g2)) + (a.h * b.l + a.l * b.h)) + a.m * b.m;
  return renorm(p, s2, rest);
}

// Goes through the general product with zero words for b, so the exactness argument above carries
// over. td_div multiplies by its partial quotients this way.
td td_mul(const td& a, double b) { return td_mul(a, td{b, 0.0, 0.0}); }

// a / b by three Newton corrections of the quotient of the leading words.
// The remainders a - q b lose nothing but the 2^-155 |a| of the td
// operations, so the quotient is good to a few 2^-153.
td td_div(const td& a, const td& b) {
  // Long division with doubles as digits. The first digit is right to about 53 bits. b.h must not
  // be zero, and nothing here tests for it.
  double q1 = a.h / b.h;
  // What the first digit leaves over. For 1/3 the first digit is 0x1.5555555555555p-2, three times
  // it is 1 - 2^-54, and the remainder is exactly 2^-54.
  td r = td_add(a, td_neg(td_mul(b, q1)));
  // The next digit from the leading word of the remainder. In the example it is 2^-54 / 3 =
  // 0x1.5555555555555p-56, the second word of row 3 in kLogCoef.
  double q2 = r.h / b.h;
  // Subtracts from the last remainder instead of starting again from a, so the numbers shrink by
  // about 53 bits with each round and the errors shrink with them.
  r = td_add(r, td_neg(td_mul(b, q2)));
  // The third digit completes about 159 bits, more than the operands are good for, so a fourth
  // would add nothing.
  double q3 = r.h / b.h;
  // A later digit can be large enough to overlap the one before it, or opposite in sign; renorm
  // turns the three into a proper triple.
  return renorm(q1, q2, q3);
}

// The parameter is a reference to an array of exactly three doubles, so a table of another width
// doesn't compile here. The row is copied; the constant table is not touched.
inline td row(const double (&t)[3]) { return {t[0], t[1], t[2]}; }

// ---------------------------------------------------------------------------
// Rounding decisions.
// ---------------------------------------------------------------------------

// Fast-stage test. The exact value y lies within err of hi + lo, where
// |lo| <= 2^-52 |hi| and err already exceeds the true bound by more than
// 2^-53 |lo + err|. Then fl(lo + err) >= lo + (true bound), and round to
// nearest being monotonic, up = fl(hi + fl(lo + err)) >= RN(y) >= down. If
// they agree, that is RN(y).
inline bool decide(double hi, double lo, double err, double& out) {
  // Both ends of the interval are rounded to a double the way the final result would be. An
  // example with hi = 1, where the midpoint to the next double is 1 + 2^-53: for lo = 2^-54 and
  // err = 2^-89 both ends round to 1. For lo = 2^-53 the upper end rounds to 1 + 2^-52 and the
  // lower end to 1.
  double up = hi + (lo + err);
  // lo and err are combined before hi is added. Adding hi first would round away the difference
  // between the two ends that the test looks for.
  double down = hi + (lo - err);
  // Written whether or not the test succeeds. After a false return the value is a mere candidate,
  // and the callers go on to the accurate stage without using it.
  out = up;
  // Equality of the ends is enough because rounding is monotonic: no value between them can round
  // to anything else.
  return up == down;
}

// Accurate-stage test for a normal result h + m + l (renormalised, so
// RN(h + m) == h), exact value within err of it. The result is h unless
// m + l passes the midpoint between h and its neighbour on the side of m, at
// distance g from h (half an ulp, or a quarter when h is a power of two and
// m points towards zero). When |m| >= g/2, d = g - |m| is exact (Sterbenz)
// and the question is the sign of l' - d, l' the component of l along m.
bool decide_td(const td& y, double err, double& out) {
  // h is the right answer unless the lower words carry the value past a midpoint, so it is set
  // first and changed only in the cases proven or judged below.
  out = y.h;
  // With m zero, l is zero as well after renorm and the value is the double h itself. This also
  // covers h == 0, for which the exponent arithmetic below would make no sense.
  if (y.m == 0.0) return true;
  // Drops the sign, so that exponent and fraction can be read alike for negative results of log.
  std::uint64_t hb = to_bits(y.h) & 0x7fffffffffffffffULL;
  int biased = static_cast<int>(hb >> 52);
  // ulp(h) is 2^(biased - 1075), so half of it has the exponent field biased - 53. For h = 1 the
  // field is 1023 - 53 = 970, which is 2^-53. This needs biased above 53, which holds for the
  // results passed in: they are either near 1 or no smaller than about 2^-53 in size.
  double half = from_bits(static_cast<std::uint64_t>(biased - 53) << 52);  // ulp(h)/2
  // True when m pushes the value away from zero, judged by comparing the signs of m and h, so
  // negative h works the same way.
  bool outward = (y.m > 0.0) == (y.h > 0.0);
  // A zero fraction means |h| is a power of two. These are the points where the spacing of doubles
  // changes, being half as wide on the side towards zero.
  bool power = (hb & 0x000fffffffffffffULL) == 0;
  // For h = 1 and a positive m the midpoint is 2^-53 away; for a negative m it is 2^-54 away,
  // since the double below 1 is 1 - 2^-53. Using the same distance on both sides would round
  // values just under a power of two wrongly.
  double g = (!outward && power) ? 0.5 * half : half;
  double am = y.m > 0.0 ? y.m : -y.m;
  // Less than half way to the midpoint, l can't make up the difference, being at most an ulp of m.
  // Most calls end here. The test also guarantees what the exact subtraction below needs.
  if (am <= 0.5 * g) return true;
  // The distance still missing to the midpoint. It is zero when h + m is itself the midpoint, and
  // then the sign of l alone settles the rounding.
  double d = g - am;
  // Turns l so that positive means further in the direction of m, which lets one comparison serve
  // both sides of h.
  double lp = y.m > 0.0 ? y.l : -y.l;
  // Positive: past the midpoint. Negative: short of it. The size says how far, to be compared with
  // the error of the value.
  double diff = lp - d;
  // The error bound with a sixteenth added to cover the rounding of diff itself.
  double tol = 1.0625 * err;
  // The neighbour on the side of m is twice the midpoint distance away: from h = 1 that is +2^-52
  // upwards and -2^-53 downwards.
  double step = y.m > 0.0 ? 2.0 * g : -2.0 * g;
  // Certain even in the worst case of the error: the exact value lies beyond the midpoint and
  // rounds to the neighbour.
  if (diff > tol) {
    out = y.h + step;  // the neighbour, exactly
    return true;
  }
  // Certain the other way: the value stays on h's side, and out already holds h.
  if (diff < -tol) return true;
  // Within the error of the midpoint. The better supported side is chosen and the function reports
  // that it is not proven. exp_slow, log_slow and tan_slow ignore the report and return this
  // value, since they have no further stage to go to.
  if (diff > 0.0) out = y.h + step;  // undecidable within err: best guess
  return false;
}

// Rounding of 2^e (h + m + l) when it lies below 2^-1021, where doubles are
// spaced 2^-1074 apart whatever the exponent: scale so that the spacing is
// 1 (all exact: h is near 1, e >= -1076) and round to an integer.
// Requires 1/2 < h < 2 and e <= -1022; err is absolute, in units of 2^e.
bool decide_tiny(const td& y, int e, double err, double& out) {
  // The number of binary places between the unit of the scaled value and 2^-1074. exp_edge has cut
  // off everything below -745.2, which keeps s from falling under -2, and the caller's condition e
  // <= -1022 keeps it from exceeding 52.
  int s = e + 1074;  // -2 <= s <= 52
  // 2^s, built from its exponent field. Multiplying by it makes the least subnormal the unit, so
  // rounding to the final format becomes rounding to an integer.
  double sc = from_bits(static_cast<std::uint64_t>(s + 1023) << 52);
  // Scaling by a power of two changes exponents alone, so the three words keep their exact sum.
  // The result must be rounded a single time: rounding to 53 bits first and again on the way to
  // the subnormal range could end one unit off.
  double wh = y.h * sc, wm = y.m * sc, wl = y.l * sc;
  // Below 2^52 the sum lies where doubles are integers, so the addition rounds. From 2^52 on wh is
  // an integer already, and adding 2^52 could push it into the range where the spacing is 2, so it
  // is left alone.
  double n0 = wh < 0x1p52 ? (wh + 0x1p52) - 0x1p52 : wh;  // nearest integer to wh
  // The fraction still to be accounted for; it is negative when wh was rounded up.
  double f = wh - n0;                                    // exact, |f| <= 1/2
  double u, v;
  // The middle word may push the fraction over a half, so the two are added before the second
  // decision. v keeps the rounding error of that sum.
  two_sum(f, wm, u, v);
  // A further whole unit if the sum now calls for one: -1, 0 or 1. A sum of exactly a half goes to
  // the even side here, and the code below corrects that if the smaller words say otherwise.
  double n1 = (u + kRound) - kRound;
  // The distance of the value from the chosen integer, apart from the tiny part in z.
  double g = u - n1;  // exact, |g| <= 1/2
  // The words too small to have taken part so far. They matter when g is at or very near a half.
  double z = v + wl;  // |z| <= 2^-52, rounding error <= 2^-105
  // The error bound in the new unit with a sixteenth added, plus 2^-100 as a floor. For the
  // smallest results err * sc falls below the rounding error of z, and the floor keeps the test
  // honest there.
  double tol = 1.0625 * (err * sc) + 0x1p-100;
  // Without a reason to move, the integer n0 + n1 stands and is certain; the block below can
  // overturn both.
  double adj = 0.0;
  bool sure = true;
  double ag = g > 0.0 ? g : -g;
  // With g within a quarter of the integer, z, which is at most about 2^-52, can't reach the
  // midpoint at a half.
  if (ag > 0.25) {
    // What is missing to the midpoint, zero for an exact half.
    double d = 0.5 - ag;  // exact
    // z taken in the direction of g, less the missing distance. Take e = -1074, h = 1.5 and m =
    // 2^-60: the tie makes n0 = 2, so f and g are -1/2, d is 0 and diff is -2^-60. That is short
    // of the midpoint, so 2 stands, which is right for a value just above 1.5.
    double diff = (g > 0.0 ? z : -z) - d;
    // One unit towards the side on which the value lies.
    double step = g > 0.0 ? 1.0 : -1.0;
    // The small words carry the value past the half with certainty, so the integer moves by one.
    if (diff > tol) {
      adj = step;
    } else if (!(diff < -tol)) {
      // The error interval contains the midpoint. In exp this sends the argument to exp_slow; in
      // exp_slow the best guess is what is returned.
      sure = false;
      if (diff > 0.0) adj = step;
    }
  }
  // The integer is turned into the double it stands for. 2^-1074 is the least subnormal, so the
  // product needs no further rounding, whether it ends subnormal or at the bottom of the normal
  // range. A count of zero gives 0.0.
  out = ((n0 + n1) + adj) * 0x1p-1074;  // an integer below 2^53 times 2^-1074: exact
  return sure;
}

// r 2^e for a correctly rounded r in [1/2, 2) and -1021 <= e <= 1024: exact,
// or +inf when the rounded result overflows.
inline double scale(double r, int e) {
  // 2^1024 is no double, so the factor is applied in two steps. For r just under 1 the first
  // product is below 2^1023 and the second stays finite; for r of 1 or more the doubling overflows
  // to infinity, which is the correctly rounded result. This serves the arguments between about
  // 709.78 and the cut at 709.8.
  if (e > 1023) return (r * 0x1p1023) * 2.0;
  // Exact because the result is a normal number for e from -1021 on, even with r down to 1/2.
  return r * pow2(e);
}

// ---------------------------------------------------------------------------
// exp
//
// x = (64 j1 + j2 + 4096 e) ln2/4096 + r with |r| <= ln2/8192 (< 2^-13.5),
// so exp(x) = 2^e 2^(j1/64) 2^(j2/4096) exp(r).
//
// Reduction: k = nearest integer to x 4096/ln2, |k| < 2^23 on the domain
// left after the overflow and underflow cuts. ln2/4096 is split into words
// kLn2N1..4 of at most 30 bits, so each k kLn2Ni is exact, and a last full
// word; the remainder after it is 2^-202. x - k kLn2N1 is exact: the two are
// within a factor 2 of each other whenever k != 0 (Sterbenz).
// ---------------------------------------------------------------------------

constexpr double kExpEpsFast = 0x1p-89;  // proven bound below 2^-93, see exp_fast
// Used as a relative error by all three accurate functions, which multiply it by the leading word
// to get the absolute bound that decide_td and decide_tiny expect. It is 2^8 times the bound
// proven, so the constant leaves room for the small roundings in those tests.
constexpr double kEpsAccurate = 0x1p-140;  // proven bound below 2^-148

// Shared cuts. Returns true with the result in out when x needs no work.
inline bool exp_edge(double x, double& out) {
  // The NaN test has to come first. A NaN fails each comparison below, so it would pass as an
  // ordinary argument and reach the conversion to int in exp_reduce, which is undefined for it.
  if (!(x == x)) {
    out = x;
    return true;
  }
  // Takes +infinity along. The cut need not sit exactly at the overflow threshold: arguments
  // between the threshold and 709.8 go through the normal path and overflow in scale. It also
  // bounds k, about 4.19 million here, well below 2^23.
  if (x > 709.8) {  // exp(709.79) already exceeds the largest double
    out = infinity();
    return true;
  }
  // Takes -infinity along, and bounds k from below at about -4.41 million. Arguments between the
  // true underflow point and -745.2 take the normal path, where decide_tiny rounds them to zero.
  if (x < -745.2) {  // exp(-745.14) is below 2^-1075, half the least subnormal
    out = 0.0;
    return true;
  }
  // The magnitude for the test below; both zeros pass it and give 1.
  double ax = x < 0.0 ? -x : x;
  // Also spares the later code an argument whose remainder is so small that its square and cube
  // would mean nothing.
  if (ax < 0x1p-54) {  // 1 - 2^-54 < exp(x) < 1 + 2^-53: rounds to 1
    out = 1.0;
    return true;
  }
  // From here on x is finite, not tiny and within the range for which the reduction was proven;
  // exp_reduce relies on that and checks nothing itself.
  return false;
}

// The integer k of the reduction, taken apart into the exponent and the two table indices, with k
// = 4096 e + 64 j1 + j2.
struct exp_reduced {
  // k as a double, kept in this form because it is multiplied by the words of ln2/4096.
  double kd;
  // j1 and j2 run from 0 to 63 for negative x as well, and e is rounded towards minus infinity so
  // that it fits them.
  int j1, j2, e;
};

// Shared by both stages, so that they work with the same k. For x = 1, x * kNLn2 is about 5909.28,
// so k is 5909 = 4096 + 28 * 64 + 21: e = 1, j1 = 28, j2 = 21.
inline exp_reduced exp_reduce(double x) {
  exp_reduced red;
  // k needn't be the exact nearest integer. The product rounds, so near a half the choice may fall
  // on the other side, which enlarges |r| by a trifle and is covered by the bound of 2^-13.4 used
  // later.
  red.kd = (x * kNLn2 + kRound) - kRound;
  // Exact: kd is an integer and the cuts in exp_edge keep it far inside the range of int.
  int k = static_cast<int>(red.kd);
  // The remainder modulo 4096, non-negative for negative k too: k = -1 gives 4095. The % operator
  // would give -1 there and index in front of the tables.
  int j = k & 4095;
  // The upper six of the twelve bits choose the coarse row of kExpT1, the lower six the fine row
  // of kExpT2.
  red.j1 = j >> 6;
  red.j2 = j & 63;
  // The offset 2^24 makes the number positive before the shift, and 4096 = 2^24 / 2^12 is taken
  // off again, so no negative number is shifted. For k = -1 this is 4095 - 4096 = -1, which with j
  // = 4095 gives back -4096 + 4095 = -1. A plain division would round towards zero and give 0.
  red.e = static_cast<int>(static_cast<unsigned>(k + (1 << 24)) >> 12) - 4096;  // floor(k / 4096)
  return red;
}

// Expects an argument that exp_edge let through. It computes the reduction again instead of taking
// it over, because detail::exp_accurate enters here without the fast stage, and starts anew from x
// because the fast remainder is too short for this precision.
double exp_slow(double x) {
  exp_reduced red = exp_reduce(x);
  double kd = red.kd;
  // r to about 2^-165 absolute: every term but the last is exact and td_add
  // loses 2^-155 of operands below 2^-12.
  td r = {x - kd * kLn2N1, 0.0, 0.0};
  // The words are subtracted from the largest to the smallest. The first difference cancels the
  // bulk of x exactly, and the later, smaller words then land in a remainder that still has room
  // for them.
  r = td_add(r, -kd * kLn2N2);
  // kLn2N2 and this word are negative, so the terms -kd * word are positive for positive k. The
  // sign sits on kd, which is exact and leaves the exactness of the product alone.
  r = td_add(r, -kd * kLn2N3);
  // The last of the exact products. The two terms up to here and the first difference would give x
  // - k ln2/4096 without error if td_add lost nothing.
  r = td_add(r, -kd * kLn2N4);
  // Brings the remainder to the full precision of the split. The fast stage has no counterpart to
  // this line.
  r = td_add(r, -kd * kLn2N5);
  // exp(r) - 1 by Taylor to degree 9: the first term left out is below
  // 2^-157 for |r| < 2^-13.4.
  td acc = row(kInvFact[9]);
  // Horner's rule from 1/9! down to 1/1!. The loop stops at n = 1 and so leaves out the constant
  // 1; the result is (exp(r) - 1) / r.
  for (int n = 8; n >= 1; --n) acc = td_add(row(kInvFact[n]), td_mul(r, acc));
  // exp(r) - 1 without the 1. Kept apart from the 1 it has its own relative precision, and its
  // small size shrinks the errors it carries into y.
  td p = td_mul(r, acc);
  // 2^((64 j1 + j2) / 4096), a value from 1 to just under 2. Whole rows are used, three words
  // each.
  td t = td_mul(row(kExpT1[red.j1]), row(kExpT2[red.j2]));
  // t + t p instead of t (1 + p): the dominant term is added untouched, and the error of the
  // product is scaled down by p, which is below 2^-13.
  td y = td_add(t, td_mul(t, p));
  // Absolute error from relative. y.h is positive here, at least 0.9999, so no absolute value is
  // needed.
  double err = kEpsAccurate * y.h;
  double out;
  // With e = -1021 the result is normal even if y is slightly below 1. With e = -1022 such a y
  // would give a subnormal result, so from there on decide_tiny does the rounding on the coarser
  // grid.
  if (red.e >= -1021) {
    // The return value is dropped on purpose: whatever it says, out holds the best answer this
    // stage can give, and there is no further stage.
    decide_td(y, err, out);
    return scale(out, red.e);
  }
  // Rounds and scales in one go, so out is the final value and must not be passed to scale.
  decide_tiny(y, red.e, err, out);
  return out;
}

}  // namespace

// The accurate stage by itself, with the same cuts as exp. Where the fast stage of exp reaches a
// decision it is the same correctly rounded value; where it doesn't, exp calls the same exp_slow.
double detail::exp_accurate(double x) {
  double out;
  if (exp_edge(x, out)) return out;
  return exp_slow(x);
}

// Special arguments are answered first, then the fast stage runs and its rounding test decides
// between returning and the accurate stage. The accurate stage is a pure fallback, so an error
// estimate that is too large costs time, while one that is too small would return wrong last bits
// without notice.
double exp(double x) {
  double out;
  // Must come before exp_reduce, which would convert an infinite or NaN product to int.
  if (exp_edge(x, out)) return out;
  // The same reduction the accurate stage makes, so both use the same table rows and the same
  // exponent.
  exp_reduced red = exp_reduce(x);
  double kd = red.kd;

  // r = rh + rl to 2^-102 absolute: s and the two_sum are exact, lo (below
  // 2^-54) is rounded once or twice, and k times the words left out is below
  // 2^-110.
  double s = x - kd * kLn2N1;
  // After the first exact difference, the second word is subtracted with its rounding error caught
  // in e2.
  double s2, e2;
  // two_sum and not the fast form: s can be zero or tiny when x lies close to a multiple of
  // ln2/4096, so the order of the two is not known.
  two_sum(s, -kd * kLn2N2, s2, e2);
  // The third and fourth words are subtracted from the error term, not from s2, so that they don't
  // vanish beside it. They are exact products; only the subtractions round.
  double lo = (e2 - kd * kLn2N3) - kd * kLn2N4;
  double rh, rl;
  // Makes rh the rounded remainder and rl what is left. The formulas below treat rl as a small
  // correction and drop its square, which is valid only after this step.
  two_sum(s2, lo, rh, rl);

  // p = exp(r) - 1 = r + r^2/2 + r^3 (1/6 + r/24 + r^2/120 + r^3/720).
  // With |r| < 2^-13.4 the first term left out, r^7/5040, is below 2^-106,
  // r^2/2 is taken exactly from two_prod, and the cubic tail (below 2^-43)
  // in plain double costs under 2^-94. p = ph + pl to within 2^-93.9.
  double qh, ql;
  // r^2/2 is as large as 2^-28, so an unrecorded rounding of it would spoil the result at about
  // 2^-81. Its exact error ql is therefore carried along.
  two_prod(rh, rh, qh, ql);
  // The terms from r^3 on, in plain double. The last summand is the effect of rl on r^3/6, whose
  // derivative is r^2/2; the effect of rl on the higher terms is too small to count.
  double tail = rh * qh * (kInvFact[3][0] + rh * (kInvFact[4][0] + rh * (kInvFact[5][0] + rh * kInvFact[6][0]))) +
                0.5 * qh * rl;
  double ph, pl;
  // The halves are exact. rh leads since r^2/2 is smaller than |r| for |r| below 1, and a zero rh
  // is allowed by the fast form.
  fast_two_sum(rh, 0.5 * qh, ph, pl);
  // Collects the small parts: the error of the sum above, the low word of r, the low part of
  // r^2/2, and the cubic tail. rh * rl is half of the cross term 2 rh rl in the square of rh + rl.
  pl += (rl + (0.5 * ql + rh * rl)) + tail;

  // 2^(j1/64 + j2/4096) as a double-double product, to 2^-103.
  const double* a = kExpT1[red.j1];
  // Points at the row without copying it. The first two words of each row are used here; the third
  // lies near 2^-106 of the value and would be lost in a double-double.
  const double* b = kExpT2[red.j2];
  double th, tl;
  // The exact product of the two leading words, between 1 and just under 2.
  two_prod(a[0], b[0], th, tl);
  // Adds the two cross products. The product of the two second words is left out, about 2^-106 of
  // the result.
  tl += a[0] * b[1] + a[1] * b[0];

  // y = t + t p: |t p| < 2^-13 |t|, so the product needs only the leading
  // two_prod to stay far below 2^-93 relative.
  double mh, ml;
  // The leading part of t p with its error. It is below 2^-13 of t, so its own relative error
  // counts that much less in y.
  two_prod(th, ph, mh, ml);
  // The cross products of t and p; plain double is enough for terms this small.
  ml += th * pl + tl * ph;
  double yh, yl;
  // th is at least 1 and mh below 2^-12, so the order the fast form asks for is given.
  fast_two_sum(th, mh, yh, yl);
  // yl is now the complete low part, small enough beside yh for the test in decide. The terms are
  // not merged into yh, because decide works on the pair as it stands.
  yl += tl + ml;

  // Total: 2^-93.9 from p, 2^-103 from t, a few 2^-106 from the sums; below
  // 2^-93 relative to y (which exceeds 0.9999).
  double err = kExpEpsFast * yh;
  // The same boundary as in exp_slow. For a normal result the rounding can be decided on the
  // unscaled value, since multiplying by a power of two moves values and midpoints alike.
  if (red.e >= -1021) {
    // On success the rounded value is scaled, exactly or to infinity. On failure control leaves
    // the if statement and reaches the accurate stage at the end.
    if (decide(yh, yl, err, out)) return scale(out, red.e);
  } else if (decide_tiny(td{yh, yl, 0.0}, red.e, err, out)) {
    // decide_tiny has applied the exponent already. The third word passed to it is zero, as this
    // stage has no more than two.
    return out;
  }
  // Reached when either test could not exclude a second candidate. It starts again from x and uses
  // nothing computed here.
  return exp_slow(x);
}

namespace {

// ---------------------------------------------------------------------------
// log
//
// x = 2^E m with m in [0.7068, 1.4136): the bit pattern of x less that of
// the lower end, kLogOff, gives E in its top bits and a table index i in the
// next ten. Entry i holds c ~ 1/mid(i) (any double will do) and
// -log(c) as a triple-double; entry 600 is the interval around 1, with c = 1
// and log(c) = 0. Then m c = p + pe exactly (two_prod), p - 1 is exact
// (p is within 2^-11 of 1: Sterbenz), and
//   log x = E ln2 - log(c) + log1p(r),  r = (p - 1) + pe,  |r| < 2^-11.
// Intervals are 2^-11 wide below 1 and 2^-10 above, so |r| <= 2^-11 (1 +
// 2^-40) on both sides.
//
// Nothing cancels badly: for E != 0 the sum exceeds 0.34 |E|; for E == 0
// and i != 600, log m lies within a factor 2 of -log c; for i == 600 the
// result is log1p(r) alone, computed to a relative error.
// ---------------------------------------------------------------------------

constexpr double kLogEpsFast = 0x1p-89;  // proven bound below 2^-93, see log

// The factorisation x = 2^E m together with the number of the table interval in which m lies.
struct log_reduced {
  // E runs from -1074 for the least subnormal to 1024 for the largest doubles, whose m is then
  // just under 1. i runs from 0 to 1023.
  int E, i;
  // Exact: the bits of x with another exponent.
  double m;
};

// For a positive finite x.
inline log_reduced log_reduce(double x) {
  // Works on the bit pattern because the patterns of positive doubles are ordered like the values,
  // so one subtraction finds both the exponent and the interval.
  std::uint64_t ix = to_bits(x);
  int adj = 0;
  // Patterns below this one have an empty exponent field and no implied leading bit, so their
  // fraction bits can't be read as a mantissa.
  if (ix < 0x0010000000000000ULL) {  // subnormal: make it normal, exactly
    // 2^64 lifts even the least subnormal, 2^-1074, to the normal number 2^-1010. The factor comes
    // off again through adj, so m is unaffected.
    ix = to_bits(x * 0x1p64);
    adj = -64;
  }
  // 2048 is added to the exponent field, which leaves room for the subtraction at the bottom and
  // doesn't overflow 64 bits at the top: the largest finite pattern plus 2^63 is still below 2^64.
  std::uint64_t t = ix + (2048ULL << 52) - kLogOff;  // kept positive, no shift of negatives
  log_reduced red;
  // For x = 3 the pattern difference is 0x0021620000000000, whose upper part gives E = 2. E is not
  // the exponent field of x, which would give 1: m is meant to straddle 1, and 3 becomes 4 * 0.75.
  red.E = static_cast<int>(t >> 52) - 2048 + adj;
  // The ten bits below the exponent. For x = 3 the fraction 0x1620000000000 gives i = 88, the
  // interval whose middle is 0.75 and whose c is 0x1.5555555555555p+0, 4/3 rounded.
  red.i = static_cast<int>((t >> 42) & 1023);
  // Puts the offset back under the fraction, which yields the pattern of m, with an exponent of -1
  // or 0 depending on whether the addition carries. For x = 3 that is 0x3fe8000000000000, which is
  // 0.75.
  red.m = from_bits((t & 0x000fffffffffffffULL) + kLogOff);
  return red;
}

// Returns true with the result in out for everything but positive finite x.
inline bool log_edge(double x, double& out) {
  // A single integer comparison on these bits separates ordinary arguments from the special ones.
  std::uint64_t ix = to_bits(x);
  // Subtracting 1 sends +0 to the largest unsigned number, where it joins the patterns of
  // +infinity, the NaNs and everything with the sign bit set. Without the subtraction zero would
  // pass as an ordinary argument.
  if (ix - 1 < 0x7fefffffffffffffULL) return false;  // 0 < x < +inf
  // Before the comparisons with zero, which a NaN would fail one after the other and so end in the
  // last branch. Here it is returned as it came.
  if (!(x == x)) {
    out = x;
  } else if (x == 0.0) {
    // Both zeros arrive here, since -0.0 compares equal to 0.0; either one gives minus infinity.
    out = -infinity();
  } else if (x > 0.0) {
    // Positive and not in the ordinary range leaves +infinity, whose logarithm is itself.
    out = x;  // +inf
  } else {
    // Negative numbers, minus infinity among them, have no real logarithm.
    out = quiet_nan();
  }
  return true;
}

// Expects a positive finite x, as log_edge guarantees to both callers. It follows the same steps
// as log with triples in place of pairs and with the series carried further.
double log_slow(double x) {
  log_reduced red = log_reduce(x);
  // The very double whose logarithm the table row holds, so using it brings in no error.
  double c = kLogC[red.i];
  double p, pe;
  // m c exactly, as a sum of two doubles. For x = 3 it is 0.75 * 0x1.5555555555555p+0 = 1 - 2^-54,
  // stored as p = 1 and pe = -2^-54.
  two_prod(red.m, c, p, pe);
  // r = m c - 1 with no error at all, so the accuracy of the series is relative to r however small
  // it is. That is what arguments close to 1 need.
  td r = renorm(p - 1.0, pe, 0.0);  // exact
  // log1p(r) by Taylor to degree 14: the first term left out is below
  // 2^-154 |r| for |r| <= 2^-11.
  td acc = row(kLogCoef[14]);
  // Horner's rule over the signed coefficients, ending at the coefficient 1 of r. The constant
  // term is missing from the series, so acc is log1p(r) / r.
  for (int n = 13; n >= 1; --n) acc = td_add(row(kLogCoef[n]), td_mul(r, acc));
  // Multiplying by r last keeps the relative accuracy of acc and gives exactly zero for r = 0.
  td poly = td_mul(r, acc);
  // E as a double for the products with the words of ln2; for E = 0 they are zero and the sum
  // loses nothing.
  double E = red.E;
  // |E| < 2^11 and kLn2_1..3 have 42 bits: three exact products.
  td eln2 = td_add(renorm(E * kLn2_1, E * kLn2_2, E * kLn2_3), E * kLn2_4);
  // The two large terms are added first, and the small series value last. The cancellation between
  // E ln2 and -log(c) is bounded, because |log(c)| is at most about 0.35 while ln2 is 0.69.
  td y = td_add(td_add(eln2, row(kLogT[red.i])), poly);
  double out;
  // The logarithm may be negative, so the magnitude of y.h is used for the bound. For x = 1 all
  // three parts are zero; decide_td then returns at its test for m == 0 and the result is 0.
  decide_td(y, kEpsAccurate * (y.h > 0.0 ? y.h : -y.h), out);
  return out;
}

}  // namespace

// The accurate stage of the logarithm alone, behind the same filter for special arguments as log.
double detail::log_accurate(double x) {
  double out;
  if (log_edge(x, out)) return out;
  return log_slow(x);
}

// Splits x into an exponent, a table interval and a small rest, adds the three logarithms as a
// double-double and tests the rounding. The final step of the sum is built so that for x near 1
// nothing large takes part, and the relative error test stays valid for results close to zero.
double log(double x) {
  double out;
  // Has to precede log_reduce, which reads the bits of x as those of a positive finite number.
  if (log_edge(x, out)) return out;
  // Exact, so the whole error of the function comes from the sums and the series below.
  log_reduced red = log_reduce(x);
  double c = kLogC[red.i];
  double p, pe;
  // The exact product of m with the table factor, close to 1 by construction. c is the double
  // whose logarithm kLogT holds at the same index.
  two_prod(red.m, c, p, pe);
  // p - 1 is zero or a multiple of ulp(p) >= 2 |pe|: fast_two_sum applies.
  double rh, rl;
  // p - 1 is exact. It can be zero while pe is not, as for x = 3, where r is just -2^-54; the fast
  // form copes with a zero first operand and then returns rh = pe and rl = 0.
  fast_two_sum(p - 1.0, pe, rh, rl);

  // log1p(r) = r - r^2/2 + r^3 S,  S = 1/3 - r/4 + r^2 Q,
  // Q = 1/5 - r/6 + r^2/7 - r^3/8 + r^4/9 (plain double, from rh).
  // The first term left out, r^10/10, is below 2^-102 |r|. S needs about
  // 2^-70: 1/3 - rh/4 is formed exactly, the rest (below 2^-24) in double
  // costs 2^-77. r^2, r^3 and r^3 S are double-double products (2^-104
  // each). The result is within 2^-100 |r|.
  double qh, ql;
  // r^2 is needed beyond double precision, since half of it enters the result directly and is only
  // a factor of about 2^-12 below r at worst.
  two_prod(rh, rh, qh, ql);
  // The cross term of (rh + rl)^2. The square of rl is left out, being negligible beside it.
  ql += 2.0 * rh * rl;
  // A correction to a correction: Q enters multiplied by r^2 inside S, and S multiplied by r^3.
  // Leading words of the coefficients and plain double are therefore enough.
  double Q = kLogCoef[5][0] +
             rh * (kLogCoef[6][0] + rh * (kLogCoef[7][0] + rh * (kLogCoef[8][0] + rh * kLogCoef[9][0])));
  double sh, sl;
  // 1/3 is far larger than |r|/4, which is below 2^-12, so the order holds. Multiplying by 0.25 is
  // exact.
  fast_two_sum(kLogCoef[3][0], -0.25 * rh, sh, sl);
  // The second word of 1/3 is needed because 1/3 isn't a double: the first word alone is off by
  // about 2^-56, which is more than S may lose.
  sl += (kLogCoef[3][1] - 0.25 * rl) + qh * Q;
  double ch, cl;
  // r^3 from the leading words, with the error of the product kept.
  two_prod(qh, rh, ch, cl);
  // The low part of r^2 times r: one product for the low word of r, one for the low word of r^2.
  cl += qh * rl + ql * rh;
  double dh, dl;
  // r^3 S, again with the exact error of the leading product.
  two_prod(ch, sh, dh, dl);
  // The cross products complete the double-double product.
  dl += ch * sl + cl * sh;
  double ph, pl, pt;
  // r - r^2/2, with rh the larger one since |r| is below 2^-10. A zero rh makes both operands
  // zero, which is fine.
  fast_two_sum(rh, -0.5 * qh, ph, pl);
  // Adds the cubic term to the leading word. The inputs are passed by value, so ph may be input
  // and output at once; the new error goes to pt so that pl isn't overwritten.
  fast_two_sum(ph, dh, ph, pt);
  // Adds the small parts: the error of this sum, the low word of r, minus half the low part of
  // r^2, and the low part of r^3 S. Together with pl from the first sum, ph + pl is now log1p(r).
  pl += ((pt + rl) - 0.5 * ql) + dl;

  // E ln2 - log(c) + log1p(r). E kLn2_1 and E kLn2_2 are exact; the low
  // words are summed in double, where the largest, E kLn2_2 < 2^-33 |E|,
  // costs 2^-86 |E| against a result above 0.34 |E|; -log c to 2^-106 costs
  // 2^-105 against a result at least half its size. Below 2^-93 in all.
  double E = red.E;
  // The row is read in place; its first two words are used here, and the third is left to
  // log_slow.
  const double* T = kLogT[red.i];
  double s1, e1, s2, e2;
  // two_sum, because the order changes: for E = 0 the first operand is zero and the second is not,
  // and for other E the first is the larger.
  two_sum(E * kLn2_1, T[0], s1, e1);
  // The order is open here too. In interval 600 with E = 0 the sum s1 is zero and ph is the entire
  // result; otherwise ph is the small one.
  two_sum(s1, ph, s2, e2);
  // The low words in plain double. In interval 600 with E = 0 the first bracket is zero and low is
  // just pl, so no rounding is added to the small results near x = 1.
  double low = ((e1 + e2) + (E * kLn2_2 + T[1])) + (pl + E * kLn2_3);
  double yh, yl;
  // low is small beside s2, since the terms of s2 don't cancel badly. This gives decide a leading
  // word that already is the rounded sum, with yl below half an ulp.
  fast_two_sum(s2, low, yh, yl);
  // The magnitude is taken because err must not be negative: with a negative err the two ends
  // would change places. For x = 1 the values and err are zero, the ends agree and 0 is returned.
  if (decide(yh, yl, kLogEpsFast * (yh > 0.0 ? yh : -yh), out)) return out;
  // Taken when the error interval holds a midpoint between two doubles; the accurate stage starts
  // again from x.
  return log_slow(x);
}

namespace {

// ---------------------------------------------------------------------------
// tan
//
// Reduction: k = nearest integer to |x| 2/pi, y = |x| - k pi/2, |y| <= pi/4;
// tan|x| = tan y for even k and -1/tan y for odd k. pi/2 is split into five
// words of at most 33 bits (exact products with k < 2^21) and a full sixth;
// the remainder is 2^-231. The closest doubles to pi/2 and pi lie 2^-53.9
// and 2^-52.9 away, so on [0, 3.1416] |y| >= 2^-54 for k != 0, and y must be
// good to about 2^-150 absolute; the reductions below keep every step exact
// until the last few words.
//
// Then y = a + t with a = j/128, |t| <= 1/256, tan a from a table, and
//   tan y = (tan a + tan t) / (1 - tan a tan t),
// with numerator and denominator swapped for odd k. tan a >= 2 |tan t| for
// j >= 1, so the numerator cancels by at most a factor 2, and the
// denominator not at all.
// ---------------------------------------------------------------------------

constexpr double kTanEpsFast = 0x1p-89;  // proven bound below 2^-95, see tan

// y = |x| - k pi/2 as a triple-double, for 1 <= k < 2^21. |x| - k kPio2_1 is
// exact (Sterbenz), so is the first two_sum; each td_add then loses 2^-155 of
// its larger operand, and while |y| is large these are relative to y, while
// when y is small the larger operand is k kPio2_i itself, below 2^-48.
td tan_reduce_td(double ax, double kd) {
  // kd is at least 1 here; the callers treat k = 0 themselves. This difference is where almost all
  // the leading bits cancel when ax is close to a multiple of pi/2, and being exact it costs
  // nothing.
  double a1 = ax - kd * kPio2_1;
  // b and eb together are the exact difference after two words of pi/2.
  double b, eb;
  // The product is exact, so the pair loses nothing. The order of the operands is open, as a1 may
  // have cancelled to almost nothing.
  two_sum(a1, -kd * kPio2_2, b, eb);
  // A valid triple: two_sum leaves eb below an ulp of b.
  td y = {b, eb, 0.0};
  // The remaining words follow from large to small. When y is small, each of them reaches into
  // bits that the cancellation has exposed, so stopping early would leave y with too few correct
  // digits.
  y = td_add(y, -kd * kPio2_3);
  y = td_add(y, -kd * kPio2_4);
  y = td_add(y, -kd * kPio2_5);
  // The closing word has full length, so this product is the one that may round. That lies far
  // below the accuracy the triple holds.
  y = td_add(y, -kd * kPio2_6);
  // May be negative, when k was rounded up. Both callers fold the sign away before they look up
  // the table.
  return y;
}

// Returns true with the result in out when x needs no reduction.
inline bool tan_edge(double x, double ax, double& out) {
  // Written as a negated comparison so that a NaN, which fails it, lands here too, together with
  // infinities and arguments beyond 2^20. Up to that limit k stays below 2^20, which the exact
  // products of the reduction need.
  if (!(ax <= 0x1p20)) {
    // A NaN comes back as it is. A number or infinity beyond the limit also gives a NaN: the
    // function doesn't offer a value of reduced accuracy there.
    out = (x == x) ? quiet_nan() : x;
    return true;
  }
  // Includes both zeros. Returning x instead of ax keeps the sign, so tan(-0.0) is -0.0. It also
  // keeps tiny arguments away from the accurate stage, where their results would call for far more
  // digits to tell from the midpoint.
  if (ax < 0x1p-27) {  // tan x = x (1 + x^2/3 + ...), x^2/3 < 2^-55.5: rounds to x
    out = x;
    return true;
  }
  // The argument lies between 2^-27 and 2^20 in size from here on.
  return false;
}

// Takes |x| along with x, since both callers have it; x serves for the sign alone. It repeats the
// reduction in triple precision and uses longer series than the fast stage.
double tan_slow(double x, double ax) {
  // The same expression as in tan, so both stages agree on k. A k that is off by one near a half
  // would still give a valid y, just slightly above pi/4 in size.
  double kd = (ax * kTwoOverPi + kRound) - kRound;
  int k = static_cast<int>(kd);
  // For k = 0 the argument is its own remainder and exact. tan_reduce_td is not meant for this
  // case, as its exactness argument needs k of at least 1.
  td y = k == 0 ? td{ax, 0.0, 0.0} : tan_reduce_td(ax, kd);
  // Tracks the sign of the final result while everything below works with non-negative numbers.
  bool negative = x < 0.0;
  // The tangent is odd, so y is replaced by its magnitude and the sign noted. The table has rows
  // for non-negative j only, and a negative index would read in front of it.
  if (y.h < 0.0) {
    y = td_neg(y);
    negative = !negative;
  }
  // An odd k means a shift by pi/2, which turns tan y into -1/tan y.
  bool odd = (k & 1) != 0;
  // Accounts for the minus sign in -1/tan y; the reciprocal itself is formed below by exchanging
  // numerator and denominator. For x = 2, k is 1 and y about 0.4292, so the result is -1/0.4577,
  // about -2.185.
  if (odd) negative = !negative;
  // The nearest multiple of 1/128. For y = 0.4292, 128 y is about 54.94, so j is 55 and t is about
  // -0.0005. Rounding to nearest rather than down halves the range of t.
  double jd = (y.h * 128.0 + kRound) - kRound;
  int j = static_cast<int>(jd);
  // jd / 128 is exact, as 2^-7 changes only the exponent. t may be negative.
  td t = td_add(y, -jd * 0x1p-7);
  // tan t by Taylor in z = t^2 up to t^19; the first term left out is below
  // 2^-173 |t|.
  td z = td_mul(t, t);
  // Starts with the coefficient of t^19. The polynomial runs in z because tan t has odd powers
  // only.
  td acc = row(kTanCoef[9]);
  // Ends with the coefficient 1 of t, so acc is tan(t) / t, a value near 1.
  for (int n = 8; n >= 0; --n) acc = td_add(row(kTanCoef[n]), td_mul(z, acc));
  // A multiplication by t at the end gives tau = tan t with the sign of t and a small relative
  // error.
  td tau = td_mul(t, acc);
  // Exact table value for the grid point a = j/128. For j = 0 it is zero, and the fraction below
  // reduces to tau over 1.
  td ta = row(kTanT[j]);
  // tan a + tan t. Since tau is at most half of tan a in size, or tan a is zero, the sum is
  // positive whenever y is.
  td num = td_add(ta, tau);
  // 1 - tan a tan t, which stays close to 1: tan a is at most about 1.01 and tau about 1/256.
  td den = td_add(td{1.0, 0.0, 0.0}, td_neg(td_mul(ta, tau)));
  // One division in either case. Forming the reciprocal of a finished quotient would need a second
  // one and add its error. The divisor isn't zero: y is not below 2^-54 for odd k near pi/2, and
  // den is close to 1.
  td q = odd ? td_div(den, num) : td_div(num, den);
  double out;
  // q is positive, so its leading word gives the error bound directly. The return value is not
  // looked at, since out is the best this stage can do.
  decide_td(q, kEpsAccurate * q.h, out);
  // The sign comes last. Rounding to nearest is symmetric, so rounding the magnitude and then
  // negating gives the rounded negative value.
  return negative ? -out : out;
}

}  // namespace

// The accurate stage of the tangent alone, with the same edge cases as tan.
double detail::tan_accurate(double x) {
  // |x| by clearing the sign bit, which is exact for every argument and leaves a NaN a NaN, so
  // tan_edge still recognises it.
  double ax = from_bits(to_bits(x) & 0x7fffffffffffffffULL);
  double out;
  if (tan_edge(x, ax, out)) return out;
  return tan_slow(x, ax);
}

// Reduces |x| by a multiple of pi/2, looks up the tangent of the nearest grid point, adds a short
// series for the rest by the addition formula and tests the rounding. The signs are collected in
// one flag, and the arithmetic between works on magnitudes.
double tan(double x) {
  double ax = from_bits(to_bits(x) & 0x7fffffffffffffffULL);
  double out;
  // Answers NaN, infinite, too large and tiny arguments. It must precede the conversion of kd to
  // int, which needs a finite value in range.
  if (tan_edge(x, ax, out)) return out;
  // About |x| * 0.6366, rounded: 0 up to pi/4, 1 up to 3 pi/4, 2 up to 5 pi/4.
  double kd = (ax * kTwoOverPi + kRound) - kRound;
  int k = static_cast<int>(kd);

  double yh, yl;
  // No reduction: y is |x|, exact, so the low word is zero. This covers arguments up to pi/4.
  if (k == 0) {
    yh = ax;
    yl = 0.0;
  } else if (k <= 2) {
    // The products are exact. a1 is a multiple of 2^-53 and k kPio2_2 of
    // 2^-66, so b is exact whenever |b| < 2^-13 (then eb == 0); likewise h
    // whenever |h| < 2^-44. What is left, the last words and the error terms,
    // is rounded in double: at most 2^-155 absolute when y is small, 2^-106
    // relative when it is not; with |y| >= 2^-54, below 2^-101 relative.
    double a1 = ax - kd * kPio2_1;
    // b and h are the leading words after two and three words of pi/2, eb and l the errors of
    // those two steps.
    double b, eb, h, l;
    // The second word, with its rounding error kept in eb.
    two_sum(a1, -kd * kPio2_2, b, eb);
    // The third word, in the same way. When |x| is very near pi/2 or pi, b has lost most of its
    // bits to cancellation and this word supplies the ones that count.
    two_sum(b, -kd * kPio2_3, h, l);
    // The error terms and the fourth and fifth words, from the larger to the smaller. They lie so
    // far below h that plain double is enough.
    l += (eb - kd * kPio2_4) - kd * kPio2_5;
    // After cancellation l may not be small beside h, so the pair is normalised: the series below
    // assumes that yl is no more than a rounding error of yh.
    two_sum(h, l, yh, yl);
  } else {
    // Larger multiples go through the triple-double reduction, which is slower but whose error
    // bound holds for every k this function can meet.
    td y = tan_reduce_td(ax, kd);
    yh = y.h;
    // The last word is folded into the middle one. The sum rounds at about 2^-105 of y, which fits
    // a double-double.
    yl = y.m + y.l;
  }
  // False for -0.0, but zeros don't get this far: tan_edge has returned them.
  bool negative = x < 0.0;
  // Both words change sign together, so the value is exactly negated. Testing the leading word is
  // enough, since it carries the sign of a normalised pair.
  if (yh < 0.0) {
    yh = -yh;
    yl = -yl;
    negative = !negative;
  }
  bool odd = (k & 1) != 0;
  // For odd k the result is -1/tan y. The minus sign is noted here, and the reciprocal is taken by
  // the exchange further down.
  if (odd) negative = !negative;

  // t = y - j/128: yh - j/128 is exact (Sterbenz for j >= 1).
  double jd = (yh * 128.0 + kRound) - kRound;
  // From 0 to 101, as yh lies between 0 and about pi/4; the table has 104 rows.
  int j = static_cast<int>(jd);
  // t as a pair, at most about 1/256 in size, of either sign.
  double th, tl;
  // The difference can be zero when yh is itself a multiple of 1/128, and then yl is the whole of
  // t. That is why the order of the operands isn't assumed here.
  two_sum(yh - jd * 0x1p-7, yl, th, tl);

  // tan t = t + t D,  D = z (C3 + z (C5 + z V)),  z = t^2,
  // V = C7 + z (C9 + z (C11 + z C13)) in double. With |t| <= 2^-8 the first
  // term left out, C15 t^15, is below 2^-110 |t|. The t^3 and t^5 terms need
  // more than double precision (their coefficients alone are inexact by
  // 2^-56), so C3 and C5 are double-doubles and the products z A, z B and t D
  // double-double products; V and z V carry errors below 2^-110 |t|. tau is
  // within 2^-102 |t|.
  double zh, zl;
  // t^2 exactly from the leading word; the factor z appears in each term after the first, so its
  // error would spread through the series.
  two_prod(th, th, zh, zl);
  // The cross term 2 th tl makes z the square of the pair; the square of tl is dropped.
  zl += 2.0 * th * tl;
  // The terms from t^7 on. They enter tau with a factor t^6 at least, so plain double and the
  // leading words of the coefficients are good enough.
  double V = kTanCoef[3][0] + zh * (kTanCoef[4][0] + zh * (kTanCoef[5][0] + zh * kTanCoef[6][0]));
  double ah, al;
  // The coefficient of t^5, 2/15, leads clearly: z V is below 2^-20.
  fast_two_sum(kTanCoef[2][0], zh * V, ah, al);
  // The second word of 2/15, which isn't a double, and the effect of the low part of z on z V.
  al += kTanCoef[2][1] + zl * V;
  double p, q;
  // z times the bracket just formed, with the exact error of the product.
  two_prod(zh, ah, p, q);
  // The two cross products that make z (C5 + z V) a double-double.
  q += zh * al + zl * ah;
  double bh, bl;
  // The same step for the coefficient of t^3, 1/3, which is much larger than p.
  fast_two_sum(kTanCoef[1][0], p, bh, bl);
  // The second word of 1/3 and the low part of the product above. Leaving out the word would cost
  // about 2^-56 of the t^3 term, far more than the error allowed.
  bl += kTanCoef[1][1] + q;
  double dh, dl;
  // D, which is tan t / t - 1, about t^2/3 and so below 2^-17.
  two_prod(zh, bh, dh, dl);
  // Cross products for D.
  dl += zh * bl + zl * bh;
  double u, v;
  // t D, kept apart from t so that the large term t enters the sum unrounded.
  two_prod(th, dh, u, v);
  // Cross products for t D; with these, u + v is tan t - t.
  v += th * dl + tl * dh;
  double tauh, taul;
  // |u| is below 2^-17 of |th|, so th goes first. If th is zero, u is zero as well.
  fast_two_sum(th, u, tauh, taul);
  // The low word of t itself and the low part of t D. tauh + taul is now tan t.
  taul += tl + v;

  // Numerator tan a + tau (2^-101 after the cancellation by at most 2),
  // denominator 1 - tan a tau (2^-104).
  const double* T = kTanT[j];
  // The pair nh, nl becomes the numerator of the addition formula; the first two words of the
  // table row go into it.
  double nh, nl;
  // For j = 0 the table word is zero and tauh the larger operand, so the order is not fixed and
  // two_sum is used. A negative tauh lets the sum cancel by a factor of 2 at most.
  two_sum(T[0], tauh, nh, nl);
  // The second word of the table value is as large as the error kept in nl and must not be left
  // out.
  nl += T[1] + taul;
  double w, wl;
  // tan a tan t with its rounding error; for j = 0 it is zero and the denominator is exactly 1.
  two_prod(T[0], tauh, w, wl);
  // The cross products of the two pairs.
  wl += T[0] * taul + T[1] * tauh;
  double mh, ml;
  // w is below 2^-7, so 1 leads and the fast form applies.
  fast_two_sum(1.0, -w, mh, ml);
  // The low part of the product is subtracted, because the product itself enters with a minus
  // sign.
  ml -= wl;
  // An exchange of the two pairs replaces the reciprocal, so both parities share a single division
  // and a single error bound. The sign that belongs to it has been noted in negative already.
  if (odd) {
    // Both words of a pair move together; exchanging the leading words alone would join each with
    // the other's correction.
    double sh = nh, sl = nl;
    nh = mh;
    nl = ml;
    mh = sh;
    ml = sl;
  }

  // Quotient: q1 = fl(n/m); n - q1 m is formed exactly to first order
  // (nh - ph is exact, Sterbenz) and its correction q2 costs 2^-104.
  // Conditioning: a relative error e in y changes tan y by at most
  // e 2y / sin 2y <= 1.6 e. Total below 2^-95.
  double q1 = nh / mh;
  // pp and pe will be the exact product of the first quotient with the leading word of the
  // divisor.
  double pp, pe;
  // Exact, so that the remainder formed next isn't spoiled by the rounding of the product it is
  // meant to measure.
  two_prod(q1, mh, pp, pe);
  // What q1 leaves of the numerator, taking in the low words of both pairs. The leading difference
  // comes first, as it cancels almost completely; adding nl to nh earlier would lose it.
  double rem = (((nh - pp) - pe) + nl) - q1 * ml;
  // The correction to the quotient. Dividing by mh without ml is enough, since q2 is already about
  // 2^-53 of q1.
  double q2 = rem / mh;
  // q1 is positive, so the error bound is too. q1 and q2 go to the test without being added first:
  // decide expects the value as a leading word and its correction.
  if (decide(q1, q2, kTanEpsFast * q1, out)) return negative ? -out : out;
  // Still undecided, so the accurate stage takes over with the original x and its magnitude. It
  // finds the sign again itself, so the flag set here isn't passed on.
  return tan_slow(x, ax);
}

}  // namespace deviates::maths
