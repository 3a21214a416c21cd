// The largest picture the JPEG and PNG decoders take. A picture's header may claim up to
// 65500 (JPEG) or 2^31 - 1 (PNG) pixels a side, so a few bytes could ask for gigabytes of
// pixels; both decoders refuse a picture beyond these limits after reading its header and
// before allocating anything for its pixels, with the text `PictureTooLargeText` gives.
//
// At most 16384 pixels a side and 2^25 pixels in all (96 MiB of RGB): an 8K frame
// (7680 × 4320) or a 40-megapixel photograph fits, far more than any logo, chart or icon
// the system draws.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr std::uint32_t kMaxPictureSide = 16384;
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 25;

inline bool PictureSizeAllowed(std::uint64_t width, std::uint64_t height) {
  return width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels;
}

// "<codec> :\nPicture too large: <w> x <h> pixels (at most 16384 a side, 33554432 in all)".
inline void PictureTooLargeText(char* text, std::size_t size, const char* codec, std::uint64_t width,
                                std::uint64_t height) {
  std::snprintf(text, size, "%s :\nPicture too large: %llu x %llu pixels (at most %u a side, %llu in all)", codec,
                static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                static_cast<unsigned int>(kMaxPictureSide), static_cast<unsigned long long>(kMaxPicturePixels));
}
