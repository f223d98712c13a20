/*
 * Pins the byte layout and the JSON text of a save. Expected records, texts and hex bytes are
 * written out by hand and compared with what the writer gives, so a change in the writer shows up
 * even when the reader changes along with it. Most cases then send a record through Serialize and
 * Read and compare the result, while the framing cases use Frame and Unframe to test the length
 * prefix apart from the record. FirstRunRecord is the shared sample, and the sizes 543 and 568
 * below belong to it, so adding a member to the record moves them.
 */
#include "core/save_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "core/foods_type.h"
#include "platform/log.h"
#include "support/save_test_support.h"

namespace bistrova {
namespace {

using testing_support::FirstRunRecord;

// The position is the enum value, so the order matters: apple is 0 and tomato is 26. The same list
// is the expected foodName of a packaged record and part of the expected JSON. There is no sauce4
// between sauce3 and sauce5.
const char* const kNames[27] = {"apple",   "avocado",      "bacon",  "banana",  "beef",           "blueberry",
                                "cabbage", "carrot",       "cheese", "chicken", "cucumber",       "egg",
                                "fish",    "green_pepper", "onion",  "potato",  "purple_cabbage", "purple_potato",
                                "sauce1",  "sauce2",       "sauce3", "sauce5",  "sauce6",         "sausage",
                                "shrimp",  "strawberry",   "tomato"};

// Gives two upper-case digits per byte with spaces between, so 0x9F 0x04 becomes "9F 04" and a
// failed comparison can be read.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned here: where char is signed, 0xFF would be negative and c >> 4 would
  // index before the digits.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Checks the mapping both ways, then just outside it: an unknown name gives nullopt, and the
// values 27 and -1 give an empty name.
TEST(FoodsType, NamesFollowTheValues) {
  for (int i = 0; i < kFoodsTypeCount; ++i) {
    EXPECT_EQ(FoodsTypeName(static_cast<FoodsType>(i)), kNames[i]);
    EXPECT_EQ(FoodsTypeFromName(kNames[i]), static_cast<FoodsType>(i));
  }
  EXPECT_EQ(static_cast<int>(FoodsType::tomato), 26);
  EXPECT_EQ(FoodsTypeFromName("sauce4"), std::nullopt);
  EXPECT_EQ(FoodsTypeName(static_cast<FoodsType>(27)), "");
  EXPECT_EQ(FoodsTypeName(static_cast<FoodsType>(-1)), "");
}

TEST(GameData, PackagedRecordHasTheInitialValues) {
  const GameData d = GameData::Packaged();
  EXPECT_EQ(d.levelNum, 1);
  EXPECT_EQ(d.plateNum, 2);
  EXPECT_EQ(d.setLanguageNum, 2);
  EXPECT_EQ(d.eachPart, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(d.foodName, std::vector<std::string>(std::begin(kNames), std::end(kNames)));
  EXPECT_TRUE(d.foodCountNum.empty());
  EXPECT_TRUE(d.lineUpMark.empty());
  EXPECT_EQ(d.lastTime, "");
  EXPECT_EQ(d.time, 0.0f);
  EXPECT_FALSE(d.isLine || d.isSetLanguage || d.newIn);
  EXPECT_EQ(d.orderCount + d.coinNum + d.count + d.music + d.sound + d.buildAllLevelNum, 0);

  // Shared hands out one object, so a change made through one reference is seen through the next
  // call.
  GameData& shared = GameData::Shared();
  shared.coinNum = 5;
  EXPECT_EQ(&GameData::Shared(), &shared);
  EXPECT_EQ(GameData::Shared().coinNum, 5);
  // The reset restores the object in place, which is why the reference taken earlier still
  // compares equal to the packaged record. It also keeps coinNum 5 from reaching later tests in
  // this process.
  GameData::ResetSharedForTesting();
  EXPECT_EQ(shared, d);
}

TEST(SaveFormat, FirstRunRecordIsTheDocumentedFile) {
  std::string names;
  for (const char* n : kNames) names += std::string(names.empty() ? "" : ",") + '"' + n + '"';
  const std::string json = R"({"orderCount":0,"levelNum":1,"coinNum":0,"plateNum":2,"foodCountNum":[0,1],)"
                           R"("newIn":false,"foodName":[)" +
                           names +
                           R"(],"count":0,"eachPart":[0,0,0],)"
                           R"("setLanguageNum":2,"isSetLanguage":false,"isLine":false,"lineUpMark":[3,0,5,1],)"
                           R"("time":0.0,"lastTime":"","music":0,"sound":0,"buildAllLevelNum":0})";
  // Checks the expected text itself first, since the length bytes in the header below are worked
  // out from 543.
  ASSERT_EQ(json.size(), 543u);
  EXPECT_EQ(save_format::ToJson(FirstRunRecord()), json);

  // The last two bytes are the length: 543 is 4 * 128 + 31, so the low seven bits with the
  // continuation bit give 9F and the rest gives 04. The count of 24 is needed because the literal
  // starts with a zero byte and would otherwise end there.
  const std::string header(
      "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"
      "\x06\x01\x00\x00\x00\x9F\x04",
      24);
  const std::string file = save_format::Serialize(FirstRunRecord());
  // 24 bytes up to the end of the length, 543 of JSON and one end byte.
  EXPECT_EQ(file.size(), 568u);
  EXPECT_EQ(Hex(file.substr(0, 24)), Hex(header));
  EXPECT_EQ(file, header + json + '\x0B');

  GameData back;
  ASSERT_TRUE(save_format::Read(file, back).ok);
  EXPECT_EQ(back, FirstRunRecord());
}

// The cases sit on both sides of the points where another byte is needed, up to the largest int32,
// which takes five bytes.
TEST(SaveFormat, LengthPrefixGrowsBySevenBits) {
  const struct {
    uint32_t length;
    const char* bytes;
  } cases[] = {
      {0, "00"},
      {127, "7F"},
      {128, "80 01"},
      {16383, "FF 7F"},
      {16384, "80 80 01"},
      {2097151, "FF FF 7F"},
      {2097152, "80 80 80 01"},
      {268435455, "FF FF FF 7F"},
      {268435456, "80 80 80 80 01"},
      {2147483647, "FF FF FF FF 07"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(save_format::EncodeLength(c.length)), c.bytes) << c.length;

  // Whole streams round the one- and two-byte boundaries.
  for (std::size_t n : {127u, 128u, 16383u, 16384u}) {
    const std::string text(n, 'x');
    const std::string file = save_format::Frame(text);
    const std::size_t prefix = n < 128 ? 1 : n < 16384 ? 2 : 3;
    // 22 fixed bytes, the prefix, the text and the end byte: for n = 128 that is 22 + 2 + 128 + 1
    // = 153.
    EXPECT_EQ(file.size(), 22 + prefix + n + 1) << n;
    std::string error;
    const auto unframed = save_format::Unframe(file, &error);
    ASSERT_TRUE(unframed) << n << ": " << error;
    EXPECT_EQ(unframed->text, text);
    EXPECT_EQ(unframed->trailingBytes, 0u);
  }
}

TEST(SaveFormat, ReaderTakesAFiveByteLengthPrefix) {
  // 5 written the long way: every continuation byte carries zero bits.
  const std::string file =
      save_format::Frame("").substr(0, 22) + std::string("\x85\x80\x80\x80\x00", 5) + "hello" + '\x0B';
  std::string error;
  const auto unframed = save_format::Unframe(file, &error);
  ASSERT_TRUE(unframed) << error;
  EXPECT_EQ(unframed->text, "hello");
}

TEST(SaveFormat, LengthCountsUtf8Bytes) {
  GameData d = FirstRunRecord();
  d.lastTime = "时间";     // 2 characters, 6 bytes
  d.foodName[0] = "苹果";  // replaces "apple": 6 bytes for 5
  const std::string json = save_format::ToJson(d);
  EXPECT_EQ(json.size(), 543u + 6 + 1);
  EXPECT_NE(json.find("\"lastTime\":\"时间\""), std::string::npos) << json;
  const std::string file = save_format::Serialize(d);
  // 550 bytes are 4 * 128 + 38, and 38 with the continuation bit is A6. A count of characters
  // would give a smaller number.
  EXPECT_EQ(Hex(file.substr(22, 2)), "A6 04");
  EXPECT_EQ(file.size(), 568u + 7);

  GameData back;
  ASSERT_TRUE(save_format::Read(file, back).ok);
  EXPECT_EQ(back, d);
}

TEST(SaveFormat, TextsUseTheStandardEscapes) {
  GameData d;
  d.lastTime = std::string("q\"b\\s/n\nt\tc\x01", 12);
  const std::string json = save_format::ToJson(d);
  EXPECT_NE(json.find(R"("lastTime":"q\"b\\s/n\nt\tc\u0001")"), std::string::npos) << json;
  GameData back;
  ASSERT_TRUE(save_format::Read(save_format::Serialize(d), back).ok);
  EXPECT_EQ(back.lastTime, d.lastTime);

  // Bytes that are not UTF-8 cannot go into JSON; the file must still read back.
  d.lastTime = "a\xFFz";
  ASSERT_TRUE(save_format::Read(save_format::Serialize(d), back).ok);
  // The stray byte comes back as U+FFFD, three bytes in UTF-8, and its neighbours are kept.
  EXPECT_EQ(back.lastTime, "a\xEF\xBF\xBDz");
}

TEST(SaveFormat, FloatsAreShortestAndReadBackExactly) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},
      {1.5f, "1.5"},
      {1e-7f, "1.0e-07"},
      {123456.789f, "123456.79"},
      {600.0f, "600.0"},
      {3.4e38f, "3.4e+38"},
      {-2.0f, "-2.0"},
      // The shortest text of this one lands on a rounding tie when read through double.
      {std::bit_cast<float>(0x15ae43fdu), "7.038531e-26"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1.0e-45"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(save_format::FormatFloat(c.value), c.text);
    if (c.value < 0) continue;  // the one float field, the bank, never holds one
    GameData d;
    d.time = c.value;
    GameData back;
    ASSERT_TRUE(save_format::Read(save_format::Serialize(d), back).ok) << c.text;
    // Compares bits, so a neighbouring float or a zero with the wrong sign would fail.
    EXPECT_EQ(std::bit_cast<uint32_t>(back.time), std::bit_cast<uint32_t>(c.value)) << c.text;
  }
}

TEST(SaveFormat, NonFiniteFloatIsWrittenAsZeroAndLogged) {
  LogCapture log;
  GameData d;
  d.time = std::numeric_limits<float>::infinity();
  GameData back;
  // A member missing from the file keeps its value, so starting at 9 proves that the zero was
  // really read.
  back.time = 9.0f;
  ASSERT_TRUE(save_format::Read(save_format::Serialize(d), back).ok);
  EXPECT_EQ(back.time, 0.0f);
  EXPECT_TRUE(log.ContainsError("time"));
}

TEST(SaveFormat, ContentIsReadLeniently) {
  // Values unlike the packaged ones, so a field that was reset instead of kept shows up in the
  // comparison.
  GameData start = FirstRunRecord();
  start.levelNum = 5;
  start.lastTime = "638000000000000000";
  start.lineUpMark = {1, 2, 3, 4};
  const struct {
    const char* name;
    const char* json;
    void (*expect)(GameData&);
  } cases[] = {
      {"missing keys keep their values", R"({"coinNum":77})", [](GameData& d) { d.coinNum = 77; }},
      {"extra keys are ignored", R"({"skinLevel":3,"coinNum":5,"nested":{"a":[1,{"b":null}]},"levelNum":6})",
       [](GameData& d) {
         d.coinNum = 5;
         d.levelNum = 6;
       }},
      {"empty object changes nothing", "{}", [](GameData&) {}},
      {"empty lastTime reads as empty text", R"({"lastTime":""})", [](GameData& d) { d.lastTime.clear(); }},
      {"lists are replaced whole", R"({"lineUpMark":[5],"foodName":[],"eachPart":[1,2,3]})",
       [](GameData& d) {
         d.lineUpMark = {5};
         d.foodName.clear();
         d.eachPart = {1, 2, 3};
       }},
      {"range ends", R"({"coinNum":2147483647,"orderCount":0,"levelNum":1,"music":1,"eachPart":[0,3,0]})",
       [](GameData& d) {
         d.coinNum = 2147483647;
         d.orderCount = 0;
         d.levelNum = 1;
         d.music = 1;
         d.eachPart = {0, 3, 0};
       }},
      {"an integer is a float too", R"({"time":12})", [](GameData& d) { d.time = 12.0f; }},
      {"the last of a repeated key wins", R"({"music":1,"music":0,"sound":1})",
       [](GameData& d) {
         d.music = 0;
         d.sound = 1;
       }},
  };
  for (const auto& c : cases) {
    GameData d = start;
    GameData expected = start;
    // The case applies its expected changes to a second copy of the same start; comparing whole
    // records then also proves that the members not named in the JSON stayed as they were.
    c.expect(expected);
    const auto result = save_format::Read(save_format::Frame(c.json), d);
    EXPECT_TRUE(result.ok) << c.name << ": " << result.error;
    EXPECT_EQ(d, expected) << c.name;
  }
}

TEST(SaveFormat, EmptyLastTimeIsWrittenAsEmptyString) {
  GameData d = FirstRunRecord();
  // The commas on both sides show that the key is present with an empty text, neither left out nor
  // null.
  EXPECT_NE(save_format::ToJson(d).find(R"(,"lastTime":"",)"), std::string::npos);
}

TEST(SaveFormat, StrayBytesAfterTheEndAreCountedNotRead) {
  GameData d;
  const auto result = save_format::Read(save_format::Serialize(FirstRunRecord()) + "junk", d);
  ASSERT_TRUE(result.ok) << result.error;
  // The four bytes of "junk" are reported to the caller without failing the read.
  EXPECT_EQ(result.trailingBytes, 4u);
  EXPECT_EQ(d, FirstRunRecord());
}

}  // namespace
}  // namespace bistrova
