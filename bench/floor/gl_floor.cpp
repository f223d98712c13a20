// The floor the game's window is measured against: a bare SDL2 + OpenGL program that opens
// a window the way the game does (GL 3.3 core, else ES 3.0), then clears it and draws one
// triangle per frame; with --quad it draws one window-sized picture over the whole window
// instead (the cost of merely showing a picture that size). It uses nothing of the game.
//   bench_gl_floor [--window WxH] [--frames N] [--quad] [--fps N]
// prints the time from main() to the first finished frame, the median of the frames after
// it (busy time: each frame waited for with glFinish as the game's frame benchmark does) and
// the CPU of every thread a frame. --fps N paces the frames as the game does, sleeping out
// the rest of each 1/N s.
#include <SDL.h>
#include <GL/glcorearb.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Has no version line of its own: main passes the header for the context it got as the string
// before this one, because GLSL wants #version ahead of any other code.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
const char* const kFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.6, 0.2, 1.0); }
)";
// The picture: one texel per pixel over the whole window.
const char* const kQuadVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// uPicture is never set, so it keeps its initial value 0, the texture unit main binds the picture
// to.
const char* const kQuadFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

// GL entry points looked up at run time; they can be called only after LoadGl has succeeded on a
// current context.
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
  PFNGLGENTEXTURESPROC GenTextures;
  PFNGLBINDTEXTUREPROC BindTexture;
  PFNGLTEXIMAGE2DPROC TexImage2D;
  PFNGLTEXPARAMETERIPROC TexParameteri;
};

// T is deduced from the member passed in, so each pointer is cast to its own signature; false
// means the lookup gave null.
template <typename T>
bool Load(T& fn, const char* name) {
  fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
  return fn != nullptr;
}

// Stops at the first name not found, leaving the later members null, so a false result means the
// table must not be used.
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
         Load(gl.Finish, "glFinish") && Load(gl.GenTextures, "glGenTextures") &&
         Load(gl.BindTexture, "glBindTexture") && Load(gl.TexImage2D, "glTexImage2D") &&
         Load(gl.TexParameteri, "glTexParameteri");
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// User plus kernel time of the whole process, so threads the GL driver starts are counted too. For
// example 1 s and 250000 us make 1250 ms.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](timeval t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before SDL starts, so the first-frame time includes window, context, shaders and any
  // texture upload.
  const auto start = Clock::now();
  int width = 540, height = 960, frames = 1, fps = 0;
  bool quad = false;
  // Options come in pairs with their value, hence the step of two. --quad has no value and takes
  // one step back: found at 1, it sets i to 0 and the loop goes on at 2.
  for (int i = 1; i < argc; i += 2) {
    if (std::strcmp(argv[i], "--quad") == 0) {
      quad = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) break;
    if (std::strcmp(argv[i], "--fps") == 0) {
      fps = std::max(0, std::atoi(argv[i + 1]));
      continue;
    }
    // Both numbers must parse; "800" alone yields one and falls through to the usage text.
    if (std::strcmp(argv[i], "--window") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) continue;
    if (std::strcmp(argv[i], "--frames") == 0) {
      frames = std::max(1, std::atoi(argv[i + 1]));
      continue;
    }
    std::fprintf(stderr, "usage: bench_gl_floor [--window WxH] [--frames N] [--quad] [--fps N]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_gl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool es = false;
  // First try asks for core 3.3, the second for ES 3.0. The window is made anew each time because
  // SDL applies these attributes when it creates the window.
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
  // The order matters: LoadGl runs only once a context exists, which SDL made current on creating
  // it.
  if (!context || !LoadGl(gl)) {
    std::fprintf(stderr, "bench_gl_floor: no GL context: %s\n", SDL_GetError());
    return 1;
  }
  // No waiting for the display's refresh: the swap lies inside the timed span, so vsync would be
  // measured as frame cost.
  SDL_GL_SetSwapInterval(0);

  const char* header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  const char* vs[] = {header, quad ? kQuadVertex : kVertex};
  const char* fs[] = {header, quad ? kQuadFragment : kFragment};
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
  gl.BindVertexArray(vao);
  gl.GenBuffers(1, &vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
  gl.BufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  // Only the triangle's shader reads this attribute. The quad works from gl_VertexID, yet still
  // needs the bound vertex array, without which a core context refuses to draw.
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  int w = width, h = height;
  // On a high-DPI display the drawable has more pixels than the window size asked for; viewport
  // and picture must use the pixel size.
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (quad) {
    // A picture with something in every texel, so no part of it is cheaper to show.
    std::vector<unsigned char> texels(static_cast<size_t>(w) * h * 4);
    // Keeps bits 24 to 31 of the product, which scatters neighbouring values: i = 0, 1, 2 give 0,
    // 158, 60.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete and not show the picture.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  std::vector<double> times;
  double firstMs = 0, cpuStart = 0;
  auto next = Clock::now();
  for (int i = 0; i < frames; ++i) {
    const auto t0 = Clock::now();
    SDL_Event e;
    // Events are dropped, but the queue must be drained for the window system to see a responsive
    // window.
    while (SDL_PollEvent(&e)) {
    }
    gl.Viewport(0, 0, w, h);
    gl.ClearColor(0.2f, 0.3f, 0.4f, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.UseProgram(program);
    gl.BindVertexArray(vao);
    // Three vertices serve both modes. In the quad shader ids 0, 1, 2 land at (-1,-1), (3,-1),
    // (-1,3), one triangle larger than the window; clipping leaves the window covered, with vUv
    // running 0 to 1 across it.
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // Blocks until the drawing is done, so t1 measures rendering and not just the submission of
    // commands.
    gl.Finish();
    SDL_GL_SwapWindow(window);
    const auto t1 = Clock::now();
    // The first frame carries the one-time set-up work, so it is reported apart and the CPU count
    // starts after it.
    if (i == 0) {
      firstMs = Ms(t1 - start);
      cpuStart = ProcessCpuMs();
    } else {
      times.push_back(Ms(t1 - t0));
    }
    if (fps > 0) {
      // Advances from the previous deadline, not from now, so small oversleeps do not add up; 60
      // fps gives steps of 16666 us.
      next += std::chrono::microseconds(1000000 / fps);
      // After a late frame the schedule restarts here; otherwise the following frames would run
      // without sleep to catch up.
      if (next < t1) next = t1;
      std::this_thread::sleep_until(next);
    }
  }
  // One less than frames, as cpuStart was read after the first.
  const double cpuMs = frames > 1 ? (ProcessCpuMs() - cpuStart) / (frames - 1) : 0;
  std::sort(times.begin(), times.end());
  std::printf("first_frame_ms %.2f\n", firstMs);
  // Empty with the default single frame, when only the first-frame time is printed. For an even
  // count the upper middle value is taken: of 4 times, the third smallest.
  if (!times.empty())
    std::printf("frame_ms %.3f (%dx%d, median of %zu)\ncpu_ms %.3f\n", times[times.size() / 2], w, h, times.size(),
                cpuMs);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
