/*
 * Wraps a TextItemReader over a whole file's text and turns running out of items into Errors that
 * name the file and line. take reads a fixed count across lines, while takeLine requires the count
 * to stay on one line. The nextLine overloads collect whatever the current line holds, as copies
 * or as views into the text.
 */
#include "storage/item_file.h"

#include "storage/sjis.h"

namespace tavelo::storage {

Result<ItemFile> ItemFile::open(const QString& path, qint64 maxBytes) {
  auto text = readSjisFile(path, maxBytes);
  if (!text) {
    return text.error();
  }
  return ItemFile(path, std::move(text).value());
}

Result<QStringList> ItemFile::take(int n, const QString& what) {
  QStringList items;
  items.reserve(n);
  int firstLine = 0;
  for (int i = 0; i < n; ++i) {
    auto item = reader_.next();
    if (!item) {
      // The line where the short group began; with nothing read, the line after the last.
      const int line = items.isEmpty() ? reader_.line() + 1 : firstLine;
      return Error{
          QStringLiteral("%1\n%2 行目: %3 の項目が足りません（%4 個のうち %5 個しかありません）")
              .arg(path_)
              .arg(line)
              .arg(what)
              .arg(n)
              .arg(i)};
    }
    if (items.isEmpty()) {
      firstLine = reader_.line();
    }
    items.append(*item);
  }
  return items;
}

std::optional<ItemFile::Line> ItemFile::nextLine() {
  LineView view;
  if (!nextLine(view)) return std::nullopt;
  Line line;
  line.number = view.number;
  line.items.reserve(static_cast<qsizetype>(view.items.size()));
  for (const QStringView item : view.items) line.items.append(item.toString());
  return line;
}

bool ItemFile::nextLine(LineView& line) {
  line.number = 0;
  line.items.clear();
  while (auto item = reader_.nextView()) {
    if (line.items.empty()) line.number = reader_.line();
    line.items.push_back(*item);
    // Stops after the item that ended its line; at the end of the text the loop ends by itself,
    // and an empty result means nothing was left.
    if (reader_.endedLine()) break;
  }
  return !line.items.empty();
}

Result<QStringList> ItemFile::takeLine(int n, const QString& what) {
  QStringList items;
  items.reserve(n);
  int firstLine = 0;
  for (int i = 0; i < n; ++i) {
    auto item = reader_.next();
    if (items.isEmpty() && item) firstLine = reader_.line();
    // An item read on a later line than the first counts as missing, so a line with too few items
    // fails there instead of borrowing from the next.
    if (!item || reader_.line() != firstLine) {
      return Error{
          QStringLiteral("%1\n%2 行目: %3 の項目が足りません（%4 個のうち %5 個しかありません）")
              .arg(path_)
              .arg(firstLine)
              .arg(what)
              .arg(n)
              .arg(i)};
    }
    items.append(*item);
  }
  return items;
}

}  // namespace tavelo::storage
