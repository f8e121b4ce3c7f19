// WIN.INI [intl] from the host's locale. A strftime format of LC_TIME is
// read as fields and literal text; the fields become the picture letters
// of [intl] (d, M, y), the literals quoted where they hold such letters.
#include "kernel/intl_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <strings.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "kernel/profile_file.h"

namespace zt::kernel {
namespace {

enum class Field {
  Literal,
  Day,
  DayNoZero,
  Month,
  MonthNoZero,
  MonthAbbr,
  MonthName,
  Year2,
  Year4,
  WeekdayAbbr,
  WeekdayName,
  Hour24,
  Hour24NoZero,
  Hour12,
  Hour12NoZero,
  Minute,
  Second,
  AmPm,
  Other,  // a field with no [intl] form (seconds stand here too)
};

// For a field the text stays empty. A run of literal characters is one token, never several in a
// row; AddLiteral sees to that.
struct Token {
  Field field = Field::Literal;
  std::string text;  // the literal's characters
};

using Tokens = std::vector<Token>;

// The shorthands strftime knows, spelled out.
std::string Expansion(char conversion, const HostTimeFormats& host) {
  // An empty result means the conversion is no shorthand. The %r text comes from the host, so it
  // may hold shorthands itself.
  switch (conversion) {
    case 'D': return "%m/%d/%y";
    case 'F': return "%Y-%m-%d";
    case 'T': return "%H:%M:%S";
    case 'R': return "%H:%M";
    case 'r': return host.timeFormat12.empty() ? "%I:%M:%S %p" : host.timeFormat12;
    default: return "";
  }
}

// strftime pads %e, %k and %l with a space. The pictures have no such form, so these share the
// fields without a leading zero.
Field FieldOf(char conversion, bool noPadding) {
  switch (conversion) {
    case 'd': return noPadding ? Field::DayNoZero : Field::Day;
    case 'e': return Field::DayNoZero;
    case 'm': return noPadding ? Field::MonthNoZero : Field::Month;
    case 'b':
    case 'h': return Field::MonthAbbr;
    case 'B': return Field::MonthName;
    case 'y': return Field::Year2;
    case 'Y': return Field::Year4;
    case 'a': return Field::WeekdayAbbr;
    case 'A': return Field::WeekdayName;
    case 'H': return noPadding ? Field::Hour24NoZero : Field::Hour24;
    case 'k': return Field::Hour24NoZero;
    case 'I': return noPadding ? Field::Hour12NoZero : Field::Hour12;
    case 'l': return Field::Hour12NoZero;
    case 'M': return Field::Minute;
    case 'S': return Field::Second;
    case 'p':
    case 'P': return Field::AmPm;
    default: return Field::Other;
  }
}

// Joins the character to a literal at the end of the list. TimeKeysFrom looks only at the one
// token after the hour, and PictureLiteral has to see a whole run to quote it once.
void AddLiteral(Tokens& tokens, char c) {
  if (tokens.empty() || tokens.back().field != Field::Literal) tokens.push_back({});
  tokens.back().text += c;
}

// Printable ASCII: WIN.INI holds the Windows character set, and a control
// character (a line break above all) would change what the file says.
bool IsPlainCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x20 && u < 0x7F;
}

// The format as tokens; nullopt for an unknown conversion, a character
// that is not printable ASCII or shorthands nested too deep.
std::optional<Tokens> Tokenize(const std::string& format, const HostTimeFormats& host,
                               int depth = 0) {
  // The format itself is depth 0, the text of %r depth 1, a %T inside that depth 2. The limit ends
  // the recursion when a host's 12-hour format names %r again.
  if (depth > 2) return std::nullopt;
  Tokens tokens;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (!IsPlainCharacter(c)) return std::nullopt;
    if (c != '%') {
      AddLiteral(tokens, c);
      continue;
    }
    bool noPadding = false;
    // Steps over the '%' and then over flags and the E and O modifiers. "%-d" and "%_d" give a day
    // without zero; the others have no effect, so "%Ey" reads as "%y".
    while (++i < format.size() && std::string("-_0^#EO").find(format[i]) != std::string::npos) {
      if (format[i] == '-' || format[i] == '_') noPadding = true;
    }
    // The format ended inside a conversion, as in "%d.%".
    if (i >= format.size()) return std::nullopt;
    const char conversion = format[i];
    if (conversion == '%') {
      AddLiteral(tokens, '%');
    } else if (const std::string expanded = Expansion(conversion, host); !expanded.empty()) {
      auto inner = Tokenize(expanded, host, depth + 1);
      if (!inner) return std::nullopt;
      // Literals go in character by character so that they merge with literal text already
      // standing before the shorthand.
      for (const Token& t : *inner) {
        if (t.field == Field::Literal) {
          for (char k : t.text) AddLiteral(tokens, k);
        } else {
          tokens.push_back(t);
        }
      }
    } else if (conversion == 't' || conversion == 'n') {
      // strftime writes a tab or a line break here; a space keeps the value on one line.
      AddLiteral(tokens, ' ');
    } else {
      const Field field = FieldOf(conversion, noPadding);
      // One conversion without a field, such as %j or %Z, refuses the whole format rather than
      // leaving a gap in it.
      if (field == Field::Other) return std::nullopt;
      tokens.push_back({field, ""});
    }
  }
  return tokens;
}

