/*
 * Exercises TextItemReader, which splits text into items separated by commas and line ends and
 * honours quotes, along with formatLine for writing, the code page 932 codec, eachPlainLine and
 * the number parsers. readAll stops when atEnd is true, and atEnd treats trailing blank lines as
 * the end. Calling next directly instead yields those blank lines as empty items. line() reports
 * the line on which the last item began, and endedLine() reports whether that item closed its
 * line, which lets PlainLinesMatchTheReader regroup the items into lines.
 */
#include "storage/text_items.h"
#include "storage/sjis.h"

#include <gtest/gtest.h>

namespace tavelo::storage {
namespace {

// value() holds because atEnd is false, so next yields an item.
QStringList readAll(const QString& text) {
  TextItemReader reader(text);
  QStringList items;
  while (!reader.atEnd()) {
    items.append(reader.next().value());
  }
  return items;
}

TEST(TextItems, ReaderCases) {
  struct Case {
    const char* name;
    const char* text;
    QStringList items;
  };
  // Blanks around an item are trimmed unless it is quoted. Text after a closing quote, up to the
  // comma, is dropped, and an unclosed quote takes the rest of the text.
  const Case cases[] = {
      {"commas and CRLF", "a,b\r\nc,d\r\n", {"a", "b", "c", "d"}},
      {"lone LF and CR", "a\nb\rc", {"a", "b", "c"}},
      {"leading and trailing blanks", "  a  ,\tb \r\n", {"a", "b"}},
      {"empty items", "a,,b,\r\n", {"a", "", "b", ""}},
      {"quoted comma and line end", "\"x,y\r\nz\",w\r\n", {"x,y\r\nz", "w"}},
      {"text after closing quote dropped", "\"q\" junk,r", {"q", "r"}},
      {"quoted blanks kept", "\" a \",b", {" a ", "b"}},
      {"header line ending in commas", "目標Time,,,\r\n1", {"目標Time", "", "", "", "1"}},
      {"half-width katakana and symbols", "ﾚﾍﾞﾙ1,①,～,★,練\r\n", {"ﾚﾍﾞﾙ1", "①", "～", "★", "練"}},
      {"unterminated quote runs to the end", "\"abc", {"abc"}},
      {"blank lines at the end are not items", "a\r\n\r\n  \r\n", {"a"}},
      {"comma at the very end", "a,", {"a", ""}},
      {"blank line inside", "a\r\n\r\nb", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAll(QString::fromUtf8(c.text)), c.items) << c.name;
  }
}

TEST(TextItems, ReaderReportsLines) {
  TextItemReader reader(QStringLiteral("a,b\r\n\"c\r\nd\"\r\ne"));
  reader.next();
  reader.next();
  EXPECT_EQ(reader.line(), 1);
  reader.next();
  EXPECT_EQ(reader.line(), 2);
  reader.next();
  EXPECT_EQ(reader.line(), 4);
  EXPECT_FALSE(reader.next().has_value());
}

TEST(TextItems, FixedCountReadsTakeEmptyLinesAsItems) {
  // Unlike readAll, which stops at trailing blank lines, next returns one empty item for each
  // blank line before it runs out.
  TextItemReader reader(QStringLiteral("/data/\r\n\r\n\r\n"));
  EXPECT_EQ(reader.next(), QStringLiteral("/data/"));
  EXPECT_EQ(reader.next(), QString());
  EXPECT_EQ(reader.next(), QString());
  EXPECT_FALSE(reader.next().has_value());
}

TEST(TextItems, WriterRoundTrip) {
  const QStringList items{"plain", "with,comma", "line\r\nbreak", " padded ", "", "ﾃｽﾄ", "①～★練"};
  // formatLine must write items with commas, line ends and edge blanks so the reader gives them
  // back unchanged, and it ends each line with CRLF; a trailing empty item leaves a trailing
  // comma.
  EXPECT_EQ(readAll(formatLine(items)), items);
  EXPECT_EQ(formatLine({"a", "b", ""}), QStringLiteral("a,b,\r\n"));
}

TEST(TextItems, CodePage932BytesRoundTrip) {
  // 練 ★ ① ～ ｱ (half-width) and the backslash trail byte of ソ.
  const char raw[] = "\x97\xfb\x81\x9a\x87\x40\x81\x60\xb1\x83\x5c,abc\r\n";
  const QByteArray bytes(raw, sizeof raw - 1);
  const QString text = decodeSjis(bytes);
  EXPECT_EQ(text, QStringLiteral("練★①～ｱソ,abc\r\n"));
  EXPECT_EQ(encodeSjis(text), bytes);
}

// Without quotes, splitting each line at its commas gives what the reader gives.
TEST(TextItems, PlainLinesMatchTheReader) {
  // The alphabet holds no quote, so every generated text is a plain one.
  const QString alphabet = QStringLiteral("ab ,\t\r\n,x生 ");
  std::uint32_t seed = 11;
  for (int round = 0; round < 3000; ++round) {
    QString text;
    for (int i = 0; i < round % 23; ++i) {
      // A linear congruential step in which the top eight bits pick the next character; text
      // lengths run from 0 to 22.
      seed = seed * 1664525U + 1013904223U;
      text += alphabet[static_cast<qsizetype>((seed >> 24) % alphabet.size())];
    }
    std::vector<std::pair<int, QStringList>> expected;
    TextItemReader reader(text);
    for (;;) {
      QStringList items;
      int line = 0;
      // Items are gathered until endedLine reports the end of a line, giving each line's items
      // along with the line of its first item.
      while (auto item = reader.next()) {
        if (items.isEmpty()) line = reader.line();
        items.append(*item);
        if (reader.endedLine()) break;
      }
      // An empty group means the reader has nothing left.
      if (items.isEmpty()) break;
      expected.emplace_back(line, items);
    }
    std::vector<std::pair<int, QStringList>> split;
    eachPlainLine(text, [&](int line, const std::vector<QStringView>& items) {
      QStringList copies;
      for (const QStringView item : items) copies.append(item.toString());
      split.emplace_back(line, copies);
    });
    ASSERT_EQ(split, expected) << text.toStdString();
  }
}

TEST(TextItems, LeadingNumberRule) {
  struct Case {
    const char* text;
    double value;
  };
  // leadingNumber reads a signed decimal prefix after leading blanks and gives 0 when there is
  // none.
  const Case cases[] = {{"12345ABC", 12345}, {"00000ABC", 0}, {"  -3.5x", -3.5}, {"+7", 7},
                        {"abc", 0},          {"", 0},         {".5", 0.5},       {"1.", 1}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
  }
  // itemToInt clamps to the int range and drops the fraction.
  EXPECT_EQ(itemToInt(QStringLiteral("99999999999")), 2147483647);
  EXPECT_EQ(itemToInt(QStringLiteral("2.5")), 2);
  EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("1234567890123456789")), 1234567890123456789.0);
  EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("-0012")), -12);
}

// A student number must be a whole number and nothing else.
TEST(TextItems, WholeNumbers) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // The whole item, apart from edge blanks, must be an optionally signed run of ASCII digits, so
  // "1 2" and the full-width ５ are refused. Overflow clamps to the int maximum.
  const Case cases[] = {
      {"12", 12},  {" 7 ", 7}, {"+3", 3},   {"-4", -4},  {"007", 7},  {"99999999999", 2147483647},
      {"", {}},    {"-", {}},  {"abc", {}}, {"1.5", {}}, {"1e3", {}}, {"12x", {}},
      {"1 2", {}}, {"５", {}}};
  for (const Case& c : cases) {
    EXPECT_EQ(wholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;
  }
}

}  // namespace
}  // namespace tavelo::storage
