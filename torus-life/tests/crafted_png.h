// PNG files made byte by byte, as an attacker or a careless tool may make them: a header that
// claims any size with no pixels behind it, a chunk before the header, a small file that
// decodes to a large 1-bit palette image, and data that inflates to more than its header says. The
// checksums are real, so a decoder believes them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace png {

// The standard PNG checksum.
inline uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string bigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

inline std::string chunk(const std::string& type, const std::string& data) {
    return bigEndian(static_cast<uint32_t>(data.size())) + type + data +
           bigEndian(crc32(type + data));
}

inline const std::string signature("\x89PNG\r\n\x1a\n", 8);

// The IHDR chunk of a w x h image of `bitDepth` bits per sample and PNG colour type `colour`.
inline std::string header(uint32_t w, uint32_t h, char bitDepth = 8, char colour = 6) {
    return chunk("IHDR", bigEndian(w) + bigEndian(h) + std::string{bitDepth, colour} +
                             std::string(3, '\0'));
}

// A PNG whose header claims w x h pixels of RGBA, with no pixel data behind it, and whatever
// `before` holds between the signature and the header.
inline std::string claiming(uint32_t w, uint32_t h, const std::string& before = "") {
    return signature + before + header(w, h) + chunk("IEND", "");
}

// `raw` as a zlib stream, as an IDAT chunk holds it.
inline std::string deflated(const std::string& raw) {
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);
    return packed;
}

// A w x h RGBA image whose data inflates to `inflated` zeros, whatever its header says it
// holds: a thousandth of that in the file.
inline std::string inflatingTo(uint32_t w, uint32_t h, size_t inflated) {
    return signature + header(w, h) + chunk("IDAT", deflated(std::string(inflated, '\0'))) +
           chunk("IEND", "");
}

// A whole w x h image of one bit a pixel, every pixel palette entry 0 (white): a few bytes of
// compressed zeros a row that decode to w x h pixels of four bytes.
inline std::string whitePalette(uint32_t w, uint32_t h) {
    const std::string row = std::string(1, '\0') + std::string((w + 7) / 8, '\0');
    std::string raw;
    raw.reserve(row.size() * h);
    for (uint32_t y = 0; y < h; ++y)
        raw += row;
    return signature + header(w, h, 1, 3) + chunk("PLTE", std::string("\xff\xff\xff\0\0\0", 6)) +
           chunk("IDAT", deflated(raw)) + chunk("IEND", "");
}

} // namespace png
