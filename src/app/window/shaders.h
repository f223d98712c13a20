#pragma once
// GLSL of the renderer. Written once as "#version 330 core"; ForDialect swaps the header
// for GL ES 3.0, whose language the bodies stay within.
#include <string>
#include <string_view>

namespace bistrova::window {

std::string ForDialect(std::string_view source, bool es);

extern const char* const kMeshVertexShader;
extern const std::string kMeshFragmentShader;
extern const char* const kBatchVertexShader;
extern const std::string kBatchFragmentShader;
extern const std::string kMovingVertexShader;  // with kBatchFragmentShader
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;
extern const char* const kLayerVertexShader;
extern const char* const kLayerFragmentShader;

}  // namespace bistrova::window
