/*
 * Turns a run's details into the text of the CSV detail columns, and hexadecimal text back into
 * bytes. CsvDetailFields builds the row's tail by passing each value through one of the small
 * formatters and then CsvField, writing a field even when the value is absent so that the columns
 * stay aligned.
 */
#include "store/csv_details.h"

#include <chrono>
#include <cstdlib>

#include "store/csv_export.h"
#include "store/format.h"
#include "store/shoes.h"

namespace pacery {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::int64_t kSecondsPerDay = 86'400;

std::string Optional(const std::optional<int>& value) {
  return value ? std::to_string(*value) : std::string();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string IsoStartTime(const StartTime& start) {
  using namespace std::chrono;
  const std::int64_t local = start.LocalSeconds();
  // Division must round down before 1970, where plain division rounds towards zero. One second
  // before the epoch, -1, gives day -1 and second 86,399, which is 23:59:59 on the day before.
  const std::int64_t day =
      local >= 0 ? local / kSecondsPerDay : (local - kSecondsPerDay + 1) / kSecondsPerDay;
  const std::int64_t second = local - day * kSecondsPerDay;
  const year_month_day date{sys_days{days{day}}};
  std::string text =
      IsoDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
              static_cast<int>(static_cast<unsigned>(date.day())));
  text += "T" + TwoDigits(static_cast<int>(second / 3600)) + ":" +
          TwoDigits(static_cast<int>(second / 60 % 60)) + ":" + TwoDigits(static_cast<int>(second % 60));
  if (start.offset_minutes == 0) return text + "Z";
  // The sign is written apart from the digits, so -90 minutes comes out as "-01:30".
  const int offset = std::abs(start.offset_minutes);
  return text + (start.offset_minutes < 0 ? "-" : "+") + TwoDigits(offset / 60) + ":" +
         TwoDigits(offset % 60);
}

std::string MetresText(std::int64_t millimetres) {
  std::string text = std::to_string(millimetres / 1000);
  std::int64_t rest = millimetres % 1000;
  if (rest == 0) return text;
  // Adding 1000 keeps leading zeros: a rest of 50 becomes "1050", then "050", and trimmed "05".
  // The rest is not zero here, so the trimming stops at a digit.
  std::string fraction = std::to_string(1000 + rest).substr(1);
  while (fraction.back() == '0') fraction.pop_back();
  return text + "." + fraction;
}

std::string HexOf(std::string_view bytes) {
  std::string hex;
  for (const char c : bytes) {
    hex.push_back(kHexDigits[(static_cast<unsigned char>(c) >> 4) & 0xF]);
    hex.push_back(kHexDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return hex;
}

std::string BytesOfHex(std::string_view hex) {
  // An odd length or one wrong digit empties the whole result; a partly decoded text is not
  // returned.
  if (hex.size() % 2 != 0) return {};
  std::string bytes;
  for (std::size_t k = 0; k < hex.size(); k += 2) {
    const int high = HexValue(hex[k]);
    const int low = HexValue(hex[k + 1]);
    if (high < 0 || low < 0) return {};
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

std::string CsvDetailFields(const RunDetails* details, const ShoeList& shoes) {
  // A run without details uses this empty record and so still yields all 13 fields.
  const RunDetails none;
  const RunDetails& d = details ? *details : none;
  std::string fields;
  const auto add = [&](std::string_view text) { fields += "," + CsvField(text); };
  // The order of these calls must match kCsvDetailHeadings, since nothing else ties a value to its
  // heading.
  add(d.start ? IsoStartTime(*d.start) : "");
  add(d.moving_seconds ? HoursMinutesSeconds(*d.moving_seconds) : "");
  add(Optional(d.average_heart_rate));
  add(Optional(d.max_heart_rate));
  add(d.name);
  add(d.note);
  add(d.sport);
  add(d.source_file);
  add(HexOf(d.source_digest));
  add(d.strava_id ? std::to_string(*d.strava_id) : "");
  add(d.millimetres ? MetresText(*d.millimetres) : "");
  add(d.source_race ? "yes" : "");
  // A shoe that the list does not hold leaves the field empty, as does a run without one.
  const ShoePair* pair = d.shoe ? FindShoe(shoes, *d.shoe) : nullptr;
  add(pair ? pair->name : "");
  return fields;
}

}  // namespace pacery
