/*
 * Turns what a running game reads from outside into replay bytes, and those bytes back into
 * records. Writer builds each record and passes it to Emit, which folds it into a running CRC;
 * frames that repeat a delta are held back as a run until something else is written. Parse walks
 * the bytes with a Cursor, keeps its own CRC and last delta in step with the writer's, and expands
 * runs into single frames. The two sides have to change together: a field width, or a moment when
 * the remembered delta is cleared, that differs on one side makes later records decode wrongly.
 */
#include "app/runner/replay/replay_file.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/float_bits.h"

namespace bistrova::replay {
namespace {

// Stands in the length field for "there was no file", which differs from an empty file of length
// 0. It cannot clash with a real length, since Parse takes none above kMaxStartFileBytes.
constexpr uint32_t kNoFile = 0xFFFFFFFFu;
constexpr int kMaxSide = 16384;
// An offset from UTC beyond a day is no time zone.
constexpr int32_t kMaxOffsetSeconds = 26 * 3600;

// Entry i is what eight one-bit CRC steps do to byte value i, so Crc32 can advance a whole byte
// per lookup. The table is built once, on first use.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

// Little-endian fields.
void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
void PutU16(std::string& out, uint16_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutF32(std::string& out, float v) { PutU32(out, FloatBits(v)); }
void PutText(std::string& out, std::string_view text) {
  PutU8(out, static_cast<uint8_t>(text.size()));
  out.append(text.substr(0, 255));
}
// A missing file is four bytes of kNoFile and nothing more; a present one is its length and then
// its bytes.
void PutFile(std::string& out, const std::optional<std::string>& bytes) {
  if (!bytes) return PutU32(out, kNoFile);
  PutU32(out, static_cast<uint32_t>(bytes->size()));
  out.append(*bytes);
}

// Reads fields; any read past the end sets short_ and yields zeros.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  size_t at() const { return at_; }
  size_t left() const { return bytes_.size() - at_; }
  bool cut() const { return short_; }
  // Once a read falls short, the cursor sits at the end and short_ stays set, so a caller may read
  // several fields and test cut() once afterwards. The zeros returned until then are not data.
  uint64_t Uint(int size) {
    if (left() < static_cast<size_t>(size)) {
      short_ = true;
      at_ = bytes_.size();
      return 0;
    }
    uint64_t v = 0;
    // The unsigned char cast matters: a byte such as 0xFF in a signed char would widen to all ones
    // and spoil the higher bytes.
    for (int i = 0; i < size; ++i) v |= uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    at_ += static_cast<size_t>(size);
    return v;
  }
  uint8_t U8() { return static_cast<uint8_t>(Uint(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Uint(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Uint(4)); }
  uint64_t U64() { return Uint(8); }
  float F32() { return FloatFromBits(U32()); }
  std::string Bytes(size_t n) {
    if (left() < n) {
      short_ = true;
      at_ = bytes_.size();
      return {};
    }
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  bool short_ = false;
};

// An empty locale passes, as a run may have had none set. The cast to unsigned char is needed
// because std::isalnum is undefined for negative values.
bool SafeLocale(const std::string& s) {
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '@')) return false;
  return s.size() <= 64;
}

bool FinitePoint(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < 1e6f && std::abs(p.y) < 1e6f;
}

}  // namespace

// The inversion on entry undoes the one on exit, so passing an earlier result as crc continues it:
// Crc32(b, Crc32(a)) equals the CRC of a followed by b. Writer and Parse both rely on this to sum
// the file record by record.
uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  const auto& table = CrcTable();
  crc = ~crc;
  for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

float DeltaOfUnits(int units) { return static_cast<float>(units) / 10000.0f; }

// ---------------------------------------------------------------- writing

void Writer::Emit(std::string& out, std::string_view record) {
  // A waiting run goes out first, because those frames came before this record. Three repeated
  // frames and then a key press become a FrameRun of 3 followed by the Key.
  EmitRun(out);
  crc_ = Crc32(record, crc_);
  out.append(record);
}

void Writer::EmitRun(std::string& out) {
  if (run_ == 0) return;
  std::string r;
  // A single repeat takes one byte as FrameSame; two or more take two bytes as FrameRun with a
  // count.
  if (run_ == 1) {
    PutU8(r, static_cast<uint8_t>(RecordType::FrameSame));
  } else {
    PutU8(r, static_cast<uint8_t>(RecordType::FrameRun));
    PutU8(r, static_cast<uint8_t>(run_));
  }
  run_ = 0;
  crc_ = Crc32(r, crc_);
  out.append(r);
}

std::string Writer::Header(const replay::Header& h) {
  std::string out(kMagic);
  PutU16(out, kFormatVersion);
  PutText(out, h.gameVersion);
  PutU64(out, h.seed);
  PutText(out, h.locale);
  PutU8(out, static_cast<uint8_t>(h.ads));
  PutU8(out, h.pangle ? 1 : 0);
  PutU16(out, static_cast<uint16_t>(h.screenWidth));
  PutU16(out, static_cast<uint16_t>(h.screenHeight));
  PutFile(out, h.save);
  PutFile(out, h.prefs);
  // The sum covers everything from the magic to the preference bytes, and is computed before its
  // own four bytes are appended.
  PutU32(out, Crc32(out));
  std::string result;
  // Going through Emit makes the running CRC cover the whole header, its checksum included. Parse
  // starts its own sum from the same bytes, so the first Check would fail if either side left them
  // out.
  Emit(result, out);
  if (h.systemReducedMotion) Emit(result, std::string(1, static_cast<char>(RecordType::LessMotion)));
  return result;
}

// The caller has to step the game with the returned delta, not the one it passed in: a quantized
// delta is changed here, and the file holds only the changed one.
float Writer::Frame(float dt, bool quantize, std::string& out) {
  // The counter rises before the test, so with an interval of 60 the check is written just ahead
  // of the 61st frame, which then counts as the first of the next group.
  if (++framesSinceCheck_ > kCheckEveryFrames) {
    framesSinceCheck_ = 1;
    // The run has to be written before crc_ is read. Otherwise Emit would put it in front of the
    // check, and the stored sum would not cover it.
    EmitRun(out);
    std::string check;
    PutU8(check, static_cast<uint8_t>(RecordType::Check));
    PutU32(check, crc_);
    Emit(out, check);
  }
  std::string r;
  // Only ordinary deltas are rounded; negative, non-finite or long ones are kept bit for bit
  // below. The bound also keeps units at 6000 or less, well inside the u16 of FrameUnits. A delta
  // of 0.01667 gives 167 units and comes back as 0.0167.
  if (quantize && std::isfinite(dt) && dt >= 0 && dt < 0.6f) {
    const int units = static_cast<int>(std::lround(static_cast<double>(dt) * 10000.0));
    dt = DeltaOfUnits(units);
    if (lastDt_ && *lastDt_ == dt) {
      // The count is one byte, so a run is written at 255 at the latest. While a check comes every
      // 60 frames, it ends the run long before that.
      if (++run_ == 255) EmitRun(out);
      return dt;
    } else if (lastUnits_ && std::abs(units - *lastUnits_) <= 63) {
      // A small change fits in the type byte itself: from 166 to 167 units gives 0x80 + 1 + 64 =
      // 0xC1. Differences of -63 to 63 give 0x81 to 0xFF, so they never meet the ordinary record
      // types below 0x80.
      PutU8(r, static_cast<uint8_t>(kNudgeBase + (units - *lastUnits_ + 64)));
    } else {
      PutU8(r, static_cast<uint8_t>(RecordType::FrameUnits));
      PutU16(r, static_cast<uint16_t>(units));
    }
    lastUnits_ = units;
  } else if (lastDt_ && FloatBits(*lastDt_) == FloatBits(dt)) {
    if (++run_ == 255) EmitRun(out);
    return dt;
  } else {
    PutU8(r, static_cast<uint8_t>(RecordType::FrameExact));
    PutF32(r, dt);
    // An exact delta has no whole number of units, so the next rounded frame cannot be a nudge
    // from it. Parse forgets its units at the same record.
    lastUnits_.reset();
  }
  lastDt_ = dt;
  Emit(out, r);
  return dt;
}

void Writer::Input(const InputEvent& e, std::string& out) {
  std::string r;
  // Touch, MouseMove and MouseButton leave the switch to share the position written after it. Key
  // and Text carry no position and return early.
  switch (e.kind) {
    case InputEvent::Kind::Touch:
      PutU8(r, static_cast<uint8_t>(RecordType::Touch));
      PutU8(r, static_cast<uint8_t>(e.id));
      PutU8(r, static_cast<uint8_t>(e.phase));
      break;
    case InputEvent::Kind::MouseMove:
      PutU8(r, static_cast<uint8_t>(RecordType::MouseMove));
      break;
    case InputEvent::Kind::MouseButton:
      PutU8(r, static_cast<uint8_t>(RecordType::MouseButton));
      PutU8(r, static_cast<uint8_t>(e.id));
      PutU8(r, e.down ? 1 : 0);
      break;
    case InputEvent::Kind::Key:
      PutU8(r, static_cast<uint8_t>(RecordType::Key));
      PutU8(r, static_cast<uint8_t>(e.id));
      PutU8(r, e.down ? 1 : 0);
      Emit(out, r);
      return;
    case InputEvent::Kind::Text:
      PutU8(r, static_cast<uint8_t>(RecordType::Text));
      PutU32(r, static_cast<uint32_t>(e.id));
      Emit(out, r);
      return;
  }
  PutF32(r, e.position.x);
  PutF32(r, e.position.y);
  Emit(out, r);
}

void Writer::Screen(int width, int height, std::string& out) {
  std::string r;
  PutU8(r, static_cast<uint8_t>(RecordType::Screen));
  PutU16(r, static_cast<uint16_t>(width));
  PutU16(r, static_cast<uint16_t>(height));
  Emit(out, r);
}

void Writer::Pause(bool paused, std::string& out) {
  std::string r;
  PutU8(r, static_cast<uint8_t>(RecordType::Pause));
  PutU8(r, paused ? 1 : 0);
  Emit(out, r);
}

void Writer::FrontPrefs(std::string_view bytes, std::string& out) {
  std::string r;
  PutU8(r, static_cast<uint8_t>(RecordType::FrontPrefs));
  PutU32(r, static_cast<uint32_t>(bytes.size()));
  r.append(bytes);
  Emit(out, r);
}

void Writer::ClockNow(int64_t ticks, std::string& out) {
  std::string r;
  PutU8(r, static_cast<uint8_t>(RecordType::ClockNow));
  PutU64(r, static_cast<uint64_t>(ticks));
  Emit(out, r);
}

void Writer::ClockOffset(int32_t seconds, std::string& out) {
  std::string r;
  PutU8(r, static_cast<uint8_t>(RecordType::ClockOffset));
  PutU32(r, static_cast<uint32_t>(seconds));
  Emit(out, r);
}

void Writer::Quit(std::string& out) { Emit(out, std::string(1, static_cast<char>(RecordType::Quit))); }

void Writer::End(std::string& out) {
  // As with Check, the waiting run has to be in the sum before crc_ is read for the End record.
  EmitRun(out);
  std::string r;
  PutU8(r, static_cast<uint8_t>(RecordType::End));
  PutU32(r, crc_);
  Emit(out, r);
}

// ---------------------------------------------------------------- reading

ReadResult Parse(std::string_view bytes) {
  ReadResult result;
  auto refuse = [&](std::string why) {
    result.replay.reset();
    result.error = std::move(why);
    return result;
  };
  if (bytes.size() > kMaxReplayBytes) return refuse("is larger than a replay can be");
  if (!bytes.starts_with(kMagic)) return refuse("is not a replay file");
  Cursor c(bytes);
  c.Bytes(kMagic.size());
  // The format is tested before any other field is read, since the rest of the layout depends on
  // it.
  const uint16_t format = c.U16();
  if (c.cut()) return refuse("is cut short in its header");
  if (format != kFormatVersion)
    return refuse("is in replay format " + std::to_string(format) + "; this game reads format " +
                  std::to_string(kFormatVersion));
  Replay r;
  Header& h = r.header;
  h.gameVersion = c.Bytes(c.U8());
  h.seed = c.U64();
  h.locale = c.Bytes(c.U8());
  const uint8_t ads = c.U8();
  const uint8_t network = c.U8();
  h.screenWidth = c.U16();
  h.screenHeight = c.U16();
  // Reads one optional file: no file leaves the target unset, and a length over the limit fails
  // before any bytes are copied.
  auto file = [&](std::optional<std::string>& into) -> bool {
    const uint32_t n = c.U32();
    if (n == kNoFile) return true;
    if (n > kMaxStartFileBytes) return false;
    into = c.Bytes(n);
    return true;
  };
  const bool filesOk = file(h.save) && file(h.prefs);
  const size_t headerEnd = c.at();
  const uint32_t headerCrc = c.U32();
  // A cut header is reported before the checksum is compared, because the missing fields read as
  // zeros and would look like damage.
  if (c.cut()) return refuse("is cut short in its header");
  if (!filesOk || Crc32(bytes.substr(0, headerEnd)) != headerCrc)
    return refuse("is damaged (its header does not check)");
  if (h.gameVersion != kGameVersion)
    return refuse("was recorded by bistrova " + h.gameVersion + "; this is bistrova " + std::string(kGameVersion));
  // These bytes become an enum, a flag and sizes just below, so their ranges are tested even
  // though the checksum matched.
  if (ads > static_cast<uint8_t>(AdMode::Flaky) || network > 1 || h.screenWidth < 1 || h.screenHeight < 1 ||
      h.screenWidth > kMaxSide || h.screenHeight > kMaxSide || !SafeLocale(h.locale))
    return refuse("is damaged (its header holds values no run has)");
  h.ads = static_cast<AdMode>(ads);
  h.pangle = network == 1;

  uint32_t crc = Crc32(bytes.substr(0, c.at()));
  std::optional<int> lastUnits;
  float lastDt = 0;
  bool haveDt = false;
  auto damaged = [&](size_t at, const std::string& what) {
    return refuse("is damaged (" + what + " at byte " + std::to_string(at) + ")");
  };
  // Each pass decodes one record from start, checks it, adds its bytes to the CRC and then stores
  // it. Damage refuses the whole replay, while a record cut off by the end of the file only ends
  // the loop and keeps what came before.
  while (c.left() > 0) {
    const size_t start = c.at();
    const uint8_t type = c.U8();
    Record rec;
    bool ok = true;
    int repeat = 1;
    if (type >= kNudgeBase) {
      if (!lastUnits) return damaged(start, "a frame nudge without a delta to nudge");
      // Undoes the writer's nudge: after 166 units, 0xC1 gives 166 + 65 - 64 = 167. The result is
      // stored as a plain FrameUnits record, so users of the records need not know about nudges.
      const int units = *lastUnits + (type - kNudgeBase) - 64;
      if (units < 0) return damaged(start, "a negative frame delta");
      rec.type = RecordType::FrameUnits;
      rec.dt = DeltaOfUnits(units);
      lastUnits = units;
    } else {
      rec.type = static_cast<RecordType>(type);
      switch (rec.type) {
        case RecordType::FrameSame:
          if (!haveDt) return damaged(start, "a repeated frame before any frame");
          rec.dt = lastDt;
          break;
        case RecordType::FrameRun:
          if (!haveDt) return damaged(start, "a repeated frame before any frame");
          repeat = c.U8();
          ok = repeat >= 1;
          // A run is turned into that many FrameSame records at the end of the loop, so a count of
          // 3 adds three records and three frames.
          rec.type = RecordType::FrameSame;
          rec.dt = lastDt;
          break;
        case RecordType::FrameExact:
          rec.dt = c.F32();
          ok = std::isfinite(rec.dt) && rec.dt >= 0 && rec.dt <= 1;
          lastUnits.reset();
          break;
        case RecordType::FrameUnits: {
          const int units = c.U16();
          rec.dt = DeltaOfUnits(units);
          lastUnits = units;
          break;
        }
        case RecordType::Touch: {
          rec.input.kind = InputEvent::Kind::Touch;
          rec.input.id = c.U8();
          const uint8_t phase = c.U8();
          // Braces evaluate their items from left to right, so x is read before y. Function call
          // arguments would not promise that order.
          rec.input.position = {c.F32(), c.F32()};
          ok = phase <= static_cast<uint8_t>(TouchPhase::Canceled) &&
               phase != static_cast<uint8_t>(TouchPhase::Stationary) && FinitePoint(rec.input.position);
          rec.input.phase = static_cast<TouchPhase>(phase);
          break;
        }
        case RecordType::MouseMove:
          rec.input.kind = InputEvent::Kind::MouseMove;
          rec.input.phase = TouchPhase::Moved;
          rec.input.position = {c.F32(), c.F32()};
          ok = FinitePoint(rec.input.position);
          break;
        case RecordType::MouseButton: {
          rec.input.kind = InputEvent::Kind::MouseButton;
          rec.input.id = c.U8();
          const uint8_t down = c.U8();
          rec.input.down = down == 1;
          rec.input.position = {c.F32(), c.F32()};
          ok = rec.input.id < Input::kMouseButtons && down <= 1 && FinitePoint(rec.input.position);
          break;
        }
        case RecordType::Key: {
          rec.input.kind = InputEvent::Kind::Key;
          rec.input.id = c.U8();
          const uint8_t down = c.U8();
          rec.input.down = down == 1;
          ok = rec.input.id < Input::kKeys && down <= 1;
          break;
        }
        case RecordType::Text: {
          rec.input.kind = InputEvent::Kind::Text;
          const uint32_t cp = c.U32();
          ok = cp >= 0x20 && cp <= static_cast<uint32_t>(Input::kMaxCodePoint);
          rec.input.id = ok ? static_cast<int>(cp) : 0;
          break;
        }
        case RecordType::Screen:
          rec.width = c.U16();
          rec.height = c.U16();
          ok = rec.width >= 1 && rec.height >= 1 && rec.width <= kMaxSide && rec.height <= kMaxSide;
          break;
        case RecordType::Pause: {
          const uint8_t p = c.U8();
          rec.paused = p == 1;
          ok = p <= 1;
          break;
        }
        case RecordType::FrontPrefs: {
          const uint32_t n = c.U32();
          // Tested before the bytes are read, so an absurd length counts as damage and not as a
          // file cut short.
          if (n > kMaxStartFileBytes) return damaged(start, "an oversized preference file");
          rec.bytes = c.Bytes(n);
          break;
        }
        case RecordType::ClockNow:
          rec.ticks = static_cast<int64_t>(c.U64());
          break;
        case RecordType::ClockOffset:
          rec.offsetSeconds = static_cast<int32_t>(c.U32());
          ok = std::abs(rec.offsetSeconds) <= kMaxOffsetSeconds;
          break;
        case RecordType::Check:
        case RecordType::End: {
          const uint32_t want = c.U32();
          if (c.cut()) break;
          // At this point crc covers every byte before this record but not the record itself,
          // which is how the writer took the sum.
          if (want != crc) return damaged(start, "a check that fails");
          if (rec.type == RecordType::End) {
            // Only an End with a matching sum and nothing after it marks the replay complete.
            if (c.left() != 0) return damaged(c.at(), "bytes after the end");
            r.complete = true;
          }
          break;
        }
        case RecordType::LessMotion:
          // headerEnd is where the header's four-byte checksum starts, so the first record sits at
          // headerEnd + 4. This test also keeps the record from appearing twice.
          if (start != headerEnd + 4) return damaged(start, "a motion default after the start");
          r.header.systemReducedMotion = true;
          break;
        case RecordType::Quit:
          break;
        default:
          return damaged(start, "a record of unknown type " + std::to_string(type));
      }
    }
    // This has to come before the range test: a cut record was filled with zeros, and a FrameRun
    // without its count would be refused as out of range instead of ending the replay quietly.
    if (c.cut()) break;  // the last record is not whole: the file was cut there
    if (!ok) return damaged(start, "a record out of range");
    // Check and End records join the sum too, after being compared, just as Emit adds them on the
    // writing side.
    crc = Crc32(bytes.substr(start, c.at() - start), crc);
    if (rec.isFrame()) {
      lastDt = rec.dt;
      haveDt = true;
      r.frames += repeat;
    }
    // These have done their work during parsing and are not handed on. Quit is kept, so the
    // records show whether the quit step ran.
    if (rec.type == RecordType::Check || rec.type == RecordType::End || rec.type == RecordType::LessMotion) continue;
    for (int k = 1; k < repeat; ++k) r.records.push_back(rec);
    r.records.push_back(std::move(rec));
  }
  r.bytes = bytes.size();
  // Reached without an End, even when the last record is whole. The replay is still returned, with
  // the notice beside it.
  if (!r.complete)
    result.notice = "is cut short after frame " + std::to_string(r.frames) +
                    " (the recording was stopped before its end); playing up to its last whole record";
  result.replay = std::move(r);
  return result;
}

}  // namespace bistrova::replay
