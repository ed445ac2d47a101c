/*
 * Turns pupil changes into new roster bytes and writes them through a backup and edit log.
 * writeRosterPupils checks every pupil with rosterPupilProblem, reads the roster's bytes, and has
 * rosterWithPupils build the new bytes and the log. rosterWithPupils reads each pupil's current
 * line twice: once by the roster reader, to get the values, and once by item spans, to get where
 * each item lies in the bytes. Only the spans of items that change are replaced, so every other
 * byte stays as the file had it.
 */
#include "storage/roster_write.h"

#include "core/state/tables.h"
#include "platform/files.h"
#include "storage/file_names.h"
#include "storage/item_spans.h"
#include "storage/roster.h"
#include "storage/sjis.h"
#include "storage/text_items.h"

#include <QFileInfo>

#include <map>

namespace tavelo::storage {

// The checks run in this order and only the first problem found is returned, so a pupil with
// several faults is reported by the earliest one.
QString rosterPupilProblem(const RosterPupil& pupil) {
  if (pupil.number < 1 || pupil.number > kMaxStudent) {
    return QStringLiteral("番号「%1」は 1〜%2 の範囲にありません")
        .arg(pupil.number)
        .arg(kMaxStudent);
  }
  if (pupil.baseYear < 1000 || pupil.baseYear > 9999) {
    return QStringLiteral("基準の年「%1」は 4 桁の年ではありません").arg(pupil.baseYear);
  }
  if (pupil.status < 0 || pupil.status > 9999) {
    return QStringLiteral("状態「%1」は 0〜9999 の数ではありません").arg(pupil.status);
  }
  if (trimBlanks(pupil.name).isEmpty()) return QStringLiteral("名前がありません");
  if (pupil.name.size() > kRosterNameLength) {
    return QStringLiteral("名前「%1」は %2 文字より長いです")
        .arg(pupil.name)
        .arg(kRosterNameLength);
  }
  return unwritableItemProblem(pupil.name, QStringLiteral("名前"));
}

Result<RosterRewrite> rosterWithPupils(const QString& path, const QByteArray& original,
                                       const std::vector<RosterPupil>& pupils) {
  const RosterFile roster = parseRosterBytes(path, original);
  // The usable line of each number, by the line on which it begins.
  std::map<int, const RosterEntry*> byNumber;
  // Entries hold only the lines the reader accepted, each number at most once, so this map cannot
  // hold two lines for one number.
  for (const RosterEntry& entry : roster.entries) byNumber[entry.number] = &entry;
  std::map<int, std::vector<ItemSpan>> lineItems;
  for (std::vector<ItemSpan>& items : itemLines(original)) {
    const int line = items.front().line;
    // try_emplace keeps the first span list seen for a line number if two ever share it.
    lineItems.try_emplace(line, std::move(items));
  }

  const QString file = QFileInfo(path).fileName();
  const auto subject = [&](int number, const QString& what) {
    return QStringLiteral("%1 %2番 %3").arg(file).arg(number).arg(what);
  };
  RosterRewrite rewrite;
  std::vector<ItemReplacement> replacements;
  QByteArray added;
  for (const RosterPupil& pupil : pupils) {
    const auto found = byNumber.find(pupil.number);
    // A number with no usable line is appended as a new line, with 0 for items 3 and 4 and items 7
    // and 8 empty; its log entry has an empty old value.
    if (found == byNumber.end()) {
      added += encodeSjis(formatLine(
          {QString::number(pupil.number), QString::number(pupil.baseYear), QStringLiteral("0"),
           QStringLiteral("0"), pupil.name, QString::number(pupil.status), QString(), QString()}));
      rewrite.log.push_back(
          {subject(pupil.number, QStringLiteral("追加")), QString(),
           QStringLiteral("%1 %2 状態%3").arg(pupil.name).arg(pupil.baseYear).arg(pupil.status)});
      continue;
    }
    const RosterEntry& entry = *found->second;
    // The line's items where the reader found them. Bytes that do not decode (a damaged
    // line) could make the two disagree; then nothing is written rather than the wrong item.
    const auto line = lineItems.find(entry.line);
    // If the spans of the line do not match the reader's line (not eight items, or a first item
    // that is not the same number), the whole call fails and none of the pupils is written.
    if (line == lineItems.end() || line->second.size() != 8 ||
        wholeNumber(decodeSjis(original.mid(
            line->second[0].begin, line->second[0].end - line->second[0].begin))) != entry.number) {
      return Error{QStringLiteral("%1\n%2 行目: 行の区切りを読み取れないため、書き換えません")
                       .arg(path)
                       .arg(entry.line)};
    }
    const std::vector<ItemSpan>& items = line->second;
    const auto change = [&](std::size_t item, const QString& what, const QString& old,
                            const QString& next) {
      // An item that already holds the new value gets neither a replacement nor a log entry.
      if (old == next) return;
      replacements.push_back({items[item], next});
      rewrite.log.push_back({subject(pupil.number, what), old, next});
    };
    change(1, QStringLiteral("基準の年"), QString::number(entry.baseYear),
           QString::number(pupil.baseYear));
    // The reader pads names with blanks to 20 characters, so the stored name is trimmed before it
    // is compared with the pupil's unpadded name.
    change(4, QStringLiteral("名前"), trimBlanks(entry.name), pupil.name);
    change(5, QStringLiteral("状態"), QString::number(entry.status), QString::number(pupil.status));
  }
  rewrite.bytes = withItemsReplaced(original, std::move(replacements));
  if (!added.isEmpty()) rewrite.bytes = withLinesAppended(std::move(rewrite.bytes), added);
  return rewrite;
}

Result<int> writeRosterPupils(const QString& dataRoot, const std::vector<RosterPupil>& pupils,
                              const QDateTime& now) {
  for (const RosterPupil& pupil : pupils) {
    if (QString problem = rosterPupilProblem(pupil); !problem.isEmpty()) {
      return Error{problem + QStringLiteral("\n何も書き換えていません。")};
    }
  }
  const QString path = dataRoot + rosterFileName();
  auto original = bytesToRewrite(path, kListFileLimit);
  if (!original) return original.error();
  auto rewrite = rosterWithPupils(path, *original, pupils);
  if (!rewrite) return rewrite.error();
  // When nothing changed, no file is written and 0 is returned.
  if (rewrite->log.empty()) return 0;
  if (Status failure = replaceWithBackup(dataRoot, path, rewrite->bytes, now, rewrite->log)) {
    return *failure;
  }
  // This counts log entries, not pupils: one pupil whose base year and status both change counts
  // as 2.
  return static_cast<int>(rewrite->log.size());
}

}  // namespace tavelo::storage
