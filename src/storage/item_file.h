#pragma once

#include "platform/result.h"
#include "storage/text_items.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace tavelo::storage {

// A text item file read whole, whose reads report the file and line when items run out.
class ItemFile {
 public:
  // Reads the file whole through readSjisFile, refusing anything but a regular file of at
  // most maxBytes.
  static Result<ItemFile> open(const QString& path, qint64 maxBytes);
  // The items of a text already read; path names it in messages.
  static ItemFile fromText(QString path, QString text) {
    return {std::move(path), std::move(text)};
  }

  [[nodiscard]] bool atEnd() const { return reader_.atEnd(); }
  // The next n items, or an Error naming the file, the line and how many were missing.
  Result<QStringList> take(int n, const QString& what);
  // The next n items, which must all begin on one line (a roster line, say); line()
  // then tells that line.
  Result<QStringList> takeLine(int n, const QString& what);
  // The items of the next line, up to the line end that ends one of them (a quoted item may
  // hold line ends of its own), with the line on which it begins; nothing at the end.
  struct Line {
    int number = 0;
    QStringList items;
  };
  std::optional<Line> nextLine();
  // The same as views into the file's text, valid while the ItemFile lives; false at the
  // end. Readers of long files (the roster) copy only what they keep.
  struct LineView {
    int number = 0;
    std::vector<QStringView> items;
  };
  bool nextLine(LineView& line);
  [[nodiscard]] int line() const { return reader_.line(); }
  [[nodiscard]] const QString& path() const { return path_; }
  [[nodiscard]] const QString& text() const { return reader_.text(); }

 private:
  ItemFile(QString path, QString text) : path_(std::move(path)), reader_(std::move(text)) {}
  QString path_;
  TextItemReader reader_;
};

}  // namespace tavelo::storage
