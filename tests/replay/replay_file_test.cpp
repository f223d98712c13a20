// The replay file's records as written and read back, cut at every byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/replay/replay_file.h"

namespace bistrova::replay {
namespace {

// A recording's worth of every kind of record, with the deltas a window measures.
struct Written {
  std::string bytes;
  std::vector<float> dts;  // what each frame stepped with
};

// Header returns the first bytes and each later call appends to the same string through one
// Writer, so the order of calls here is the order of records in the file. With quantize on, the
// writer may change a frame's delta.
Written WriteEveryKind(bool quantize) {
  Header h;
  h.seed = 42;
  h.locale = "ar_EG.UTF-8";
  h.ads = AdMode::Flaky;
  h.pangle = true;
  h.screenWidth = 540;
  h.screenHeight = 960;
  // The length is given because the text starts with a NUL: without it the string would end up
  // empty. One NUL, one \x01, ten letters and spaces and one \xff make 13.
  h.save = std::string("\0\x01save bytes\xff", 13);
  h.systemReducedMotion = quantize;  // a window's recording on a system asking for less motion
  Writer w;
  Written out;
  out.bytes = w.Header(h);
  // Equal neighbours (two, then three of 0.0166) sit beside single values and a 0.2 second stall,
  // so repeated and lone frames are both written in each round.
  const std::vector<float> measured = {0.0166f, 0.0166f, 0.0171f, 0.0333f, 0.0166f, 0.0166f, 0.0166f, 0.2f, 1.0f / 60};
  for (int round = 0; round < 40; ++round) {
    // The delta kept is the one Frame returns, not the one passed in, because playback has to
    // match what the recorded frame stepped with.
    for (float dt : measured) out.dts.push_back(w.Frame(dt, quantize, out.bytes));
    w.Input({InputEvent::Kind::Touch, 3, TouchPhase::Moved, false, {10.25f, 1919.5f}}, out.bytes);
    w.Input({InputEvent::Kind::MouseButton, 1, TouchPhase::Began, true, {1, 2}}, out.bytes);
    w.Input({InputEvent::Kind::MouseMove, 0, TouchPhase::Moved, false, {-3, 4}}, out.bytes);
    w.Input({InputEvent::Kind::Key, 2, TouchPhase::Began, true, {}}, out.bytes);
    w.Screen(960, 540, out.bytes);
    w.Pause(round % 2 == 0, out.bytes);
    // The ticks are too large for a double to hold exactly, and they differ by 1 per round, so a
    // lost low digit or a swapped record shows up when they are read back.
    w.ClockNow(638'000'000'000'000'000 + round, out.bytes);
    w.ClockOffset(-5 * 3600, out.bytes);
  }
  // The front preferences come after the quit, and the end mark comes last. The end mark is not
  // handed back as a record: the reading test finds FrontPrefs last and sees the end only as
  // complete.
  w.Quit(out.bytes);
  w.FrontPrefs("{\"windowWidth\":540}", out.bytes);
  w.End(out.bytes);
  return out;
}

TEST(ReplayFile, EveryRecordReadsBackAsWrittenAndAFrameStepsWithTheDeltaItRecorded) {
  for (bool quantize : {false, true}) {
    SCOPED_TRACE(quantize ? "measured deltas" : "exact deltas");
    const Written w = WriteEveryKind(quantize);
    const ReadResult r = Parse(w.bytes);
    ASSERT_TRUE(r.replay) << r.error;
    EXPECT_TRUE(r.replay->complete);
    EXPECT_EQ(r.notice, "");
    const Header& h = r.replay->header;
    EXPECT_EQ(h.seed, 42u);
    EXPECT_EQ(h.locale, "ar_EG.UTF-8");
    EXPECT_EQ(h.ads, AdMode::Flaky);
    EXPECT_TRUE(h.pangle);
    EXPECT_EQ(h.screenWidth, 540);
    EXPECT_EQ(*h.save, std::string("\0\x01save bytes\xff", 13));
    // No preferences were put in the header, so the reader must report them as absent.
    EXPECT_FALSE(h.prefs);
    EXPECT_EQ(h.systemReducedMotion, quantize);

    std::vector<float> dts;
    int touches = 0, keys = 0, clocks = 0;
    for (const Record& rec : r.replay->records) {
      if (rec.isFrame()) dts.push_back(rec.dt);
      if (rec.type == RecordType::Touch) {
        ++touches;
        EXPECT_EQ(rec.input.id, 3);
        EXPECT_EQ(rec.input.phase, TouchPhase::Moved);
        EXPECT_EQ(rec.input.position.x, 10.25f);
        EXPECT_EQ(rec.input.position.y, 1919.5f);
      }
      if (rec.type == RecordType::Key) keys += rec.input.id == 2 && rec.input.down;
      if (rec.type == RecordType::ClockNow) {
        // The counter gives the expected round, 0 to 39, so this checks the order of the clock
        // records as well as their values.
        EXPECT_EQ(rec.ticks, 638'000'000'000'000'000 + clocks++);
      }
      if (rec.type == RecordType::ClockOffset) {
        EXPECT_EQ(rec.offsetSeconds, -5 * 3600);
      }
    }
    // Floats are compared exactly: 9 deltas in 40 rounds must give 360 equal values, with a run of
    // repeated frames read back as one record per frame.
    EXPECT_EQ(dts, w.dts);
    EXPECT_EQ(touches, 40);
    EXPECT_EQ(keys, 40);
    EXPECT_EQ(r.replay->records.back().type, RecordType::FrontPrefs);
    // Without quantizing, the delta must come back from the writer unrounded.
    if (!quantize) {
      EXPECT_EQ(w.dts.back(), 1.0f / 60);
    }
  }
}

TEST(ReplayFile, RepeatedFramesTakeABytePerRunAndAMeasuredFrameAboutOne) {
  Writer w;
  std::string idle = w.Header({});
  const size_t header = idle.size();
  // 3600 frames in runs of at most 255 make 15 runs, and with about 60 checks the limit of 500
  // bytes leaves between six and seven bytes for each.
  for (int i = 0; i < 3600; ++i) w.Frame(1.0f / 60, false, idle);
  // A minute standing still: a run per 255 frames, a check a second.
  EXPECT_LT(idle.size() - header, 500u);

  Writer m;
  std::string measured = m.Header({});
  // The deltas cycle through seven values from 0.0166 to 0.019, so no two neighbours are equal and
  // no run can form.
  for (int i = 0; i < 3600; ++i) m.Frame(0.0166f + 0.0004f * static_cast<float>(i % 7), true, measured);
  EXPECT_LT(measured.size() - header, 3600u + 500u);
}

TEST(ReplayFile, AFileCutAtAnyByteIsRefusedInItsHeaderOrPlaysUpToItsLastWholeRecord) {
  const Written w = WriteEveryKind(true);
  const ReadResult whole = Parse(w.bytes);
  ASSERT_TRUE(whole.replay);
  size_t headerEnd = 0;
  // The cut stops one byte short of the full size, so no pass may be read as complete.
  for (size_t cut = 0; cut < w.bytes.size(); ++cut) {
    const ReadResult r = Parse(std::string_view(w.bytes).substr(0, cut));
    if (!r.replay) {
      // Once a cut has been long enough for the header, every longer one must be too. headerEnd
      // holds the first length that parsed and is still 0 before that.
      ASSERT_TRUE(headerEnd == 0) << "refused at " << cut << " after reading a shorter cut: " << r.error;
      continue;
    }
    if (headerEnd == 0) headerEnd = cut;
    ASSERT_FALSE(r.replay->complete) << cut;
    ASSERT_NE(r.notice.find("is cut short after frame"), std::string::npos);
    // What it reads is the start of the whole file's records.
    ASSERT_LE(r.replay->records.size(), whole.replay->records.size());
    for (size_t i = 0; i < r.replay->records.size(); ++i)
      ASSERT_EQ(r.replay->records[i].type, whole.replay->records[i].type) << "cut at " << cut << ", record " << i;
  }
  EXPECT_GT(headerEnd, 13u);
}

TEST(ReplayFile, ABitFlippedAnywhereIsRefusedOrReadAsCutNeverPlayedAsWhole) {
  const Written w = WriteEveryKind(true);
  int refused = 0;
  for (size_t at = 0; at < w.bytes.size(); ++at) {
    std::string bytes = w.bytes;
    // XOR with 0x04 changes exactly one bit and leaves the length alone.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x04);
    const ReadResult r = Parse(bytes);
    // A flip may lead to a refusal or to an incomplete replay. What it may not do is give a
    // complete one, which would mean no check covers that byte.
    ASSERT_FALSE(r.replay && r.replay->complete) << "a flip at byte " << at << " went unseen";
    refused += !r.replay;
  }
  // A flip that makes a record look longer than the rest of the file reads as a cut file.
  EXPECT_GT(refused, static_cast<int>(w.bytes.size() * 9 / 10));
}

}  // namespace
}  // namespace bistrova::replay
