// The row packing of RowCopy, the inner loop of every raster delivery: a portable loop, and on
// x86 a byte shuffle (SSSE3, AVX2) chosen at run time, so one build runs on any x86 processor
// (the 32-bit Windows DLL included) and uses the widest shuffle the processor has. Within
// cache a shuffle packs a row at about the speed of copying it; the portable loop takes
// several times as long.
#include "kernels/corvane/row_pack.h"

#include <bit>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define CORVANE_X86_SHUFFLES 1
#include <immintrin.h>
#endif

namespace corvane {

namespace {

// A stored pixel 0x00RRGGBB as the word whose little-endian bytes are R, G, B, 0.
constexpr uint32_t RgbBytesOf(uint32_t pixel) {
#if defined(__GNUC__)
  return __builtin_bswap32(pixel) >> 8;   // one instruction
#else
  return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
#endif
}

#if defined(CORVANE_X86_SHUFFLES)
// Within each 16 bytes (four pixels B, G, R, 0 in memory): R, G, B of each pixel, then four
// bytes of zeros that the next store overwrites.
#define CORVANE_PACK_LANE 2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1

// Each step stores 16 bytes of which 12 are pixels; the loop stops while the 4 spare bytes
// still fall inside the row (6 pixels or more left), and the portable loop packs the last
// pixels over them.
__attribute__((target("ssse3"))) void PackRowWithSsse3(const uint8_t* source, uint8_t* out,
                                                       uint32_t count) {
  const __m128i order = _mm_setr_epi8(CORVANE_PACK_LANE);
  for (; count >= 6; count -= 4, source += 16, out += 12) {   // 16 bytes fit in 3 × 6
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(pixels, order));
  }
  PackRowPortable(source, out, count);
}

// Eight pixels a shuffle: it packs each 16-byte lane to 12 bytes, the permutation joins the
// two lanes' 12 bytes into 24; 32 bytes are stored, 8 of them spare as above. Four shuffles a
// step while the spare bytes of the fourth store fall inside the row (35 pixels or more
// left), then one a step.
__attribute__((target("avx2"))) inline void PackEightWithAvx2(const uint8_t* source,
                                                              uint8_t* out, __m256i order,
                                                              __m256i join) {
  const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
  const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, order), join);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
}

__attribute__((target("avx2"))) void PackRowWithAvx2(const uint8_t* source, uint8_t* out,
                                                     uint32_t count) {
  const __m256i order = _mm256_setr_epi8(CORVANE_PACK_LANE, CORVANE_PACK_LANE);
  const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  for (; count >= 35; count -= 32, source += 128, out += 96) {
    PackEightWithAvx2(source, out, order, join);
    PackEightWithAvx2(source + 32, out + 24, order, join);
    PackEightWithAvx2(source + 64, out + 48, order, join);
    PackEightWithAvx2(source + 96, out + 72, order, join);
  }
  for (; count >= 11; count -= 8, source += 32, out += 24) {
    PackEightWithAvx2(source, out, order, join);
  }
  PackRowPortable(source, out, count);
}
#undef CORVANE_PACK_LANE
#endif

RowPackFunction ChooseRowPack() {
  if (RowPackFunction avx2 = RowPackAvx2()) return avx2;
  if (RowPackFunction ssse3 = RowPackSsse3()) return ssse3;
  return &PackRowPortable;
}

}  // namespace

void PackRowPortable(const uint8_t* source, uint8_t* out, uint32_t count) {
  uint32_t x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Four pixels into three words.
    for (; x + 4 <= count; x += 4) {
      uint32_t p[4];
      std::memcpy(p, source + static_cast<size_t>(x) * 4, sizeof p);
      const uint32_t q0 = RgbBytesOf(p[0]), q1 = RgbBytesOf(p[1]), q2 = RgbBytesOf(p[2]),
                     q3 = RgbBytesOf(p[3]);
      const uint32_t w[3] = {q0 | (q1 << 24), (q1 >> 8) | (q2 << 16), (q2 >> 16) | (q3 << 8)};
      std::memcpy(out + static_cast<size_t>(x) * 3, w, sizeof w);
    }
  }
  for (; x < count; ++x) {
    uint32_t pixel;
    std::memcpy(&pixel, source + static_cast<size_t>(x) * 4, sizeof pixel);
    out[3 * x] = static_cast<uint8_t>(pixel >> 16);     // R
    out[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);  // G
    out[3 * x + 2] = static_cast<uint8_t>(pixel);       // B
  }
}

RowPackFunction RowPackSsse3() {
#if defined(CORVANE_X86_SHUFFLES)
  if (__builtin_cpu_supports("ssse3")) return &PackRowWithSsse3;
#endif
  return nullptr;
}

RowPackFunction RowPackAvx2() {
#if defined(CORVANE_X86_SHUFFLES)
  if (__builtin_cpu_supports("avx2")) return &PackRowWithAvx2;
#endif
  return nullptr;
}

RowPackFunction BestRowPack() {
  static const RowPackFunction best = ChooseRowPack();   // thread-safe, once
  return best;
}

}  // namespace corvane
