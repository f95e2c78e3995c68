/*
 * Checks how JSON data files are found, read, parsed and reported when they are broken. The
 * fixture points GameData at a scratch folder, so its tests write files there, read them by plain
 * name and then look at the returned reason or at the log. A load hands the parsed document to a
 * parser callback, and the entry and rule of the DataError it throws end up in one log line. Tests
 * without the fixture call the field readers and text formatters directly. The folder setting and
 * the log are shared by the whole process, so SetUp sets up both before each fixture test.
 */
#include "core/game_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "engine/log.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

struct Numbers {
  int answer = 0;
};

// Stands in for a real parser and fails in three ways: a missing key and a negative number throw
// DataError, while a text such as "many" makes get<int>() throw the JSON library's own type error,
// which Load must report as well.
Numbers ParseNumbers(const nlohmann::json& doc) {
  if (!doc.contains("answer")) throw DataError("", "\"answer\" is missing");
  int answer = doc.at("answer").get<int>();
  if (answer < 0) throw DataError("answer", "must not be negative");
  return {answer};
}

class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Within one process the name
    // repeats for each test, so what an earlier one left is removed first.
    dir_ = fs::temp_directory_path() / ("ember_game_data_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    GameData::SetDir(dir_.string());
    eng::Log::Clear();
  }
  void TearDown() override {
    // The setting is static and outlives the fixture, so it is moved off dir_ before the folder
    // goes.
    GameData::SetDir("");
    fs::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call reads it. An existing file of that name is replaced.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  fs::path dir_;
};

TEST_F(GameDataTest, ReadsAGoodFile) {
  Write("numbers.json", R"({"answer": 42})");
  std::string why;
  ASSERT_TRUE(GameData::ReadText("numbers.json", &why));
  auto doc = nlohmann::json::parse(*GameData::ReadText("numbers.json", &why));
  EXPECT_EQ(ParseNumbers(doc).answer, 42);
}

TEST_F(GameDataTest, RefusesWhatIsNotARegularFileOfSoundSize) {
  fs::create_directories(dir_ / "folder.json");
  // Opening a pipe that has no writer blocks a plain reader, so ReadText has to look at the kind
  // of file first, or this test would hang.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
  Write("big.json", std::string(2000, ' '));
  struct Case {
    const char* name;
    const char* rule;
  } cases[] = {{"absent.json", "missing"}, {"folder.json", "not a regular file"}, {"pipe.json", "not a regular file"},
               {"big.json", "larger than 1000 bytes"}};
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(GameData::ReadText(c.name, &why, 1000)) << c.name;
    // The reason names the file as "data/<name>", not by its path in the scratch folder.
    EXPECT_NE(why.find(std::string("data/") + c.name + ": " + c.rule), std::string::npos) << why;
  }
}

TEST_F(GameDataTest, ABrokenFileIsReportedWithItsEntryAndRule) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"{not json", "data/numbers.json: not valid JSON"},
      {R"({"answer": -1})", "data/numbers.json: answer: must not be negative"},
      {R"({"answer": "many"})", "data/numbers.json: wrong kind of value"},
      {R"({})", "data/numbers.json: \"answer\" is missing"},
  };
  for (const Case& c : cases) {
    Write("numbers.json", c.text);
    // Drops the lines of the previous case, which could otherwise satisfy the checks below.
    eng::Log::Clear();
    // No built-in copy of this test file: the load fails after the report.
    EXPECT_THROW(GameData::Load<Numbers>("numbers.json", ParseNumbers), std::logic_error);
    EXPECT_TRUE(eng::Log::Contains(c.line)) << c.text;
    EXPECT_TRUE(eng::Log::Contains("using the built-in copy"));
  }
}

