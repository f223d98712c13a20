/*
 * Turns a bottom-up RGBA frame into a PNG in three steps: the rows are flipped into a second
 * buffer, encoded into memory through a callback, and handed over as one block to be written.
 */
#include "app/window/screenshot.h"

#include <cstring>
#include <string_view>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "platform/files.h"

namespace bistrova::window {
namespace {

// Adds to the end of the vector behind context, so the encoder may deliver the PNG in one piece or
// several.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
  const size_t row = static_cast<size_t>(width) * 4;
  // The sign tests come first: a negative width has already wrapped to a huge row.
  if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<size_t>(height)) {
    if (error) *error = "no frame to write";
    return false;
  }
  std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
  // With height 3, output row 0 takes input row 2 and row 2 takes row 0.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&flipped[static_cast<size_t>(y) * row], &rgba[static_cast<size_t>(height - 1 - y) * row], row);
  }
  // The default framebuffer's alpha means nothing on screen.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(&Append, &png, width, height, 4, flipped.data(), static_cast<int>(row))) {
    if (error) *error = "PNG encoding failed";
    return false;
  }
  if (!files::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace bistrova::window
