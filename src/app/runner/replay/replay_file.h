#pragma once
// The replay file: a versioned header (what the run started from), then one record per
// thing the game read from outside as it ran (frame deltas, input events, screen sizes,
// pauses, clock readings), each a type byte and a payload of fixed size. The format is
// written as the game runs, so a file cut by a kill still reads up to its last whole
// record. README's "Replay files" section is its reference.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner/command_line.h"
#include "platform/input.h"
#include "platform/wall_clock.h"

namespace bistrova::replay {

// The game's version: a replay is only played by the version that recorded it. Raise it
// whenever a change makes the same input play differently.
inline constexpr std::string_view kGameVersion = "1.1";
inline constexpr uint16_t kFormatVersion = 1;
inline constexpr std::string_view kMagic = "BSTRVREP";
// A check record every this many frames, so damage shows in a file that was never closed.
inline constexpr int kCheckEveryFrames = 60;

// CRC-32 (the zlib polynomial), continued from crc.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

struct Header {
  std::string gameVersion{kGameVersion};
  uint64_t seed = 1;
  std::string locale;  // the device locale the run had ("" when none was set)
  AdMode ads = AdMode::Fill;
  bool pangle = false;  // the ad network: false AdMob, true Pangle
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::optional<std::string> save;   // the save file's bytes at the start, if there was one
  std::optional<std::string> prefs;  // the preference file's bytes at the start
  // The system asked for less motion (the motion default until the player chooses). Written
  // as a record right after the header, and only when set, so other files keep their bytes.
  bool systemReducedMotion = false;
};

enum class RecordType : uint8_t {
  FrameSame = 0x01,    // a frame of the previous delta
  FrameExact = 0x02,   // f32 delta
  FrameUnits = 0x03,   // u16 delta in units of 0.1 ms
  FrameRun = 0x04,     // u8 count (1 to 255) of frames of the previous delta
  Touch = 0x10,        // u8 finger, u8 phase, f32 x, f32 y
  MouseMove = 0x11,    // f32 x, f32 y
  MouseButton = 0x12,  // u8 button, u8 down, f32 x, f32 y
  Key = 0x13,          // u8 key, u8 down
  Text = 0x14,         // u32 a typed character's code point
  Screen = 0x20,       // u16 width, u16 height
  Pause = 0x21,        // u8 paused
  FrontPrefs = 0x22,   // u32 length, the preference file's bytes the front end left after the quit step
  LessMotion = 0x23,   // the system asked for less motion: only first, right after the header
  ClockNow = 0x30,     // i64 100-ns ticks since 1970 UTC
  ClockOffset = 0x31,  // i32 seconds from UTC
  Check = 0x40,        // u32 CRC-32 of every byte before this record
  Quit = 0x7E,         // the quit step ran
  End = 0x7F,          // u32 CRC-32 of every byte before this record; nothing follows
};
// Frame delta nudges: 0x80 | n is a frame whose delta is the previous one's (in units of
// 0.1 ms) plus n - 64.
inline constexpr uint8_t kNudgeBase = 0x80;

struct Record {
  RecordType type = RecordType::FrameSame;
  float dt = 0;      // frames: the delta the frame steps with
  InputEvent input;  // Touch, MouseMove, MouseButton, Key, Text
  int width = 0, height = 0;
  bool paused = false;
  std::string bytes;  // FrontPrefs
  int64_t ticks = 0;  // ClockNow
  int32_t offsetSeconds = 0;
  bool isFrame() const {
    return type == RecordType::FrameSame || type == RecordType::FrameExact || type == RecordType::FrameUnits;
  }
};

// The delta a frame of so many 0.1-ms units steps with; the recorder and the player both
// compute it this way.
float DeltaOfUnits(int units);

// Writes the header and the records to bytes; keeps the running CRC and the previous delta.
class Writer {
 public:
  std::string Header(const replay::Header& header);
  // Frames: returns the delta the frame must step with (the recorded one). quantize rounds
  // a measured delta to 0.1 ms so that most frames take one byte.
  float Frame(float dt, bool quantize, std::string& out);
  void Input(const InputEvent& e, std::string& out);
  void Screen(int width, int height, std::string& out);
  void Pause(bool paused, std::string& out);
  void FrontPrefs(std::string_view bytes, std::string& out);
  void ClockNow(int64_t ticks, std::string& out);
  void ClockOffset(int32_t seconds, std::string& out);
  void Quit(std::string& out);
  void End(std::string& out);

 private:
  // Appends a record, keeping the CRC of everything written; frames of the same delta in a
  // row wait as a run until something else is written.
  void Emit(std::string& out, std::string_view record);
  void EmitRun(std::string& out);
  uint32_t crc_ = 0;
  int run_ = 0;
  std::optional<float> lastDt_;
  std::optional<int> lastUnits_;
  int framesSinceCheck_ = 0;
};

struct Replay {
  Header header;
  std::vector<Record> records;  // up to End (not included), or as far as the file is whole
  bool complete = false;        // the End record was there and its CRC matched
  long frames = 0;
  size_t bytes = 0;
};

struct ReadResult {
  std::optional<Replay> replay;  // nullopt: refused (error says why)
  std::string error;             // one line, without the file's name
  std::string notice;            // a cut file: what is played of it
};

// The largest replay file read (a day of play is well under a megabyte).
inline constexpr size_t kMaxReplayBytes = size_t{256} << 20;
inline constexpr size_t kMaxStartFileBytes = size_t{1} << 20;

// Reads a whole replay file's bytes. Refuses another format or game version, a damaged
// header, a record of unknown type or out of range, a failed check; a file that stops
// part-way reads up to its last whole record and says so in notice.
ReadResult Parse(std::string_view bytes);

}  // namespace bistrova::replay