TEST(DataReaders, RefuseWhatIsMissingOrOfTheWrongKind) {
  using Read = std::function<void(const nlohmann::json&)>;
  // The readers' results are thrown away, as only the exception counts here. Wrapping them in
  // std::function gives them one type, so the table can point at any of them.
  const Read text = [](const nlohmann::json& o) { data::Text(o, "e", "k"); };
  const Read whole = [](const nlohmann::json& o) { data::Int(o, "e", "k"); };
  const Read list = [](const nlohmann::json& o) { data::List(o, "e", "k"); };
  const Read name = [](const nlohmann::json& o) { data::NonEmptyText(o, "e", "k"); };
  // The default covers an absent key only: a value of the wrong kind, such as 1, is still refused.
  const Read flag = [](const nlohmann::json& o) { data::Bool(o, "e", "k", false); };
  struct Case {
    const char* json;
    const Read* read;
    const char* rule;
  } cases[] = {
      {"[]", &text, "must be an object"},
      {"{}", &text, "\"k\" is missing"},
      {R"({"k": 3})", &text, "\"k\" must be a text"},
      {R"({"k": "3"})", &whole, "\"k\" must be a whole number"},
      {R"({"k": 1.5})", &whole, "\"k\" must be a whole number"},
      {R"({"k": 1000001})", &whole, "\"k\" is out of range"},
      {R"({"k": -1000001})", &whole, "\"k\" is out of range"},
      // Past int64_t: must not wrap round into range.
      {R"({"k": 18446744073709551615})", &whole, "\"k\" is out of range"},
      {R"({"k": {}})", &list, "\"k\" must be a list"},
      {R"({"k": ""})", &name, "\"k\" must not be empty"},
      {R"({"k": 3})", &name, "\"k\" must be a text"},
      {"[]", &flag, "must be an object"},
      {R"({"k": 1})", &flag, "\"k\" must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      (*c.read)(nlohmann::json::parse(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.entry(), "e");
      EXPECT_EQ(e.rule(), c.rule);
    }
  }
  // The lower bound itself is accepted, while -1000001 in the table above is refused.
  EXPECT_EQ(data::Int(nlohmann::json::parse(R"({"k": -1000000})"), "e", "k"), -1000000);
  EXPECT_EQ(data::Text(nlohmann::json::parse(R"({"k": ""})"), "e", "k"), "");
  EXPECT_TRUE(data::Bool(nlohmann::json::object(), "e", "k", true));  // absent
  EXPECT_FALSE(data::Bool(nlohmann::json::parse(R"({"k": false})"), "e", "k", true));
}

// The limit is 40 bytes, not characters: 40 letters stay whole and 41 lose one to "...". With 39
// letters and a two-byte character the cut would fall inside that character, so only the 39
// letters remain.
TEST(DataReaders, QuotedClipsARunawayTextAtACharacter) {
  EXPECT_EQ(data::Quoted("Ice Mite"), "\"Ice Mite\"");
  EXPECT_EQ(data::Quoted(std::string(40, 'a')), "\"" + std::string(40, 'a') + "\"");
  EXPECT_EQ(data::Quoted(std::string(41, 'a')), "\"" + std::string(40, 'a') + "...\"");
  // A two-byte character across the cut is left out whole.
  EXPECT_EQ(data::Quoted(std::string(39, 'a') + "\u00e4" + "bc"), "\"" + std::string(39, 'a') + "...\"");
}

TEST(GameDataBuiltIn, UnknownNamesHaveNoCopy) { EXPECT_FALSE(GameData::BuiltIn("no/such/file.json")); }

