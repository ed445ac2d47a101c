/*
 * Splits a text item file's bytes into item spans, groups them into lines, and rebuilds the bytes
 * with chosen items replaced. itemLines is built on itemSpans, and withItemsReplaced takes spans
 * found by itemSpans. Every byte outside a replaced span is copied unchanged.
 * unwritableItemProblem, bytesToRewrite and withLinesAppended are the checks and steps a writer
 * uses around those edits.
 */
#include "storage/item_spans.h"

#include "platform/files.h"

#include "storage/sjis.h"
#include "storage/text_items.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace tavelo::storage {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

std::vector<ItemSpan> itemSpans(const QByteArray& bytes) {
  std::vector<ItemSpan> spans;
  const qsizetype n = bytes.size();
  qsizetype pos = 0;
  int line = 1;
  bool afterComma = false;
  // The loop runs once more after the end when the last item ended at a comma, so "a,b," gives
  // three spans, the last one empty at (n, n); an empty file gives no spans.
  while (pos < n || afterComma) {
    ItemSpan span;
    if (pos >= n) {  // a comma at the very end ends one last, empty item
      spans.push_back({n, n, line, true});
      break;
    }
    afterComma = false;
    while (pos < n && isBlank(bytes[pos])) ++pos;
    span.begin = pos;
    span.line = line;
    if (pos < n && bytes[pos] == '"') {
      // An unclosed quote runs to the end of the file. Line ends inside quotes advance the line
      // count, but the span keeps the line it began on. Bytes after the closing quote, up to the
      // next separator, stay in the item.
      const qsizetype close = bytes.indexOf('"', pos + 1);
      const qsizetype stop = close < 0 ? n : close;
      for (qsizetype i = pos + 1; i < stop; ++i) {
        if (bytes[i] == '\n') ++line;
      }
      pos = close < 0 ? n : close + 1;
    }
    while (pos < n && bytes[pos] != ',' && !isLineEnd(bytes[pos])) ++pos;
    span.end = pos;
    if (pos < n && bytes[pos] == ',') {
      ++pos;
      afterComma = true;
    } else if (pos < n) {
      if (bytes[pos] == '\r' && pos + 1 < n && bytes[pos + 1] == '\n') ++pos;
      ++pos;
      ++line;
    }
    span.endsLine = !afterComma;
    spans.push_back(span);
  }
  return spans;
}

std::vector<std::vector<ItemSpan>> itemLines(const QByteArray& bytes) {
  std::vector<std::vector<ItemSpan>> lines;
  std::vector<ItemSpan> current;
  for (const ItemSpan& span : itemSpans(bytes)) {
    current.push_back(span);
    // The last span always has endsLine set, so no items are left in current after the loop.
    if (span.endsLine) lines.push_back(std::exchange(current, {}));
  }
  return lines;
}

QByteArray withItemsReplaced(const QByteArray& bytes, std::vector<ItemReplacement> replacements) {
  // Sorted by begin so that copying only moves forward; copied is where the previous replaced span
  // ended.
  std::sort(replacements.begin(), replacements.end(),
            [](const auto& a, const auto& b) { return a.span.begin < b.span.begin; });
  QByteArray out;
  out.reserve(bytes.size() + 64);
  qsizetype copied = 0;
  for (const ItemReplacement& r : replacements) {
    out.append(bytes.mid(copied, r.span.begin - copied));
    out.append(encodeSjis(formatItem(r.text)));
    copied = r.span.end;
  }
  out.append(bytes.mid(copied));
  return out;
}

QString unwritableItemProblem(const QString& text, const QString& what) {
  if (text.contains(u'"')) return QStringLiteral("%1に「\"」は使えません").arg(what);
  if (text.contains(u'\r') || text.contains(u'\n') || text.contains(u'\t')) {
    return QStringLiteral("%1に改行やタブは使えません").arg(what);
  }
  // A round trip through code page 932 shows whether any character is lost.
  if (decodeSjis(encodeSjis(text)) != text) {
    return QStringLiteral("%1「%2」にはファイルに書けない文字があります").arg(what, text);
  }
  return {};
}

Result<QByteArray> bytesToRewrite(const QString& path, qint64 limit) {
  if (!QFileInfo::exists(path)) return QByteArray();
  return platform::readRegularFile(path, limit);
}

QByteArray withLinesAppended(QByteArray bytes, const QByteArray& lines) {
  // CRLF is added only when the last byte is neither CR nor LF; empty bytes get nothing.
  if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r')) bytes += "\r\n";
  return bytes + lines;
}

}  // namespace tavelo::storage
