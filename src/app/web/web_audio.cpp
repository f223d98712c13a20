#include "app/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/log.h"

namespace bistrova::web {
namespace {

WebAudioOutput* g_output = nullptr;

// JavaScript inside: not for clang-format.
// clang-format off
// The context is made on the player's first gesture, not at start-up: browsers keep it
// silent until then anyway, and making one (with its audio thread) costs the first frame.
EM_JS(int, bistrova_audio_open, (int sampleRate, int frames), {
  const AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return 0;
  const start = function() {
    let ctx = Module.bistrovaAudio;
    if (!ctx) {
      try {
        ctx = new AC({sampleRate : sampleRate});
      } catch (e) {
        ctx = new AC();
      }
      const node = ctx.createScriptProcessor(frames, 0, 2);
      node.onaudioprocess = function(ev) {
        const out = ev.outputBuffer;
        const n = out.length;
        const ptr = Module['_bistrova_audio_pull'](n, ctx.sampleRate | 0);
        const left = out.getChannelData(0), right = out.getChannelData(1);
        if (!ptr) {
          left.fill(0);
          right.fill(0);
          return;
        }
        const data = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 2 * n);
        for (let i = 0; i < n; ++i) {
          left[i] = data[2 * i];
          right[i] = data[2 * i + 1];
        }
      };
      node.connect(ctx.destination);
      Module.bistrovaAudio = ctx;
    }
    if (ctx.state !== 'running') ctx.resume();
  };
  for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, start, true);
  return 1;
});
// clang-format on

// JavaScript inside: not for clang-format.
// clang-format off
EM_JS(int, bistrova_audio_running, (),
      { return Module.bistrovaAudio && Module.bistrovaAudio.state === 'running' ? 1 : 0; });
// clang-format on

// JavaScript inside: not for clang-format.
// clang-format off
EM_JS(void, bistrova_audio_close, (), {
  if (Module.bistrovaAudio) Module.bistrovaAudio.close();
  Module.bistrovaAudio = null;
});
// clang-format on

}  // namespace

std::unique_ptr<WebAudioOutput> WebAudioOutput::Open() {
  std::unique_ptr<WebAudioOutput> self(new WebAudioOutput());
  g_output = self.get();
  if (!bistrova_audio_open(Mixer::kSampleRate, 2048)) {
    Log::Info("audio: this browser has no Web Audio; running silent");
  } else {
    Log::Info("audio: Web Audio, waiting for the first tap");
  }
  return self;
}

WebAudioOutput::~WebAudioOutput() {
  bistrova_audio_close();
  if (g_output == this) g_output = nullptr;
}

void WebAudioOutput::Idle(float dt) {
  if (bistrova_audio_running()) {
    idleFrames_ = 0;
    return;
  }
  idleFrames_ += static_cast<double>(dt) * Mixer::kSampleRate;
  const int frames = static_cast<int>(idleFrames_);
  if (frames <= 0) return;
  idleFrames_ -= frames;
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, 4096);
    Pull(n, Mixer::kSampleRate);
    done += n;
  }
}

float* WebAudioOutput::Pull(int frames, int sampleRate) {
  if (frames > capacity_) {
    buffer_ = std::make_unique<float[]>(static_cast<size_t>(frames) * Mixer::kChannels);
    capacity_ = frames;
  }
  // The page has one thread: the streamed music's next parts are made here, before the mix.
  FillStreams();
  Mix(buffer_.get(), frames, Mixer::kChannels, sampleRate);
  return buffer_.get();
}

}  // namespace bistrova::web

extern "C" EMSCRIPTEN_KEEPALIVE float* bistrova_audio_pull(int frames, int sampleRate) {
  return bistrova::web::g_output ? bistrova::web::g_output->Pull(frames, sampleRate) : nullptr;
}
