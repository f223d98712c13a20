// The floor the game's window is measured against: a bare SDL2 + OpenGL program that opens
// a window the way the game does (GL 3.3 core, else ES 3.0), then clears it and draws one
// triangle per frame. It uses nothing of the game.
//   bench_gl_floor [--window WxH] [--frames N]
// prints the time from main() to the first finished frame and the median of the frames
// after it, each frame waited for with glFinish as the game's frame benchmark does.
#include <SDL.h>
#include <GL/glcorearb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Runs straight through main: read the options, get a context, load the GL entry points, upload
// one triangle, then draw and time the frames. The order matters, as the entry points are looked
// up only once a context is current and every later GL call goes through that table. The context
// attempt also decides which version header is put before these shader bodies, so they must stay
// valid in both GLSL 3.30 and ES 3.00.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
const char* const kFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.6, 0.2, 1.0); }
)";

// Holds just the calls this program makes. A new call needs a field here and a line in LoadGl, or
// its pointer stays null.
struct Gl {
  PFNGLCLEARCOLORPROC ClearColor;
  PFNGLCLEARPROC Clear;
  PFNGLVIEWPORTPROC Viewport;
  PFNGLCREATESHADERPROC CreateShader;
  PFNGLSHADERSOURCEPROC ShaderSource;
  PFNGLCOMPILESHADERPROC CompileShader;
  PFNGLCREATEPROGRAMPROC CreateProgram;
  PFNGLATTACHSHADERPROC AttachShader;
  PFNGLLINKPROGRAMPROC LinkProgram;
  PFNGLUSEPROGRAMPROC UseProgram;
  PFNGLGENVERTEXARRAYSPROC GenVertexArrays;
  PFNGLBINDVERTEXARRAYPROC BindVertexArray;
  PFNGLGENBUFFERSPROC GenBuffers;
  PFNGLBINDBUFFERPROC BindBuffer;
  PFNGLBUFFERDATAPROC BufferData;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
  PFNGLDRAWARRAYSPROC DrawArrays;
  PFNGLFINISHPROC Finish;
};

// T is deduced from the field, so the looked-up address gets that field's signature; the name
// string must match it, since the compiler cannot check the pair.
template <typename T>
bool Load(T& fn, const char* name) {
  fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
  return fn != nullptr;
}

// Stops at the first missing name and leaves the fields after it null, so the table is usable only
// when this returns true.
bool LoadGl(Gl& gl) {
  return Load(gl.ClearColor, "glClearColor") && Load(gl.Clear, "glClear") && Load(gl.Viewport, "glViewport") &&
         Load(gl.CreateShader, "glCreateShader") && Load(gl.ShaderSource, "glShaderSource") &&
         Load(gl.CompileShader, "glCompileShader") && Load(gl.CreateProgram, "glCreateProgram") &&
         Load(gl.AttachShader, "glAttachShader") && Load(gl.LinkProgram, "glLinkProgram") &&
         Load(gl.UseProgram, "glUseProgram") && Load(gl.GenVertexArrays, "glGenVertexArrays") &&
         Load(gl.BindVertexArray, "glBindVertexArray") && Load(gl.GenBuffers, "glGenBuffers") &&
         Load(gl.BindBuffer, "glBindBuffer") && Load(gl.BufferData, "glBufferData") &&
         Load(gl.EnableVertexAttribArray, "glEnableVertexAttribArray") &&
         Load(gl.VertexAttribPointer, "glVertexAttribPointer") && Load(gl.DrawArrays, "glDrawArrays") &&
         Load(gl.Finish, "glFinish");
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  // Taken before anything else, so that the first-frame time includes SDL start-up, window and
  // context creation and shader building.
  const auto start = Clock::now();
  int width = 540, height = 960, frames = 1;
  // Options are read as name and value pairs. A --window value that does not give two numbers
  // falls through to the usage message.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--window") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) continue;
    if (std::strcmp(argv[i], "--frames") == 0) {
      // atoi gives 0 for text that is not a number, so such a value, like a negative one, becomes
      // one frame.
      frames = std::max(1, std::atoi(argv[i + 1]));
      continue;
    }
    std::fprintf(stderr, "usage: bench_gl_floor [--window WxH] [--frames N]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_gl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool es = false;
  // Core 3.3 is tried first and ES 3.0 second. The attributes must be set before the window is
  // created, because SDL picks the window's pixel format from them; a failed attempt therefore
  // drops its window as well.
  for (int attempt = 0; attempt < 2 && !context; ++attempt) {
    es = attempt == 1;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context && window) SDL_DestroyWindow(window);
  }
  Gl gl{};
  if (!context || !LoadGl(gl)) {
    std::fprintf(stderr, "bench_gl_floor: no GL context: %s\n", SDL_GetError());
    return 1;
  }
  // No waiting for the display's refresh: at 60 Hz it could stretch each frame to about 16.7 ms
  // and hide the real cost.
  SDL_GL_SetSwapInterval(0);

  const char* header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  // GL joins the two strings in order. The header must come first because #version has to precede
  // the rest of the shader; the null length array means both strings end at their zero byte.
  const char* vs[] = {header, kVertex};
  const char* fs[] = {header, kFragment};
  GLuint v = gl.CreateShader(GL_VERTEX_SHADER), f = gl.CreateShader(GL_FRAGMENT_SHADER);
  gl.ShaderSource(v, 2, vs, nullptr);
  gl.ShaderSource(f, 2, fs, nullptr);
  gl.CompileShader(v);
  gl.CompileShader(f);
  GLuint program = gl.CreateProgram();
  gl.AttachShader(program, v);
  gl.AttachShader(program, f);
  gl.LinkProgram(program);
  const float triangle[] = {-0.6f, -0.5f, 0.6f, -0.5f, 0.0f, 0.6f};
  GLuint vao = 0, vbo = 0;
  gl.GenVertexArrays(1, &vao);
  // A core profile cannot draw without a bound vertex array, and this one must be bound before the
  // attribute setup below so that it records it.
  gl.BindVertexArray(vao);
  gl.GenBuffers(1, &vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  int w = width, h = height;
  // On a high-DPI display the drawable can exceed the window's size: 540x960 at scale 2 is
  // 1080x1920 pixels. The viewport needs pixels.
  SDL_GL_GetDrawableSize(window, &w, &h);
  std::vector<double> times;
  double firstMs = 0;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    SDL_Event e;
    // Events are drained and dropped, which keeps the window responsive to the system.
    while (SDL_PollEvent(&e)) {
    }
    gl.Viewport(0, 0, w, h);
    gl.ClearColor(0.2f, 0.3f, 0.4f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.UseProgram(program);
    gl.BindVertexArray(vao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.Finish();
    SDL_GL_SwapWindow(window);
    const auto t1 = Clock::now();
    // The first frame counts from the start of main and stays out of the median, so --frames 5
    // gives four samples and --frames 1 prints no median line.
    if (i == 0)
      firstMs = Ms(t1 - start);
    else
      times.push_back(Ms(t1 - t0));
  }
  std::sort(times.begin(), times.end());
  std::printf("first_frame_ms %.2f\n", firstMs);
  if (!times.empty())
    std::printf("frame_ms %.3f (%dx%d, median of %zu)\n", times[times.size() / 2], w, h, times.size());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
