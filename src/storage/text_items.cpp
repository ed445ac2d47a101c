/*
 * Reads and writes the comma-and-line item format and turns items into numbers. TextItemReader
 * walks one QString with a position, the line count, the line on which the last item began and
 * whether the last separator was a comma. nextView returns views into that stored text, and next
 * copies them. eachPlainLine splits quote-free text in a single pass. The writers quote only what
 * would not read back unchanged, and rightField builds fixed-width columns.
 */
#include "storage/text_items.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavelo::storage {

namespace {

bool isBlank(QChar c) {
  return c == u' ' || c == u'\t';
}
bool isLineEnd(QChar c) {
  return c == u'\r' || c == u'\n';
}

}  // namespace

TextItemReader::TextItemReader(QString text) : text_(std::move(text)) {}

bool TextItemReader::atEnd() const {
  // After a trailing comma one empty item is still owed, so the reader is not at its end even when
  // only blanks follow.
  if (lastWasComma_) {
    return false;
  }
  for (qsizetype i = pos_; i < text_.size(); ++i) {
    if (!isBlank(text_.at(i)) && !isLineEnd(text_.at(i))) {
      return false;
    }
  }
  return true;
}

void TextItemReader::skipBlanks() {
  while (pos_ < text_.size() && isBlank(text_.at(pos_))) {
    ++pos_;
  }
}

// After an item the position is at a comma, a line end or the end of the text; CR LF counts as one
// line end.
void TextItemReader::consumeSeparator() {
  if (pos_ >= text_.size()) {
    return;
  }
  const QChar c = text_.at(pos_);
  if (c == u',') {
    ++pos_;
    lastWasComma_ = true;
  } else if (c == u'\r') {
    ++pos_;
    if (pos_ < text_.size() && text_.at(pos_) == u'\n') {
      ++pos_;
    }
    ++currentLine_;
  } else if (c == u'\n') {
    ++pos_;
    ++currentLine_;
  }
}

std::optional<QString> TextItemReader::next() {
  const std::optional<QStringView> item = nextView();
  if (!item) return std::nullopt;
  return item->toString();
}

std::optional<QStringView> TextItemReader::nextView() {
  if (pos_ >= text_.size()) {
    // A comma at the very end still ends one last, empty item.
    if (lastWasComma_) {
      lastWasComma_ = false;
      itemLine_ = currentLine_;
      return QStringView();
    }
    return std::nullopt;
  }
  lastWasComma_ = false;
  skipBlanks();
  itemLine_ = currentLine_;
  const QStringView text(text_);
  QStringView item;
  if (pos_ < text.size() && text[pos_] == u'"') {
    ++pos_;
    const qsizetype close = text.indexOf(u'"', pos_);
    const qsizetype end = close < 0 ? text.size() : close;
    item = text.mid(pos_, end - pos_);
    currentLine_ += static_cast<int>(item.count(u'\n'));
    pos_ = close < 0 ? text.size() : close + 1;
    // Text after the closing quote is dropped: "\"x\"yz,w" gives "x" and then "w".
    while (pos_ < text.size() && text[pos_] != u',' && !isLineEnd(text[pos_])) {
      ++pos_;
    }
  } else {
    const qsizetype start = pos_;
    while (pos_ < text.size() && text[pos_] != u',' && !isLineEnd(text[pos_])) {
      ++pos_;
    }
    qsizetype end = pos_;
    // Leading blanks were skipped before the item began, so only trailing ones are trimmed here.
    while (end > start && isBlank(text[end - 1])) {
      --end;
    }
    item = text.mid(start, end - start);
  }
  consumeSeparator();
  return item;
}

void eachPlainLine(
    QStringView text,
    const std::function<void(int line, const std::vector<QStringView>& items)>& take) {
  const auto trimmed = [](QStringView item) {
    qsizetype first = 0;
    qsizetype last = item.size();
    while (first < last && isBlank(item[first])) ++first;
    while (last > first && isBlank(item[last - 1])) --last;
    return item.mid(first, last - first);
  };
  std::vector<QStringView> items;
  qsizetype pos = 0;
  for (int line = 1; pos < text.size(); ++line) {
    items.clear();
    qsizetype start = pos;
    qsizetype end = pos;
    for (; end < text.size() && !isLineEnd(text[end]); ++end) {
      if (text[end] == u',') {
        items.push_back(trimmed(text.mid(start, end - start)));
        start = end + 1;
      }
    }
    items.push_back(trimmed(text.mid(start, end - start)));
    take(line, items);
    // CR LF, CR or LF ends the line.
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
        text[end + 1] == u'\n') {
      ++end;
    }
    pos = end + 1;
  }
}

