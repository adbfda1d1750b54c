#include "engine/render/png.h"

#include <png.h>

#include <bit>
#include <cstring>

#include "engine/log/log.h"

namespace engine {
namespace {

bool SizeMatches(const ImageRGBA& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u;
}

// A cleared png_image of this libpng's version, as every simplified-API call starts from.
png_image NewImage() {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  return png;
}

// A picture begun by png_image_begin_read_* that is too large (or empty) is let go.
bool SizeAllowed(png_image& png) {
  if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(kMaxPngSide) ||
      png.height > static_cast<png_uint_32>(kMaxPngSide)) {
    png_image_free(&png);
    return false;
  }
  return true;
}

// Finishes a read begun by png_image_begin_read_*: RGBA rows into image.
bool FinishRead(png_image& png, ImageRGBA& image) {
  if (!SizeAllowed(png)) return false;
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    image = {};
    return false;
  }
  return true;
}

png_image WriteHeader(const ImageRGBA& image) {
  png_image png = NewImage();
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // zlib's fast settings: screen pictures are written while the game runs.
  png.flags = PNG_IMAGE_FLAG_FAST;
  return png;
}

}  // namespace

bool DecodePNGFile(const std::string& path, ImageRGBA& image) {
  image = {};
  png_image png = NewImage();
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  return FinishRead(png, image);
}

bool DecodePNG(const std::uint8_t* bytes, std::size_t size, ImageRGBA& image) {
  image = {};
  if (!bytes || size == 0) return false;
  png_image png = NewImage();
  if (!png_image_begin_read_from_memory(&png, bytes, size)) return false;
  return FinishRead(png, image);
}

bool DecodePNGFileArgb(const std::string& path, const std::function<PixelRows(int width, int height)>& rowsFor) {
  png_image png = NewImage();
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  if (!SizeAllowed(png)) return false;
  // A 0xAARRGGBB word lies in memory as B, G, R, A on a little-endian machine.
  png.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  const PixelRows rows = rowsFor(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!rows.first || rows.stride < static_cast<std::ptrdiff_t>(PNG_IMAGE_ROW_STRIDE(png))) {
    png_image_free(&png);
    return false;
  }
  return png_image_finish_read(&png, nullptr, rows.first, static_cast<png_int_32>(rows.stride), nullptr) != 0;
}

std::vector<std::uint8_t> EncodePNG(const ImageRGBA& image) {
  std::vector<std::uint8_t> out;
  if (!SizeMatches(image)) {
    Log::Error("EncodePNG: image data does not match its size");
    return out;
  }
  png_image png = WriteHeader(image);
  // One pass into a buffer of the largest size the picture can take (asking for the size
  // first would compress it twice).
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  out.resize(size);
  if (png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
    out.resize(size);
    out.shrink_to_fit();
    return out;
  }
  Log::Error(std::string("EncodePNG failed: ") + png.message);
  return {};
}

bool WritePNGFile(const std::string& path, const ImageRGBA& image) {
  if (!SizeMatches(image)) {
    Log::Error("PNG " + path + ": image data does not match its size");
    return false;
  }
  png_image png = WriteHeader(image);
  if (png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr)) return true;
  Log::Error("PNG " + path + " not written: " + png.message);
  return false;
}

}  // namespace engine
