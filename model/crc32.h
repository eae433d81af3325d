#pragma once
// The one CRC-32 of the stored records (the combat store's snapshots and the
// round's order): the polynomial of zip and PNG, by zlib.
#include <cstdint>
#include <span>

namespace quelvard {

// CRC-32 of `datos`; `previo`, the CRC-32 of the bytes before them, goes on
// from there (0 starts afresh), so crc32(b, crc32(a)) is the CRC-32 of a then b.
std::uint32_t crc32(std::span<const std::uint8_t> datos, std::uint32_t previo = 0) noexcept;

}  // namespace quelvard