// Without quotes, a comma or line end would split the item, a leading quote would start a quoted
// item, and a blank at either end would be skipped or trimmed.
QString formatItem(const QString& item) {
  const bool needsQuotes = item.contains(u',') || item.contains(u'\r') || item.contains(u'\n') ||
                           item.startsWith(u'"') ||
                           (!item.isEmpty() && (isBlank(item.front()) || isBlank(item.back())));
  return needsQuotes ? u'"' + item + u'"' : item;
}

QString formatLine(const QStringList& items) {
  QStringList formatted;
  formatted.reserve(items.size());
  for (const QString& item : items) {
    formatted.append(formatItem(item));
  }
  return formatted.join(u',') + QStringLiteral("\r\n");
}

QString rightField(const QString& text, int pad, int width) {
  // Room for width characters is allocated, and the string is cut to what writeRightField actually
  // wrote.
  QString field(std::max(width, 0), Qt::Uninitialized);
  field.truncate(writeRightField(field.data(), text, pad, width) - field.constData());
  return field;
}

QChar* writeRightField(QChar* out, QStringView text, int pad, int width) {
  // For example, "7" with pad 2 and width 4 gives two blanks and "7", while "12345" with the same
  // values gives no blanks and "2345".
  const auto blanks = std::clamp<qsizetype>(width - text.size(), 0, pad);
  out = std::fill_n(out, blanks, QChar(u' '));
  const QStringView kept = text.right(width - blanks);
  return std::copy(kept.begin(), kept.end(), out);
}

QString trimBlanks(const QString& text) {
  const QStringView trimmed = trimmedBlanks(text);
  return trimmed.size() == text.size() ? text : trimmed.toString();
}

// Only U+0020 is removed: tabs and full-width blanks stay.
QStringView trimmedBlanks(QStringView text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first) == u' ') ++first;
  while (last > first && text.at(last - 1) == u' ') --last;
  return text.mid(first, last - first);
}

double leadingNumber(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && isBlank(text[i])) {
    ++i;
  }
  // start includes the sign, so the library conversion sees the number exactly as written.
  const qsizetype start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  const auto isDigit = [&](qsizetype k) {
    return k < text.size() && text[k] >= u'0' && text[k] <= u'9';
  };
  bool digits = false;
  double whole = 0;
  qsizetype count = 0;
  while (isDigit(i)) {
    whole = whole * 10 + (text[i].unicode() - u'0');
    ++count;
    ++i;
    digits = true;
  }
  // Digits after the point are only scanned here; the library turns them into a value: "3.75kg"
  // gives 3.75, and "1e3" gives 1 because the e ends the number.
  const bool fraction = i < text.size() && text[i] == u'.';
  if (fraction) {
    ++i;
    while (isDigit(i)) {
      ++i;
      digits = true;
    }
  }
  if (!digits) {
    return 0;
  }
  // Up to fifteen digits a whole number is exact as it was summed up; anything else is
  // left to the library's conversion.
  if (!fraction && count <= 15) {
    return negative ? -whole : whole;
  }
  bool ok = false;
  const double value = text.mid(start, i - start).toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0;
}

int itemToInt(QStringView text) {
  // Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives
  // 4.
  const double value = std::nearbyint(leadingNumber(text));
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(value < lo ? lo : (value > hi ? hi : value));
}

std::optional<int> wholeNumber(QStringView text) {
  text = text.trimmed();
  qsizetype i = 0;
  const bool negative = !text.isEmpty() && text[0] == u'-';
  if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) ++i;
  // An empty item or a sign alone is not a number.
  if (i == text.size()) return std::nullopt;
  // Beyond the range of int the number is kept at its end: still a whole number, only too
  // large for anything.
  constexpr qint64 kLimit = qint64{std::numeric_limits<int>::max()} + 1;
  qint64 value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = std::min(kLimit, value * 10 + (text[i].unicode() - u'0'));
  }
  return static_cast<int>(negative ? -value : std::min<qint64>(value, kLimit - 1));
}

}  // namespace tavelo::storage
