/*
 * Pins down the run-length stream that the pack functions write and UnpackRunLength reads, in byte
 * and word units. A lone unit is written once; two equal units in a row are followed by a count
 * for the whole run, so the reader expects a count after a pair. The tests go from exact streams
 * and round trips to the largest counts and malformed input. Sizes passed in are bytes, also for
 * words, while UnpackRunLength returns units.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "model/run_length.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the stream cut to its length. When packing does not make the input smaller,
// PackRunLength gives 0, so the result is empty and *size is 0; a caller must check that before
// unpacking.
Bytes Pack(const Bytes& in, std::uint32_t* size = nullptr) {
  Bytes out(in.size());
  std::uint32_t n = PackRunLength(out.data(), in.data(), RLE_BYTES, static_cast<std::uint32_t>(in.size()));
  if (size) *size = n;
  out.resize(n);
  return out;
}

TEST(RunLength, PacksTheDocumentedExamples) {
  struct Case {
    Bytes in;
    Bytes packed;  // empty: packing gives 0 and a plain copy
  };
  Bytes threeHundred(300, 9);
  // In row 1 five 7s become 7 7 5, the lone 9 stays and 3 3 gets the count 2: 7 bytes for 8. A run
  // too long for one count is cut at 253, so 300 is 253 + 47 and 256 is 253 + 3, while 255 still
  // fits one count.
  const Case cases[] = {
      {{7, 7, 7, 7, 7, 9, 3, 3}, {7, 7, 5, 9, 3, 3, 2}},
      {threeHundred, {9, 9, 253, 9, 9, 47}},
      {{1, 2, 3, 4}, {}},
      {{7, 7, 7, 7, 9, 3, 3}, {}},  // seven packed bytes are no smaller
      {Bytes(255, 4), {4, 4, 255}},  // the last count of a run may be 255
      {Bytes(256, 4), {4, 4, 253, 4, 4, 3}},
      {{5}, {}},
  };
  for (const Case& c : cases) {
    // None of the inputs contains 0xEE, so a return of 0 without the plain copy would be noticed.
    Bytes out(c.in.size(), 0xEE);
    std::uint32_t n = PackRunLength(out.data(), c.in.data(), RLE_BYTES, static_cast<std::uint32_t>(c.in.size()));
    EXPECT_EQ(n, c.packed.size());
    if (c.packed.empty()) {
      EXPECT_EQ(out, c.in) << "a plain copy";
    } else {
      EXPECT_EQ(Bytes(out.begin(), out.begin() + n), c.packed);
    }
  }
}

TEST(RunLength, UnpacksPairsAndCounts) {
  Bytes out(8);
  const Bytes pair = {5, 5, 2};
  EXPECT_EQ(UnpackRunLength(out.data(), pair.data(), RLE_BYTES, 3, 8), 2u);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], 5);
  // The pair with count 0 yields a single 5, then the 6 follows: two units. out[1] still held 5
  // from the call above, so the 6 there is newly written.
  const Bytes zeroCount = {5, 5, 0, 6};
  EXPECT_EQ(UnpackRunLength(out.data(), zeroCount.data(), RLE_BYTES, 4, 8), 2u) << "count 0 adds no copy";
  EXPECT_EQ(out[1], 6);
}

TEST(RunLength, RoundTripsRandomBlocks) {
  // The fixed seed gives the same 200 blocks on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    Bytes in(1 + rng() % 2000);
    int alphabet = 1 + static_cast<int>(rng() % 4);
    // The alphabet sets how often runs break. With 1, rng() % 1 is 0 and each byte is random; with
    // 4, about three bytes in four are 0 and leave runs to pack.
    for (auto& b : in) b = static_cast<std::uint8_t>(rng() % alphabet == 0 ? rng() % 256 : 0);
    std::uint32_t packedSize = 0;
    Bytes packed = Pack(in, &packedSize);
    // The block did not shrink, so Pack returned an empty stream and there is nothing to unpack.
    if (packedSize == 0) continue;
    EXPECT_LT(packedSize, in.size());
    Bytes out(in.size());
    ASSERT_EQ(UnpackRunLength(out.data(), packed.data(), RLE_BYTES, packedSize, static_cast<std::uint32_t>(out.size())),
              in.size());
    EXPECT_EQ(out, in);
  }
}

TEST(RunLength, WordUnits) {
  std::vector<std::uint16_t> in(1000, 0x1234);
  // Breaks the run into 500 words before it and 1000 - 501 = 499 after it.
  in[500] = 7;
  std::vector<std::uint16_t> packed(in.size());
  std::uint32_t n = PackRunLength(packed.data(), in.data(), RLE_WORDS, 2000);
  EXPECT_EQ(n, 2u * 7);  // v v 500, 7, v v 499
  std::vector<std::uint16_t> out(in.size());
  EXPECT_EQ(UnpackRunLength(out.data(), packed.data(), RLE_WORDS, n, 2000), 1000u);
  EXPECT_EQ(out, in);
  EXPECT_EQ(PackRunLength(packed.data(), in.data(), 3, 2000), 0u) << "no such mode";
}

// A 16-bit run is split only when its count would not fit in 16 bits.
TEST(RunLength, WordRunsSplitOnlyAboveTheLargestCount) {
  using Words = std::vector<std::uint16_t>;
  struct Case {
    std::uint32_t run;
    Words packed;  // the run of 5s followed by one 9
  };
  // A run too long for one count is cut at 65534, not at the largest count: 65536 becomes 65534 +
  // 2. A cut at 65535 would leave a lone 5, which carries no count.
  const Case cases[] = {
      {65535, {5, 5, 65535, 9}},
      {65536, {5, 5, 65534, 5, 5, 2, 9}},
      {65537, {5, 5, 65534, 5, 5, 3, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    Words in(c.run, 5);
    in.push_back(9);
    const std::uint32_t bytes = static_cast<std::uint32_t>(in.size() * 2);
    Words packed(in.size());
    const std::uint32_t n = PackRunLength(packed.data(), in.data(), RLE_WORDS, bytes);
    // Stops the test on a wrong size, since the checks below use n as the length to read.
    ASSERT_EQ(n, c.packed.size() * 2);
    EXPECT_EQ(Words(packed.begin(), packed.begin() + n / 2), c.packed);
    Words out(in.size());
    EXPECT_EQ(UnpackRunLength(out.data(), packed.data(), RLE_WORDS, n, bytes), in.size());
    EXPECT_EQ(out, in);
  }
  // A run that ends the input keeps one count as long as it fits.
  Words tail(65536, 5);
  Words packed(tail.size());
  EXPECT_EQ(PackRunLength(packed.data(), tail.data(), RLE_WORDS, 2 * 65536), 2u * 6);
  EXPECT_EQ(Words(packed.begin(), packed.begin() + 6), (Words{5, 5, 65534, 5, 5, 2}));
}

TEST(RunLength, BadStreamsUnpackToNothingAndStayInTheDestination) {
  struct Case {
    const char* name;
    Bytes stream;
    std::uint32_t capacity;
  };
  // A count of 200 asks for more than the 16 bytes of room, and five plain bytes do not fit in 4.
  // The result is 0 and not the part that would have fitted; an empty stream gives 0 as well.
  const Case cases[] = {
      {"pair without count", {3, 3}, 16},
      {"count beyond the destination", {3, 3, 200}, 16},
      {"plain bytes beyond the destination", {1, 2, 3, 4, 5}, 4},
      {"empty", {}, 16},
  };
  for (const Case& c : cases) {
    // Exactly sized, so the sanitizer sees any write past the end.
    Bytes out(c.capacity);
    EXPECT_EQ(UnpackRunLength(out.data(), c.stream.data(), RLE_BYTES, static_cast<std::uint32_t>(c.stream.size()),
                              c.capacity),
              0u)
        << c.name;
  }
  Bytes out(4);
  const Bytes copy = {1, 2, 3, 4, 5};
  // In copy mode the stream size is also the output size, so 4 bytes fill the room of 4 exactly
  // and 5 are refused.
  EXPECT_EQ(UnpackRunLength(out.data(), copy.data(), RLE_COPY, 4, 4), 4u);
  EXPECT_EQ(UnpackRunLength(out.data(), copy.data(), RLE_COPY, 5, 4), 0u);
  EXPECT_EQ(UnpackRunLength(nullptr, copy.data(), RLE_BYTES, 5, 4), 0u);
  EXPECT_EQ(UnpackRunLength(out.data(), nullptr, RLE_BYTES, 5, 4), 0u);
}

}  // namespace

// Data that packing makes larger (every byte twice, then odd bytes) still packs into a stream that
// unpacks to it, within the bound, and a smaller buffer is refused.
TEST(RunLength, PacksAlwaysWithinItsBound) {
  std::vector<std::uint8_t> in;
  // Neighbouring pairs differ, also where the byte wraps from 255 to 0, so no two pairs merge into
  // a longer run. Each pair takes three bytes: 1001 * 3 + 1 = 3004 packed from 2003.
  for (int i = 0; i < 1001; ++i) in.insert(in.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)});
  in.push_back(7);
  const auto size = static_cast<std::uint32_t>(in.size());
  std::vector<std::uint8_t> packed(PackedBound(size)), out(size);
  const std::uint32_t n = PackRunLengthAlways(packed.data(), PackedBound(size), in.data(), size);
  ASSERT_GT(n, size);
  EXPECT_EQ(UnpackRunLength(out.data(), packed.data(), RLE_BYTES, n, size), size);
  EXPECT_EQ(out, in);
  EXPECT_EQ(PackRunLengthAlways(packed.data(), PackedBound(size) - 1, in.data(), size), 0u);
}
