#include "app/window/shaders.h"

#include "app/window/moving_batch.h"

namespace bistrova::window {

// The swap happens just when the source starts with exactly this header line, newline included;
// any other text comes back unchanged. GL ES fragment shaders have no default float precision,
// hence the added precision line.
std::string ForDialect(std::string_view source, bool es) {
  constexpr std::string_view kDesktop = "#version 330 core\n";
  std::string out(source);
  if (es && out.compare(0, kDesktop.size(), kDesktop) == 0) {
    out.replace(0, kDesktop.size(), "#version 300 es\nprecision highp float;\n");
  }
  return out;
}

// The normal goes through its own matrix because uModel may scale unevenly, which would tilt it.
// Its length is left alone here, as Lit normalises it per pixel.
const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aDecal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDecal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vDecal = aDecal;
  gl_Position = uViewProjection * world;
}
)";

namespace {
// The lighting of every lit mesh: sun, a fill from the viewer's side, a highlight.
constexpr const char* kLighting = R"(
uniform vec3 uAmbient;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uFillDir;
uniform vec3 uFillColor;
uniform vec3 uCameraPos;
uniform float uGloss;
uniform float uEmission;
vec4 Lit(vec4 base, vec3 normal, vec3 world) {
  vec3 n = normalize(normal);
  vec3 v = normalize(uCameraPos - world);
  float diffuse = max(dot(n, uLightDir), 0.0);
  float fill = max(dot(n, uFillDir), 0.0);
  vec3 h = normalize(uLightDir + v);
  float shininess = mix(8.0, 96.0, uGloss);
  float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * 0.5 * uGloss : 0.0;
  vec3 lit = base.rgb * (uAmbient + diffuse * uLightColor + fill * uFillColor) + specular * uLightColor;
  return vec4(mix(lit, base.rgb, clamp(uEmission, 0.0, 1.0)), base.a);
}
)";

// The lighting goes before the body, since GLSL needs a function declared before its call. The
// strings made here are filled during static initialisation, so static initialisers in other
// source files must not read them.
std::string Lit(const char* body) { return std::string("#version 330 core\n") + kLighting + body; }
}  // namespace

// The picture is laid over the tint by its own alpha times vDecal: alpha 0.5 with vDecal 1 mixes
// half and half, and vDecal 0 leaves the plain tint. The output alpha comes from the tint alone.
const std::string kMeshFragmentShader = Lit(R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDecal;
uniform vec4 uColor;
uniform int uHasTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uHasTexture != 0) {
    vec4 t = texture(uTexture, vUv);
    base.rgb = mix(base.rgb, t.rgb, t.a * vDecal);
  }
  fragColor = Lit(base, vNormal, vWorld);
}
)");

// Batched meshes: vertices already in world space and tinted, no picture: fewer values to
// interpolate for the same lighting.
const char* const kBatchVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vNormal = aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Moving meshes: vertices in their part's own space; the part's transform (three rows) and
// tint come from uParts. The normal goes through the transform's cofactors, the inverse
// transpose up to a factor the fragment's normalising takes out, its sign kept: no inverse
// per vertex.
const std::string kMovingVertexShader = std::string(R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPart;
uniform mat4 uViewProjection;
uniform vec4 uParts[)") + std::to_string(MovingBatches::kPartsPerDraw * MovingBatches::kVectorsPerPart) +
                                        R"(];
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  int i = int(aPart + 0.5) * 4;
  vec4 r0 = uParts[i], r1 = uParts[i + 1], r2 = uParts[i + 2];
  vec4 p = vec4(aPosition, 1.0);
  vWorld = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  vec3 c0 = vec3(r0.x, r1.x, r2.x), c1 = vec3(r0.y, r1.y, r2.y), c2 = vec3(r0.z, r1.z, r2.z);
  vec3 k0 = cross(c1, c2);
  float turn = dot(c0, k0) < 0.0 ? -1.0 : 1.0;
  vNormal = turn * (aNormal.x * k0 + aNormal.y * cross(c2, c0) + aNormal.z * cross(c0, c1));
  vColor = aColor * uParts[i + 3];
  gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// No uColor here: the tint is already in the vertex colour.
const std::string kBatchFragmentShader = Lit(R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = Lit(vColor, vNormal, vWorld); }
)");

const char* const kUiVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// uAlphaTexture: the glyph atlas holds coverage in its red channel.
const char* const kUiFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uAlphaTexture != 0) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = t * vColor;
}
)";

// The cached layer of still scenery, laid back over the whole screen with its depth, so that
// what moves is hidden behind it as before. One triangle covers the screen.
const char* const kLayerVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Writing gl_FragDepth restores the scenery's depth along with its colour. The depth sampler is
// marked highp because sampler2D defaults to lowp in GL ES, too coarse for depth.
const char* const kLayerFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uColor;
uniform highp sampler2D uDepth;
out vec4 fragColor;
void main() {
  fragColor = texture(uColor, vUv);
  gl_FragDepth = texture(uDepth, vUv).r;
}
)";

}  // namespace bistrova::window
