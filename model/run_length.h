// The run-length codec that shrinks map and game images before the network sends them.
//
// A packed stream is a sequence of values in which two equal values in a row are always followed
// by a count k (k >= 2): the pair and the count stand for k copies. A run of more than 254 bytes
// is split: the count 253, then a new pair that counts on from 2. Mode 0 packs bytes; mode 1
// 16-bit units with 16-bit counts, split only above 65,535.
#pragma once

#include <cstdint>

enum : int { RLE_BYTES = 0, RLE_WORDS = 1, RLE_COPY = 2 };

// Packs size bytes of source into destination (which has the size of the source). Returns the
// packed size in bytes, or 0 when packing would not make the data smaller; then the destination
// holds a plain copy. Any mode but 0 and 1 gives 0.
std::uint32_t PackRunLength(void* destination, const void* source, int mode, std::uint32_t size);

// The room a byte stream of size bytes may need packed: a pair of equal bytes takes three.
constexpr std::uint32_t PackedBound(std::uint32_t size) { return size + size / 2 + 2; }
// Packs size bytes (byte units) into destination, which holds capacity bytes, whether or not the
// stream comes out smaller, so that the result always unpacks to the source. The packed size, or
// 0 for an empty source or a capacity below PackedBound(size).
std::uint32_t PackRunLengthAlways(void* destination, std::uint32_t capacity, const void* source, std::uint32_t size);

// Unpacks packedSize bytes of source into destination, which holds destinationSize bytes.
// Returns the number of units written (bytes for mode 0, 16-bit units for mode 1); mode 2 copies
// packedSize bytes and returns that. 0 for a missing destination or source, and for a stream
// that is truncated or would write past the destination (nothing is written beyond it).
std::uint32_t UnpackRunLength(void* destination, const void* source, int mode, std::uint32_t packedSize,
                              std::uint32_t destinationSize);