// Literal text for a picture: quoted when it holds a picture letter or a
// quote, a quote inside doubled.
std::string PictureLiteral(const std::string& text) {
  // " de " becomes "' de '", since a bare d would read as the day; "o'clock" becomes "'o''clock'";
  // "." stays as it is.
  if (text.find_first_of("dMy'") == std::string::npos) return text;
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

const char* PictureOf(Field field) {
  switch (field) {
    case Field::Day: return "dd";
    case Field::DayNoZero: return "d";
    case Field::Month: return "MM";
    case Field::MonthNoZero: return "M";
    case Field::MonthAbbr: return "MMM";
    case Field::MonthName: return "MMMM";
    case Field::Year2: return "yy";
    case Field::Year4: return "yyyy";
    case Field::WeekdayAbbr: return "ddd";
    case Field::WeekdayName: return "dddd";
    default: return nullptr;
  }
}

// Groups the forms of day, month and year so that DateKeysFrom can compare their order. A weekday
// gives 0: it shows in the picture but has no part in the order.
char KindOf(Field field) {
  switch (field) {
    case Field::Day:
    case Field::DayNoZero: return 'd';
    case Field::Month:
    case Field::MonthNoZero:
    case Field::MonthAbbr:
    case Field::MonthName: return 'M';
    case Field::Year2:
    case Field::Year4: return 'y';
    default: return 0;
  }
}

struct DateKeys {
  std::string iDate, sDate, picture;
};

// "%d.%m.%Y" gives the picture "dd.MM.yyyy", the order "dMy" and so iDate "1", and sDate ".".
std::optional<DateKeys> DateKeysFrom(const Tokens& tokens) {
  DateKeys keys;
  std::string order;
  std::string separator;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.field == Field::Literal) {
      keys.picture += PictureLiteral(t.text);
      // Only a literal between the first and second of day, month and year counts. In "%a,
      // %d.%m.%Y" the comma comes while the order is still empty, so the separator is the full
      // stop.
      if (order.size() == 1 && separator.empty()) separator = t.text.substr(0, 1);
      continue;
    }
    const char* picture = PictureOf(t.field);
    if (picture == nullptr) return std::nullopt;  // a time field in the date
    keys.picture += picture;
    const char kind = KindOf(t.field);
    if (kind != 0 && order.find(kind) == std::string::npos) order += kind;
  }
  // The programs read the pictures into 80 bytes.
  if (keys.picture.size() > 79) return std::nullopt;
  // An order with a part missing, or one such as "yd" or "dyM", has no iDate number and refuses
  // the format.
  if (order == "Mdy") keys.iDate = "0";
  else if (order == "dMy") keys.iDate = "1";
  else if (order == "yMd") keys.iDate = "2";
  else return std::nullopt;
  // Fields that adjoin, as in "%d%m%Y", leave no separator, and the US one stands in.
  keys.sDate = separator.empty() ? "/" : separator;
  return keys;
}

struct TimeKeys {
  std::string iTime, iTLZero, sTime;
};

// Only the first hour field and the literal right after it decide; the other fields are passed
// over. "%H:%M:%S" gives iTime "1", iTLZero "1" and sTime ":"; "%l.%M %p" gives "0", "0" and ".".
std::optional<TimeKeys> TimeKeysFrom(const Tokens& tokens) {
  TimeKeys keys;
  bool hourSeen = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Field f = tokens[i].field;
    if (f == Field::Hour24 || f == Field::Hour24NoZero || f == Field::Hour12 ||
        f == Field::Hour12NoZero) {
      if (hourSeen) continue;
      hourSeen = true;
      keys.iTime = f == Field::Hour24 || f == Field::Hour24NoZero ? "1" : "0";
      keys.iTLZero = f == Field::Hour24 || f == Field::Hour12 ? "1" : "0";
      const bool literalNext = i + 1 < tokens.size() && tokens[i + 1].field == Field::Literal;
      keys.sTime = literalNext ? tokens[i + 1].text.substr(0, 1) : ":";
    }
  }
  if (!hourSeen) return std::nullopt;
  return keys;
}

