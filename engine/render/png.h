// engine/render/png: PNG pictures to and from RGBA (libpng).
//
// Input is bounded: a picture wider or taller than kMaxPngSide pixels is refused as unreadable.
//
//   engine::ImageRGBA image;                  width, height, rgba (top row first)
//   engine::DecodePNGFile(path, image)        false (image empty) when unreadable
//   engine::DecodePNG(bytes, size, image)
//   engine::EncodePNG(image)                  PNG bytes; empty (and an error logged) on failure
//   engine::WritePNGFile(path, image)         false (and an error logged) on failure
// Writing uses zlib's fast settings (libpng's PNG_IMAGE_FLAG_FAST): somewhat larger files in a
// fraction of the time; EncodePNG compresses once, into a buffer of the largest possible size.
#pragma once

#include <cstddef>
#include <cstdint>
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
std::vector<std::uint8_t> EncodePNG(const ImageRGBA& image);
bool WritePNGFile(const std::string& path, const ImageRGBA& image);

}  // namespace engine
