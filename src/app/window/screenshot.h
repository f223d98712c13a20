#pragma once
// PNG of a frame read back from GL (rows bottom first).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bistrova::window {

// rgba: width * height pixels, the bottom row first (as glReadPixels gives them). The file
// is written opaque, top row first. False with a reason on failure.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace bistrova::window
