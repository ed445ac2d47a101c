#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace tavelo::storage {

// Reads the comma-and-line separated item format of the installation's text files.
// Items are separated by commas or line ends (CRLF, CR or LF); blanks and tabs before an
// item are skipped; a quoted item keeps its commas and line ends and anything after the
// closing quote up to the next separator is dropped; an unquoted item loses trailing blanks.
class TextItemReader {
 public:
  explicit TextItemReader(QString text);

  // True when nothing but blanks and line ends remains: readers that loop to the end of a
  // file stop here, so stray blank lines at its end are not taken for items.
  [[nodiscard]] bool atEnd() const;
  // The next item, or nothing at the physical end of the text. An empty line is an empty
  // item, so fixed-count readers can take items that are left empty one per line.
  std::optional<QString> next();
  // The same item as a view into the text, valid while the reader lives: readers of large
  // files copy only the items they keep.
  std::optional<QStringView> nextView();
  [[nodiscard]] const QString& text() const { return text_; }
  // 1-based line on which the last item returned began.
  [[nodiscard]] int line() const { return itemLine_; }
  // True when the last item returned was ended by a line end or by the end of the text,
  // not by a comma: it was the last item of its line.
  [[nodiscard]] bool endedLine() const { return !lastWasComma_; }

 private:
  void skipBlanks();
  void consumeSeparator();
  QString text_;
  qsizetype pos_ = 0;
  int currentLine_ = 1;
  int itemLine_ = 0;
  bool lastWasComma_ = false;
};

// The lines of a text that holds no quote, in one pass: each line's items split at its
// commas, blanks and tabs around each removed, with the line's 1-based number. For such a
// text these are the items the reader gives line by line.
void eachPlainLine(
    QStringView text,
    const std::function<void(int line, const std::vector<QStringView>& items)>& take);

// One item as the writer puts it: quoted when it would otherwise not read back the same.
[[nodiscard]] QString formatItem(const QString& item);
// A line of items joined by commas and ended with CR LF.
[[nodiscard]] QString formatLine(const QStringList& items);

// A fixed-width field of a list line: `pad` half-width blanks and the text, of which the last
// `width` characters. A number too long for its field loses its leading digits, so that
// every line keeps its columns.
[[nodiscard]] QString rightField(const QString& text, int pad, int width);
// The same field written at out, which has room for width characters; returns its end.
QChar* writeRightField(QChar* out, QStringView text, int pad, int width);

// Half-width blanks removed from both ends (roster names are blank-padded fields; full-width
// blanks belong to the name).
[[nodiscard]] QString trimBlanks(const QString& text);
[[nodiscard]] QStringView trimmedBlanks(QStringView text);

// The leading-number rule: blanks skipped, optional sign, digits, optional decimal point
// and digits; the number ends at the first character that cannot continue it; 0 when none.
[[nodiscard]] double leadingNumber(QStringView text);
// A whole-number item: the leading number rounded to the nearest integer, clamped to int.
[[nodiscard]] int itemToInt(QStringView text);
// An item that is a whole number and nothing else (blanks around it allowed, an optional
// sign), kept within int; nothing for "", "abc", "1.5", "1e3" or "12x".
[[nodiscard]] std::optional<int> wholeNumber(QStringView text);

}  // namespace tavelo::storage
