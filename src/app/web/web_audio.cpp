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
// Where the page has shared memory and AudioWorklet, the audio thread reads the mixed sound
// from a ring in the game's memory, which the game fills once a frame; elsewhere a
// ScriptProcessorNode pulls it on the page's thread.
EM_JS(int, bistrova_audio_open, (int sampleRate, int frames, float* ring, int ringFrames, int* indices), {
  const AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return 0;
  const worklet = self.crossOriginIsolated && typeof AudioWorkletNode !== 'undefined';
  const processor = [
    "class BistrovaRing extends AudioWorkletProcessor {",
    "constructor(options) {",
    "super();",
    "const o = options.processorOptions;",
    "this.ring = new Float32Array(o.memory, o.ring, o.frames * 2);",
    "this.indices = new Int32Array(o.memory, o.indices, 2);",
    "this.mask = o.frames - 1;",
    "}",
    "process(inputs, outputs) {",
    "const left = outputs[0][0], right = outputs[0][1] || left;",
    "const w = Atomics.load(this.indices, 0), r = Atomics.load(this.indices, 1);",
    "const n = Math.min(left.length, (w - r) | 0);",
    "for (let k = 0; k < n; ++k) {",
    "const j = ((r + k) & this.mask) * 2;",
    "left[k] = this.ring[j];",
    "right[k] = this.ring[j + 1];",
    "}",
    "left.fill(0, Math.max(n, 0));",
    "right.fill(0, Math.max(n, 0));",
    "if (n > 0) Atomics.store(this.indices, 1, (r + n) | 0);",
    "return true;",
    "}",
    "}",
    "registerProcessor('bistrova-ring', BistrovaRing);"
  ].join("\n");
  const pull = function(ctx, node) {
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
  };
  const start = function() {
    let ctx = Module.bistrovaAudio;
    if (!ctx) {
      try {
        ctx = new AC({sampleRate : sampleRate});
      } catch (e) {
        ctx = new AC();
      }
      Module.bistrovaAudio = ctx;
      Module.bistrovaAudioRate = ctx.sampleRate | 0;
      const fallback = function(why) {
        if (why) console.warn('audio: no AudioWorklet (' + why + '); mixing on the page thread');
        Module.bistrovaAudioWorklet = false;
        const node = ctx.createScriptProcessor(frames, 0, 2);
        pull(ctx, node);
        node.connect(ctx.destination);
      };
      if (worklet) {
        const url = URL.createObjectURL(new Blob([processor], {type : 'text/javascript'}));
        ctx.audioWorklet.addModule(url).then(function() {
          const node = new AudioWorkletNode(ctx, 'bistrova-ring', {
            numberOfInputs : 0, outputChannelCount : [2],
            processorOptions : {memory : HEAPF32.buffer, ring : ring, frames : ringFrames, indices : indices}
          });
          node.connect(ctx.destination);
          Module.bistrovaAudioWorklet = true;
        }).catch(fallback);
      } else {
        fallback("");
      }
    }
    if (ctx.state !== 'running' && !Module.bistrovaAudioHeld) ctx.resume();
  };
  for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, start, true);
  return worklet ? 2 : 1;
});
// clang-format on

// JavaScript inside: not for clang-format.
// clang-format off
EM_JS(int, bistrova_audio_running, (),
      { return Module.bistrovaAudio && Module.bistrovaAudio.state === 'running' ? 1 : 0; });
EM_JS(int, bistrova_audio_ring_rate, (),
      { return Module.bistrovaAudioWorklet && Module.bistrovaAudio.state === 'running' ? Module.bistrovaAudioRate : 0; });
// Held: the context is suspended (its thread stops pulling) until the game goes on.
EM_JS(void, bistrova_audio_hold, (int held), {
  Module.bistrovaAudioHeld = !!held;
  const ctx = Module.bistrovaAudio;
  if (!ctx) return;
  if (held && ctx.state === 'running') ctx.suspend();
  else if (!held && ctx.state === 'suspended') ctx.resume();
});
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
  const int kind = bistrova_audio_open(Mixer::kSampleRate, 2048, self->ring_.get(), kRingFrames,
                                       reinterpret_cast<int*>(self->indices_));
  if (!kind)
    Log::Info("audio: this browser has no Web Audio; running silent");
  else
    Log::Info(kind == 2 ? "audio: Web Audio on an AudioWorklet, waiting for the first tap"
                        : "audio: Web Audio, waiting for the first tap");
  return self;
}

WebAudioOutput::WebAudioOutput()
    : ring_(std::make_unique<float[]>(static_cast<size_t>(kRingFrames) * Mixer::kChannels)) {}

WebAudioOutput::~WebAudioOutput() {
  bistrova_audio_close();
  if (g_output == this) g_output = nullptr;
}

void WebAudioOutput::Suspend(bool held) { bistrova_audio_hold(held ? 1 : 0); }

void WebAudioOutput::Idle(float dt) {
  if (const int rate = bistrova_audio_ring_rate()) {
    FillRing(rate);
    idleFrames_ = 0;
    return;
  }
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

void WebAudioOutput::FillRing(int sampleRate) {
  const int32_t written = indices_[0].load(std::memory_order_relaxed);
  const int32_t read = indices_[1].load(std::memory_order_acquire);
  // About 110 ms ahead at 44.1 kHz: a frame or two of jank is not heard.
  const int32_t ahead = written - read;
  const int want = std::min(kRingFrames, 4800) - ahead;
  if (want < 256) return;
  const float* mixed = Pull(want, sampleRate);
  for (int k = 0; k < want; ++k) {
    const int j = ((written + k) & (kRingFrames - 1)) * Mixer::kChannels;
    ring_[j] = mixed[k * Mixer::kChannels];
    ring_[j + 1] = mixed[k * Mixer::kChannels + 1];
  }
  indices_[0].store(written + want, std::memory_order_release);
}

float* WebAudioOutput::Pull(int frames, int sampleRate) {
  if (frames > capacity_) {
    buffer_ = std::make_unique<float[]>(static_cast<size_t>(frames) * Mixer::kChannels);
    capacity_ = frames;
  }
  // The streamed music's next parts are made here, on the page's thread, before the mix.
  FillStreams();
  Mix(buffer_.get(), frames, Mixer::kChannels, sampleRate);
  return buffer_.get();
}

}  // namespace bistrova::web

extern "C" EMSCRIPTEN_KEEPALIVE float* bistrova_audio_pull(int frames, int sampleRate) {
  return bistrova::web::g_output ? bistrova::web::g_output->Pull(frames, sampleRate) : nullptr;
}
