#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tavelo::storage {

// Where each item of a text item file lies in the file's code page 932 bytes, by the same
// rules as the item reader: items end at a comma or a line end, blanks before an item are
// skipped, a quoted item runs to the next double quote. Comma, double quote, CR and LF are
// never part of a two-byte character in code page 932, so the bytes can be split as they
// are. A writer that changes a few items replaces their bytes and keeps every other byte.
struct ItemSpan {
  qsizetype begin = 0;    // the item's first byte after the blanks before it
  qsizetype end = 0;      // the byte after it: its separator, or the end of the file
  int line = 1;           // 1-based line on which the item begins
  bool endsLine = false;  // ended by a line end or the end of the file, not by a comma
};
[[nodiscard]] std::vector<ItemSpan> itemSpans(const QByteArray& bytes);

// The items of a file grouped as the reader groups them into lines: each group runs to the
// item that ends a line.
[[nodiscard]] std::vector<std::vector<ItemSpan>> itemLines(const QByteArray& bytes);

// The bytes with the items at the given spans replaced by the given texts, each written as
// the writer writes an item (quoted where needed) in code page 932. Spans must not overlap.
struct ItemReplacement {
  ItemSpan span;
  QString text;
};
[[nodiscard]] QByteArray withItemsReplaced(const QByteArray& bytes,
                                           std::vector<ItemReplacement> replacements);

// Why a text cannot be written as one item that reads back as the same text: a double quote
// (an item may hold one only where it would not read back the same), a line end, a tab, or a
// character outside code page 932. Empty when it can. `what` names the text ("名前").
[[nodiscard]] QString unwritableItemProblem(const QString& text, const QString& what);

// The bytes of a file a writer is to change, read within limit; a file that is not there
// reads as empty.
[[nodiscard]] Result<QByteArray> bytesToRewrite(const QString& path, qint64 limit);

// The bytes with lines added at their end; a last line without its line end gets one first,
// so the new lines begin lines of their own.
[[nodiscard]] QByteArray withLinesAppended(QByteArray bytes, const QByteArray& lines);

}  // namespace tavelo::storage