bool IsPlainCLocale(const std::string& name) {
  // The last test is for a prefix, so "C.UTF-8" counts as plain too.
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// A suffix for WIN.INI: printable ASCII only, at most ten characters.
std::string Suffix(const std::string& text, const char* fallback) {
  // A single character outside ASCII drops the whole suffix for the fallback. What remains is one
  // byte per character, so the cut at ten splits none.
  for (char c : text) {
    if (!IsPlainCharacter(c)) return fallback;
  }
  return text.empty() ? fallback : text.substr(0, 10);
}

std::string LocaleNameFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as unset, and the next one is asked.
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

// The same nine keys, in the same order, as IntlKeysFromHost gives.
IntlKeys UsIntlKeys() {
  return {{"iDate", "0"},           {"sDate", "/"},
          {"sShortDate", "M/d/yy"}, {"sLongDate", "dddd, MMMM dd, yyyy"},
          {"iTime", "0"},           {"sTime", ":"},
          {"s1159", "AM"},          {"s2359", "PM"},
          {"iTLZero", "0"}};
}

std::optional<IntlKeys> IntlKeysFromHost(const HostTimeFormats& host) {
  if (IsPlainCLocale(host.localeName)) return std::nullopt;
  const auto dateTokens = Tokenize(host.dateFormat, host);
  const auto timeTokens = Tokenize(host.timeFormat, host);
  // Date and time stand or fall together: if either cannot be expressed, no keys are given, so
  // host and US settings never mix.
  if (!dateTokens || !timeTokens) return std::nullopt;
  const auto date = DateKeysFrom(*dateTokens);
  const auto time = TimeKeysFrom(*timeTokens);
  if (!date || !time) return std::nullopt;
  // A 24-hour clock gets empty suffixes; a 12-hour one whose locale names none gets AM and PM.
  const bool twelveHour = time->iTime == "0";
  // The desktop's own date stands on the strip too: the long picture is
  // the locale's date in its order and separators.
  return IntlKeys{{"iDate", date->iDate},
                  {"sDate", date->sDate},
                  {"sShortDate", date->picture},
                  {"sLongDate", date->picture},
                  {"iTime", time->iTime},
                  {"sTime", time->sTime},
                  {"s1159", twelveHour ? Suffix(host.am, "AM") : ""},
                  {"s2359", twelveHour ? Suffix(host.pm, "PM") : ""},
                  {"iTLZero", time->iTLZero}};
}

std::optional<HostTimeFormats> ReadHostTimeFormats() {
  HostTimeFormats host;
  host.localeName = LocaleNameFromEnvironment();
  // A locale object of its own leaves the process's global locale as it was.
  locale_t locale = newlocale(LC_TIME_MASK, host.localeName.c_str(), static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return std::nullopt;
  host.dateFormat = nl_langinfo_l(D_FMT, locale);
  host.timeFormat = nl_langinfo_l(T_FMT, locale);
  host.timeFormat12 = nl_langinfo_l(T_FMT_AMPM, locale);
  host.am = nl_langinfo_l(AM_STR, locale);
  host.pm = nl_langinfo_l(PM_STR, locale);
  // The strings nl_langinfo_l returns belong to the locale, so they had to be copied into `host`
  // before this.
  freelocale(locale);
  return host;
}

IntlKeys HostOrUsIntlKeys() {
  const auto host = ReadHostTimeFormats();
  if (!host) return UsIntlKeys();
  return IntlKeysFromHost(*host).value_or(UsIntlKeys());
}

namespace {

std::mutex& SeedMutex() {
  static std::mutex mutex;
  return mutex;
}
// Shared by all threads; use it only with SeedMutex held.
std::set<std::string>& CheckedPaths() {
  static std::set<std::string> paths;
  return paths;
}

bool HasIntlSection(const ProfileFile& file) {
  for (const std::string& name : file.Sections()) {
    // The length test is needed because strncasecmp compares four characters only and would take
    // "intl2" for a match.
    if (name.size() == 4 && strncasecmp(name.c_str(), "intl", 4) == 0) return true;
  }
  return false;
}

}  // namespace

void SeedIntlSection(const std::string& hostPath) {
  {
    std::lock_guard<std::mutex> lock(SeedMutex());
    // The path is marked before the work is done, so a failed attempt is not repeated in this
    // process, and a second thread may return before the section is written.
    if (!CheckedPaths().insert(hostPath).second) return;
  }
  // A first look without the directory lock, enough when the section exists. A file that cannot be
  // read loads as empty and counts as having none.
  if (HasIntlSection(ProfileFile::Load(hostPath))) return;
  const auto host = ReadHostTimeFormats();
  if (!host) return;
  const auto keys = IntlKeysFromHost(*host);
  // Without host keys the file is left alone; the US defaults are not written into it.
  if (!keys) return;
  WithDirectoryLock(hostPath, [&](const std::string& path) {
    // Loaded again under the lock: writing back the earlier copy would undo what another program
    // saved in between.
    ProfileFile file = ProfileFile::Load(path);
    if (HasIntlSection(file)) return true;  // another program was first
    // The first Set appends the section at the end of the file, and the later ones add their keys
    // below it in order.
    for (const auto& [key, value] : *keys) file.Set("intl", key, value);
    return ReplaceFileAtomically(path, file.Text());
  });
}

// The next SeedIntlSection for any path looks at its file again.
void ForgetIntlSeeding() {
  std::lock_guard<std::mutex> lock(SeedMutex());
  CheckedPaths().clear();
}

}  // namespace zt::kernel
