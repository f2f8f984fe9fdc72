// Why a value was refused, through the real program: a few words in bright white on the
// row below the field (or the status box's last row), gone with the next key, while the
// field and what was typed stay. Keys that do not fit the stage stay silent.
#include <gtest/gtest.h>

#include "entry_logs.h"

namespace pacery {
namespace {

using testing::After;
using testing::RaceLog;
using testing::RunBytes;
using testing::Session;
using testing::TestRun;

// The edit screen on run `run` of RaceLog() (whose newest run, 4, is shown), then Enter.
std::string Pick(int run) {
  std::string keys = "E";
  for (int i = run; i < 4; ++i) keys += "{Up}";
  return keys + "{Enter}";
}

// Columns 52 to 79 of a row: the box's inside and its right frame.
std::string BoxRow(const Session& s, int row) { return s.Text(row, 52, 28); }
std::string Reason(std::string_view text) {
  std::string row = " " + std::string(text);
  row.resize(27, ' ');
  return row + "\xBA";
}

struct RefusalCase {
  std::vector<TestRun> runs;
  std::string keys;
  int row;
  const char* reason;
};

void ExpectRefusals(const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto s = After(c.runs, c.keys);
    EXPECT_EQ(BoxRow(*s, c.row), Reason(c.reason));
    EXPECT_EQ(s->ColourAt(c.row, 53), 15);
    // The next key takes it away, whatever the key does.
    const auto next = After(c.runs, c.keys + "{Left}");
    EXPECT_EQ(BoxRow(*next, c.row), Reason(""));
  }
}

TEST(RefusalTest, TheDateFieldsSayWhyADateWillNotDo) {
  const std::vector<TestRun> log = RaceLog();  // Jan 10, Feb 5, Mar 1, Apr 9, May 1 of 1994
  ExpectRefusals({
      {log, " FEB30", 37, "FEB HAS NO DAY 30"},
      {log, " APR31", 37, "APR HAS NO DAY 31"},
      {log, " MAR00{Enter}", 37, "MAR HAS NO DAY 0"},
      {log, " MAR0{Enter}", 37, "MAR HAS NO DAY 0"},
      {log, " FEB29{Enter}1995{Enter}", 38, "1995 HAS NO FEB 29"},
      {log, " MAR1{Enter}1991{Enter}", 38, "NOT BEFORE JAN 1, 1992"},
      {log, " MAR1{Enter}2099{Enter}", 38, "NOT AFTER APR 18, 2098"},
      {log, " APR30{Enter}1994{Enter}", 38, "NOT BEFORE MAY 1, 1994"},
      {log, Pick(2) + "IMAR2{Enter}{Enter}", 38, "NOT AFTER MAR 1, 1994"},
      {log, Pick(2) + "CFEB4{Enter}{Enter}", 38, "NOT BEFORE FEB 5, 1994"},
      {log, Pick(2) + "CAPR10{Enter}{Enter}", 38, "NOT AFTER APR 9, 1994"},
  });
}

TEST(RefusalTest, WhatWasTypedStaysAndTheFieldGoesOn) {
  const std::vector<TestRun> log = RaceLog();
  const auto day = After(log, " FEB30");
  EXPECT_EQ(day->Text(36, 70, 6), "FEB 3 ");
  const auto year = After(log, " APR30{Enter}1994{Enter}");
  EXPECT_EQ(year->Text(37, 53, 21), "YEAR (2026)?     1994");
  // Corrected, the same field takes the date: the reason went with the first key.
  Session s;
  s.Start(log, " APR30{Enter}1994{Enter}{Bksp}5{Enter}");
  EXPECT_EQ(s.Text(36, 53, 13), "APR 30, 1995 ");
  EXPECT_EQ(BoxRow(s, 38), Reason(""));
  // Typing noise says nothing: a letter in the time field, a digit after a full day.
  EXPECT_EQ(BoxRow(*After(log, " MAR15"), 37), Reason(""));
  EXPECT_EQ(BoxRow(*After(log, " MAR151"), 37), Reason(""));
  EXPECT_EQ(BoxRow(*After(log, " {Enter}{Enter}{Enter}X"), 39), Reason(""));
}

TEST(RefusalTest, TheDistanceAndTimeFieldsNameTheLimit) {
  const std::vector<TestRun> log = RaceLog();  // the last run is 8.00 miles
  const std::string time = " {Enter}{Enter}3{Enter}";
  ExpectRefusals({
      {log, time + "9000{Enter}", 39, "MINUTES MUST BE BELOW 60"},
      {log, time + "1270{Enter}", 39, "SECONDS MUST BE BELOW 60"},
      {log, time + "1200{Enter}", 39, "4:00 A MILE OR FASTER"},
      {log, time + "{Enter}", 39, "4:00 A MILE OR FASTER"},  // the one-second default of a new run
      // Defaults that only a file from elsewhere holds: no distance, too long a distance or time.
      {{{1994, 1, 10, 0, 1500, ""}}, " {Enter}{Enter}{Enter}", 38, "NO DISTANCE"},
      {{{1994, 1, 10, 12000, 1500, ""}}, " {Enter}{Enter}{Enter}", 38, "LONGER THAN 99.99 MILES"},
      {{{1994, 1, 10, 2000, 32500, ""}}, "E{Enter}C{Enter}{Enter}{Enter}{Enter}", 39, "LONGER THAN 8:59:59"},
  });
}

TEST(RefusalTest, IncompleteFieldsAndImpossibleKeysSayWhy) {
  const std::vector<TestRun> log = RaceLog();  // the last run is 8.00 miles
  const std::string time = " {Enter}{Enter}3{Enter}";
  ExpectRefusals({
      {log, " MA{Enter}", 37, "TYPE THE WHOLE DATE"},
      {log, " MAR{Enter}", 37, "TYPE THE WHOLE DATE"},
      {log, " MAR1{Enter}199{Enter}", 38, "TYPE THE WHOLE YEAR"},
      {log, " MAR1{Enter}2{Enter}", 38, "TYPE THE WHOLE YEAR"},
      {log, " {Enter}{Enter}K", 38, "NO DISTANCE"},
      {log, " {Enter}{Enter}0.00K", 38, "NO DISTANCE"},
      // Ten hours or more: a fifth digit after 90 minutes, a sixth digit after any five.
      {log, time + "90000", 39, "LONGER THAN 8:59:59"},
      {log, time + "123456", 39, "LONGER THAN 8:59:59"},
  });
  // The refused digit is not taken: the time stands as it was and Enter takes it.
  EXPECT_EQ(After(log, time + "123456")->Text(38, 70, 7), "1:23:45");
  EXPECT_EQ(After(log, time + "85959")->Text(38, 70, 7), "8:59:59");
  EXPECT_EQ(After(log, time + "90000")->Text(38, 70, 7), "  90:00");
  // "MAR 00" stands as typed; Enter refuses it.
  EXPECT_EQ(After(log, " MAR00")->Text(36, 70, 6), "MAR 00");
  EXPECT_EQ(BoxRow(*After(log, " MAR00"), 37), Reason(""));
  // The Left arrow's scan code is K to the field, but it names no refusal of its own.
  EXPECT_EQ(BoxRow(*After(log, " {Enter}{Enter}{Left}"), 38), Reason(""));
  const std::vector<TestRun> two_years = {{1993, 6, 1, 300, 1500, ""}, {1994, 3, 1, 500, 2400, ""}};
  ExpectRefusals({
      {two_years, "{F10}199{Enter}", 37, "TYPE THE WHOLE YEAR"},
      {two_years, "{F10}1{Enter}", 37, "TYPE THE WHOLE YEAR"},
  });
}

TEST(RefusalTest, ThePaceChartSaysSoOnItsPromptsLine) {
  const std::vector<TestRun> log = RaceLog();
  const struct {
    const char* keys;
    const char* then_typed;  // after a 3
  } cases[] = {{"P{Enter}", " 3   "}, {"PK", " 3   "}, {"P0.0K", " 0.03"}};
  for (const auto& [keys, then_typed] : cases) {
    SCOPED_TRACE(keys);
    const auto s = After(log, keys);
    EXPECT_EQ(s->Text(3, 5, 15), "HOW MANY MILES?");
    EXPECT_EQ(s->Text(3, 28, 20), "NO DISTANCE         ");
    EXPECT_EQ(s->ColourAt(3, 28), 15);
    // The next key takes the words away and the prompt goes on.
    const auto next = After(log, std::string(keys) + "3");
    EXPECT_EQ(next->Text(3, 28, 20), std::string(20, ' '));
    EXPECT_EQ(next->Text(3, 21, 5), then_typed);
  }
}

TEST(RefusalTest, AnyDateOfAFileFromElsewhereGivesAReasonThatFits) {
  // Date codes no calendar has (day 67, month 0) stand in the reason as they are, cut to the
  // box and never into its frame.
  for (const int code : {32767, 4067, 32001}) {
    SCOPED_TRACE(code);
    Session s;
    s.dir->Write("PACERY.RUN", RunBytes(code, 500, 2400));
    s.Run(" JAN1{Enter}1992{Enter}");
    const std::string row = BoxRow(s, 38);
    EXPECT_EQ(row.substr(0, 12), " NOT BEFORE ");
    EXPECT_EQ(row.back(), '\xBA');
    EXPECT_EQ(row[26], ' ');
  }
}

TEST(RefusalTest, ThePrintOutsYearMustBeOneOfTheLog) {
  const std::vector<TestRun> two_years = {{1993, 6, 1, 300, 1500, ""}, {1994, 3, 1, 500, 2400, ""}};
  ExpectRefusals({
      {two_years, "{F10}1995{Enter}", 37, "ONLY 1993 TO 1994"},
      {two_years, "{F10}1992{Enter}", 37, "ONLY 1993 TO 1994"},
  });
  EXPECT_EQ(After(two_years, "{F10}1995{Enter}")->Text(36, 71, 4), "1995");
}

}  // namespace
}  // namespace pacery