// A data file's text reaches the terminal neither raw nor whole.
TEST(DataReaders, PrintableEscapesWhatIsNoTextAndCutsARunawayLine) {
  // Well-formed UTF-8 passes unchanged, while the escape character and each byte of a malformed
  // sequence become \xNN. A long text keeps its first 400 bytes and is followed by its full size.
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"Ice Mite \u00e4\u20ac\U0001F600", "Ice Mite \u00e4\u20ac\U0001F600"},
      {"bad \xff\xfe byte", "bad \\xff\\xfe byte"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {std::string(500, 'k'), std::string(400, 'k') + "... (500 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(data::Printable(c.text), c.shown);
  EXPECT_EQ(data::Quoted("skill \xff"), "\"skill \\xff\"");
}

TEST_F(GameDataTest, AReportOfABrokenFileIsOneShortPrintableLine) {
  const std::string key(3 << 20, 'k');  // an unknown key of megabytes
  // The return type is spelled out because the lambda only throws, which would otherwise make it
  // void and unfit as a parser of Numbers.
  const auto rejectKey = [&](const nlohmann::json&) -> Numbers {
    throw DataError("steps[0]", "unknown key \"" + key + "\"");
  };
  Write("numbers.json", "{}");
  eng::Log::Clear();
  EXPECT_THROW(GameData::Load<Numbers>("numbers.json", rejectKey), std::logic_error);
  ASSERT_FALSE(eng::Log::Lines().empty());
  const std::string& line = eng::Log::Lines().back().text;
  EXPECT_LT(line.size(), 700u) << line.substr(0, 700);
  EXPECT_NE(line.find("data/numbers.json: steps[0]: unknown key \"kkkk"), std::string::npos);
  // The size is that of the whole rule text: 3 << 20 is 3145728 for the key, plus 13 bytes for the
  // words and opening quote before it and 1 for the closing quote.
  EXPECT_NE(line.find("... (3145742 bytes)"), std::string::npos) << line;
}

TEST_F(GameDataTest, ALinkLoopIsCalledWhatItIs) {
  // The link points at itself, so resolving it can never end.
  fs::create_symlink(dir_ / "loop.json", dir_ / "loop.json");
  fs::create_symlink(dir_ / "numbers-real.json", dir_ / "linked.json");
  Write("numbers-real.json", R"({"answer": 1})");
  std::string why;
  EXPECT_FALSE(GameData::ReadText("loop.json", &why));
  EXPECT_NE(why.find("data/loop.json: a link loop ("), std::string::npos) << why;
  EXPECT_TRUE(GameData::ReadText("linked.json", &why)) << "a data file may be a link the designer made";
}

// The simulator's changed data: the overlay's file stands in, the others
// still come from data/, and whatever sits in the overlay under a file's name
// is read or reported, never passed over.
TEST_F(GameDataTest, AnOverlayFolderStandsInForTheFilesItHolds) {
  const fs::path overlay = dir_ / "overlay";
  fs::create_directories(overlay);
  Write("numbers.json", R"({"answer": 1})");
  Write("other.json", R"({"answer": 2})");
  std::ofstream(overlay / "numbers.json") << R"({"answer": 7})";
  // The link leads to a sound file, and data/ gets a sound linked.json too. A refusal therefore
  // shows that ReadText neither follows the link nor falls back to the other folder.
  fs::create_symlink(dir_ / "other.json", overlay / "linked.json");
  Write("linked.json", R"({"answer": 3})");
  ::setenv("EMBERLODE_DATA_OVERLAY", overlay.c_str(), 1);
  std::string why;
  // Only EXPECT is used until the variable is unset: an ASSERT would leave the test early and keep
  // the overlay active for later tests.
  EXPECT_EQ(GameData::ReadText("numbers.json", &why).value_or(""), R"({"answer": 7})");
  EXPECT_EQ(GameData::ReadText("other.json", &why).value_or(""), R"({"answer": 2})");
  EXPECT_FALSE(GameData::ReadText("linked.json", &why)) << "no link is followed out of the overlay";
  EXPECT_NE(why.find((overlay / "linked.json").string()), std::string::npos) << why;
  ::unsetenv("EMBERLODE_DATA_OVERLAY");
  // The same name gives the data/ text again, so the variable is looked up at each read and not
  // remembered from the first one.
  EXPECT_EQ(GameData::ReadText("numbers.json", &why).value_or(""), R"({"answer": 1})");
}

}  // namespace
}  // namespace ember
