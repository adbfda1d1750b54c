// engine/render/png: PNG pictures to and from RGBA (libpng).
//
// Input is bounded: a picture wider or taller than kMaxPngSide pixels is refused as unreadable.
//
//   engine::ImageRGBA image;                  width, height, rgba (top row first)
//   engine::DecodePNGFile(path, image)        false (image empty) when unreadable
//   engine::DecodePNG(bytes, size, image)
//   engine::DecodePNGFileArgb(path, rowsFor)   straight into caller memory as 32-bit words
//                                            0xAARRGGBB (SDL's ARGB8888): rowsFor(w, h) gives
//                                            the first row and the stride in bytes, or
//                                            {nullptr, 0} to give up; false when unreadable
//   engine::EncodePNG(image)                  PNG bytes; empty (and an error logged) on failure
//   engine::WritePNGFile(path, image)         false (and an error logged) on failure
// Writing uses zlib's fast settings (libpng's PNG_IMAGE_FLAG_FAST): somewhat larger files in a
// fraction of the time; EncodePNG compresses once, into a buffer of the largest possible size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

constexpr int kMaxPngSide = 8192;  // pixels: larger pictures are not decoded

struct ImageRGBA {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
};

bool DecodePNGFile(const std::string& path, ImageRGBA& image);
bool DecodePNG(const std::uint8_t* bytes, std::size_t size, ImageRGBA& image);
struct PixelRows {
  std::uint8_t* first = nullptr;  // the top row
  std::ptrdiff_t stride = 0;      // bytes from one row to the next
};
bool DecodePNGFileArgb(const std::string& path, const std::function<PixelRows(int width, int height)>& rowsFor);
std::vector<std::uint8_t> EncodePNG(const ImageRGBA& image);
bool WritePNGFile(const std::string& path, const ImageRGBA& image);

}  // namespace engine
