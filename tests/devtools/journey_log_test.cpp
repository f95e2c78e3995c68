// The journey log's lines and totals, and the record lines it shares with the
// simulator: what is printed reads back the same, and broken lines are refused.
#include "battle/record/player_info.h"
#include "core/vars.h"
#include "devtools/autoplay/journey_log.h"
#include "engine/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app_context.h"
#include "support/harness.h"

namespace ember {
namespace {

// Feeds battle, shrine, arrival and completion events to the journey log and checks the text it
// prints and the totals it keeps. The fixture replaces the printer and the clock, so lines land in
// a vector and each record carries the time the test has set in now. The later tests work on the
// record format itself: FormatRecord turns an event and its time into one line, and ParseRecord
// turns a line back into a record or returns nothing.
struct Journey : ::testing::Test {
  eng::AppContext run;  // each test is a run of its own
  std::vector<std::string> lines;
  double now = 0;

  void SetUp() override {
    // Both callbacks use the fixture's own fields, so a test moves time by assigning now before it
    // reports an event.
    JourneyLog::SetPrinter([this](const std::string& l) { lines.push_back(l); });
    JourneyLog::SetClock([this] { return now; });
  }
};

TEST_F(Journey, PrintsRecordsAndRunningTotals) {
  now = 61.5;
  JourneyLog::BattleFinished({0, 3, 1, 2, 1, true, 42.25});
  now = 130;
  JourneyLog::BattleFinished({0, 5, 2, 3, 2, false, 50});
  JourneyLog::ShrineUsed({0, 4, 30});
  // Times are printed with two decimals, so 200.126 comes out as 200.13.
  now = 200.126;
  // An arrival prints two lines, its own record and a journey line with the totals so far: two
  // battles, one of them lost. The shrine is not part of that line.
  JourneyLog::PlanetReached({1, 3, 12, 8, 40, 45, 5});
  now = 9000;
  JourneyLog::BattleFinished({9, 20, 0, 60, 31, true, 300});
  JourneyLog::JourneyComplete();

  const std::vector<std::string> expected = {
      "record kind=battle planet=0 node=3 ring=1 enemyLevel=2 playerLevel=1 result=victory seconds=42.25 at=61.50",
      "record kind=battle planet=0 node=5 ring=2 enemyLevel=3 playerLevel=2 result=defeat seconds=50.00 at=130.00",
      "record kind=shrine planet=0 node=4 health=30 at=130.00",
      "record kind=arrival planet=1 level=3 attack=12 defense=8 health=40 maxHealth=45 mana=5 at=200.13",
      "journey planet=1 battles=2 defeats=1 level=3 seconds=200.13",
      "record kind=battle planet=9 node=20 ring=0 enemyLevel=60 playerLevel=31 result=victory seconds=300.00 "
      "at=9000.00",
      "record kind=complete at=9000.00",
      "journey complete seconds=9000.00",
  };
  EXPECT_EQ(lines, expected);
  const JourneyTotals t = JourneyLog::Totals();
  EXPECT_EQ(t.battles, 3);
  EXPECT_EQ(t.defeats, 1);
  EXPECT_EQ(t.shrines, 1);
  // Planet and level come from the last arrival. The battle on planet 9 at player level 31 raises
  // the battle count to 3 but leaves these at 1 and 3.
  EXPECT_EQ(t.planet, 1);
  EXPECT_EQ(t.level, 3);
  EXPECT_EQ(t.completions, 1);
}

// A restarted app starts its account again, on the engine's own clock.
TEST(JourneyLogReset, RestartForgetsTotalsPrinterAndClock) {
  eng::test::Harness h;
  std::vector<std::string> lines;
  JourneyLog::SetPrinter([&](const std::string& l) { lines.push_back(l); });
  JourneyLog::SetClock([] { return 5000.0; });
  // An empty event is enough here: it counts as one battle and prints the first of the three lines
  // expected below.
  JourneyLog::BattleFinished({});
  h.Restart();
  EXPECT_EQ(JourneyLog::Totals().battles, 0);

  // The restart dropped the printer, so it is set again. The clock is left alone on purpose, which
  // puts the engine's time into the next records.
  JourneyLog::SetPrinter([&](const std::string& l) { lines.push_back(l); });
  h.RunFor(2.0f);
  JourneyLog::PlanetReached({2, 7, 1, 1, 1, 1, 1});
  ASSERT_EQ(lines.size(), 3u);
  auto record = ParseRecord(lines[1]);
  ASSERT_TRUE(record);
  // The engine's time began again at the restart, so two seconds of frames give about 2.0. The
  // tolerance is a little more than one frame of 1/60 s.
  EXPECT_NEAR(record->at, 2.0, 0.02);
  // Searching backwards from position 0 can match only at the start, so this compares the
  // beginning of the line and leaves the last digit of the seconds open.
  EXPECT_EQ(lines[2].rfind("journey planet=2 battles=0 defeats=0 level=7 seconds=2.0", 0), 0u) << lines[2];
}

TEST(JourneyArrival, TakesThePlayersRecord) {
  eng::test::Harness h;
  intVar level("playerLevel", 6);
  PlayerInfo* player = nullptr;
  h.Build([&] {
    player = eng::GameObject::Create("Player")->AddComponent<PlayerInfo>();
    player->playerLevel = &level;
  });
  player->attackStat = 9;
  player->defenseStat = 4;
  player->currentHealth = 30;
  player->totalHealth = 56;
  player->currentMana = 2;
  player->totalMana = 14;
  // The record takes the level from the shared variable and the mana from totalMana, hence 14 and
  // not the current 2. Health is given both ways, 30 now and 56 at most.
  const ArrivalEvent a = ArrivalOf(*player, 3);
  EXPECT_EQ(FormatRecord({a, 1}),
            "record kind=arrival planet=3 level=6 attack=9 defense=4 health=30 maxHealth=56 mana=14 at=1.00");
}

TEST(JourneyRecordFormat, EveryKindReadsBackAsPrinted) {
  const std::vector<JourneyRecord> records = {
      {BattleEvent{4, 17, 3, 22, 19, false, 95.5}, 12345.67},
      {ShrineEvent{7, 2, 0}, 0},
      {ArrivalEvent{9, 40, 33, 21, 120, 130, 9}, 1e6},
      {CompleteEvent{}, 7.01},
  };
  for (const JourneyRecord& r : records) {
    const std::string line = FormatRecord(r);
    auto back = ParseRecord(line);
    ASSERT_TRUE(back) << line;
    // Comparing the printed text covers the fields without comparing floating-point values for
    // equality. The index check adds that the record came back as the same kind of event.
    EXPECT_EQ(FormatRecord(*back), line);
    EXPECT_EQ(back->event.index(), r.event.index()) << line;
  }
}

TEST(JourneyRecordFormat, UnknownKeysAreIgnoredForNewerGames) {
  // An unknown key is skipped as long as it is a proper key=value pair; a pair without = is
  // refused below.
  auto r = ParseRecord("record kind=shrine planet=3 node=9 health=55 at=10.00 comet=1");
  ASSERT_TRUE(r);
  ASSERT_TRUE(std::holds_alternative<ShrineEvent>(r->event));
  EXPECT_EQ(std::get<ShrineEvent>(r->event).healthAfter, 55);
}

TEST(JourneyRecordFormat, BrokenLinesAreRefused) {
  // Each line breaks one rule and is otherwise close to a valid record, so a failure names the
  // rule that stopped holding. Planets run from 0 to 9, which makes 10 the first number refused.
  // 99999999999 does not fit a 32-bit integer. The same figure as seconds is finite but still
  // refused, while the 1e6 printed above reads back, so the limit lies between them.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not a record", "battle 3 result=victory hands=4 turns=9 seconds=80.00"},
      {"prefix only", "record "},
      {"no prefix space", "recordkind=complete at=1.00"},
      {"unknown kind", "record kind=comet at=1.00"},
      {"missing at", "record kind=complete"},
      {"missing field", "record kind=shrine planet=1 health=3 at=1.00"},
      {"repeated key", "record kind=complete at=1.00 at=2.00"},
      {"pair without =", "record kind=complete at=1.00 junk"},
      {"empty key", "record kind=complete =4 at=1.00"},
      {"double space", "record kind=complete  at=1.00"},
      {"planet 10", "record kind=shrine planet=10 node=2 health=3 at=1.00"},
      {"negative planet", "record kind=shrine planet=-1 node=2 health=3 at=1.00"},
      {"negative level",
       "record kind=arrival planet=1 level=-2 attack=1 defense=1 health=1 maxHealth=1 mana=1 at=1.00"},
      {"not a number", "record kind=shrine planet=1 node=two health=3 at=1.00"},
      {"number with tail", "record kind=shrine planet=1 node=2x health=3 at=1.00"},
      {"empty value", "record kind=shrine planet= node=2 health=3 at=1.00"},
      {"int overflow", "record kind=shrine planet=1 node=99999999999 health=3 at=1.00"},
      {"bad result",
       "record kind=battle planet=1 node=2 ring=1 enemyLevel=3 playerLevel=2 result=draw seconds=1.00 at=1.00"},
      {"negative seconds", "record kind=complete at=-1.00"},
      {"nan seconds", "record kind=complete at=nan"},
      {"infinite seconds", "record kind=complete at=inf"},
      {"exponent seconds", "record kind=complete at=1e400"},
      {"huge seconds", "record kind=complete at=99999999999.00"},
  };
  for (const auto& [name, line] : cases) EXPECT_FALSE(ParseRecord(line)) << name << ": " << line;
}

}  // namespace
}  // namespace ember
