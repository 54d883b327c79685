/*
 * Packs and unpacks runs of equal bytes or 16-bit units, with one template pair doing the work for
 * both widths. Byte streams are coded straight between the caller's buffers, while 16-bit units
 * pass through temporary vectors. Both directions report failure as 0, and both must agree that a
 * count follows each pair and that the value after a count starts afresh.
 */
#include "model/run_length.h"

#include <cstring>
#include <vector>

namespace {

// Put stores before it tests, so capacity must be at least 1. The unit that fills the last place
// already counts as failure, so a successful stream is always shorter than capacity.
template <class Unit>
struct Packer {
  Unit* out;
  std::uint32_t capacity;  // units
  std::uint32_t written = 0;
  bool full = false;

  // False once the output has reached the size of the input: packing gives up.
  bool Put(Unit v) {
    if (full) return false;
    out[written++] = v;
    if (written >= capacity) full = true;
    return !full;
  }
};

// The largest count a run keeps before it is split: 254 for bytes (a last run of the input may
// still end on 255), the largest count for 16-bit units.
template <class Unit>
constexpr std::uint32_t kMaxCount = sizeof(Unit) == 1 ? 254 : static_cast<Unit>(~Unit{0});

// Returns the number of units written, or 0 when the output reached its capacity.
template <class Unit>
std::uint32_t Pack(Unit* out, const Unit* in, std::uint32_t n, std::uint32_t capacity) {
  constexpr std::uint32_t kLargest = static_cast<Unit>(~Unit{0});
  constexpr Unit kSplit = static_cast<Unit>(kMaxCount<Unit> - 1);  // 253 for bytes
  if (n == 0 || capacity == 0) return 0;
  Packer<Unit> p{out, capacity};
  Unit v = in[0];
  std::uint32_t i = 1;
  for (;;) {
    if (!p.Put(v)) return 0;
    if (i >= n) return p.written;
    if (in[i] == v) {
      ++i;
      std::uint32_t count = 2;
      if (!p.Put(v)) return 0;
      if (i >= n) return p.Put(static_cast<Unit>(count)) ? p.written : 0;
      // Reading in[i] is in bounds: the loop is entered and repeated only while input remains.
      while (in[i] == v) {
        ++i;
        ++count;
        const bool last = i >= n;
        // A run of 255 bytes followed by another value is written as v v 253 v v 2, since 253 + 2
        // = 255. If the input ends there, v v 255 is enough.
        if (count > (last ? kLargest : kMaxCount<Unit>)) {
          if (!p.Put(kSplit) || !p.Put(v) || !p.Put(v)) return 0;
          count -= kSplit;
        }
        if (last) return p.Put(static_cast<Unit>(count)) ? p.written : 0;
      }
      if (!p.Put(static_cast<Unit>(count))) return 0;
    }
    v = in[i];
    ++i;
  }
}

template <class Unit>
std::uint32_t Unpack(Unit* out, std::uint32_t capacity, const Unit* in, std::uint32_t n) {
  if (n == 0) return 0;
  std::uint32_t o = 0;
  Unit v = in[0];
  std::uint32_t i = 1;
  for (;;) {
    if (o >= capacity) return 0;
    out[o++] = v;
    if (i >= n) return o;
    if (in[i] == v) {
      if (i + 1 >= n) return 0;  // a pair without its count
      std::uint32_t k = in[i + 1];
      i += 2;
      if (k > 1) {
        // One copy is already out, so k - 1 remain; comparing with the space left avoids a sum
        // that could overflow.
        if (k - 1 > capacity - o) return 0;
        for (std::uint32_t j = 1; j < k; ++j) out[o++] = v;
      }
      if (i >= n) return o;
    }
    // This value is not compared with the one before the count, which lets a split run continue
    // with the same value.
    v = in[i];
    ++i;
  }
}

}  // namespace

std::uint32_t PackRunLength(void* destination, const void* source, int mode, std::uint32_t size) {
  if (!destination || !source) return 0;
  std::uint32_t packed;
  if (mode == RLE_BYTES) {
    packed = Pack(static_cast<std::uint8_t*>(destination), static_cast<const std::uint8_t*>(source), size, size);
  } else if (mode == RLE_WORDS) {
    // Units are read and written through memcpy'd copies, so neither buffer needs alignment.
    std::uint32_t units = size / 2;
    std::vector<std::uint16_t> in(units), out(units);
    if (units) std::memcpy(in.data(), source, units * 2);
    packed = Pack(out.data(), in.data(), units, units) * 2;
    if (packed) std::memcpy(destination, out.data(), packed);
  } else {
    return 0;
  }
  // A failed byte attempt may have overwritten part of the destination, so the whole source is
  // copied over it.
  if (packed == 0) std::memmove(destination, source, size);
  return packed;
}

std::uint32_t PackRunLengthAlways(void* destination, std::uint32_t capacity, const void* source, std::uint32_t size) {
  // Four bytes a a b b pack to six, a a 2 b b 2, and the bound is 8. The spare two matter because
  // Pack fails when it fills the capacity exactly.
  if (!destination || !source || capacity < PackedBound(size)) return 0;
  return Pack(static_cast<std::uint8_t*>(destination), static_cast<const std::uint8_t*>(source), size, capacity);
}

std::uint32_t UnpackRunLength(void* destination, const void* source, int mode, std::uint32_t packedSize,
                              std::uint32_t destinationSize) {
  if (!destination || !source) return 0;
  switch (mode) {
    case RLE_BYTES:
      // Output goes directly to the destination, so a stream found bad midway leaves the part
      // already unpacked there.
      return Unpack(static_cast<std::uint8_t*>(destination), destinationSize,
                    static_cast<const std::uint8_t*>(source), packedSize);
    case RLE_WORDS: {
      std::uint32_t units = packedSize / 2, capacity = destinationSize / 2;
      std::vector<std::uint16_t> in(units), out(capacity);
      if (units) std::memcpy(in.data(), source, units * 2);
      std::uint32_t written = Unpack(out.data(), capacity, in.data(), units);
      // Copied only on success, so a bad stream leaves the destination untouched in this mode.
      if (written) std::memcpy(destination, out.data(), written * 2);
      return written;
    }
    case RLE_COPY:
      if (packedSize > destinationSize) return 0;
      std::memmove(destination, source, packedSize);
      return packedSize;
    default:
      return 0;
  }
}
