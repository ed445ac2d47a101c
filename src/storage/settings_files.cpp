/*
 * Reads and writes two settings files by replacing only the bytes of the items that change. The
 * shared configuration has ten items: configurationWithItems finds where each item lies in the
 * bytes, reads the current values in order, and replaces the spans whose new text differs. The
 * program settings file has one name and value per line, and writeProgramSetting edits or adds one
 * such line. Both writers check the new text first and hand the new bytes, with their log entries,
 * to replaceWithBackup.
 */
#include "storage/settings_files.h"

#include "platform/files.h"
#include "storage/file_names.h"
#include "storage/item_file.h"
#include "storage/item_spans.h"
#include "storage/sjis.h"
#include "storage/text_items.h"

#include <QFileInfo>

namespace tavelo::storage {

namespace {

constexpr int kConfigItems = 10;

}  // namespace

Result<QStringList> readSharedConfiguration(const QString& dataRoot) {
  auto file = ItemFile::open(dataRoot + sharedConfigFileName(), kSettingsFileLimit);
  if (!file) return file.error();
  return file->take(kConfigItems, QStringLiteral("共通データ"));
}

Result<QByteArray> configurationWithItems(const QString& path, const QByteArray& original,
                                          const std::vector<ConfigItem>& items,
                                          std::vector<AuditEntry>& log) {
  const std::vector<ItemSpan> spans = itemSpans(original);
  // A file with fewer than ten item spans is refused. Spans past the tenth are never touched.
  if (spans.size() < static_cast<std::size_t>(kConfigItems)) {
    return Error{QStringLiteral("%1\n項目が足りません（%2 個のうち %3 個しかありません）")
                     .arg(path)
                     .arg(kConfigItems)
                     .arg(spans.size())};
  }
  TextItemReader reader(decodeSjis(original));
  std::vector<ItemReplacement> replacements;
  for (int i = 1; i <= kConfigItems; ++i) {
    // The reader walks the items in file order, so on pass i, old is the decoded text of item i.
    // An item it cannot read counts as empty.
    const QString old = reader.next().value_or(QString());
    for (const ConfigItem& item : items) {
      // A ConfigItem whose number is outside 1..10 never matches and is ignored silently.
      if (item.item != i || item.text == old) continue;
      replacements.push_back({spans[static_cast<std::size_t>(i - 1)], item.text});
      // Entries are appended to the caller's log, which is expected to start empty.
      // writeSharedConfiguration uses an empty log to mean that nothing changed.
      log.push_back({QStringLiteral("%1 %2 番目の項目（%3）")
                         .arg(QFileInfo(path).fileName())
                         .arg(i)
                         .arg(item.what),
                     old, item.text});
    }
  }
  return withItemsReplaced(original, std::move(replacements));
}

Result<bool> writeSharedConfiguration(const QString& dataRoot, const std::vector<ConfigItem>& items,
                                      const QDateTime& now) {
  for (const ConfigItem& item : items) {
    if (QString problem = unwritableItemProblem(item.text, item.what); !problem.isEmpty()) {
      return Error{problem + QStringLiteral("\n何も書き換えていません。")};
    }
  }
  const QString path = dataRoot + sharedConfigFileName();
  auto original = platform::readRegularFile(path, kSettingsFileLimit);
  if (!original) return original.error();
  std::vector<AuditEntry> log;
  auto bytes = configurationWithItems(path, *original, items, log);
  if (!bytes) return bytes.error();
  // No change means no write, and false is returned.
  if (log.empty()) return false;
  if (Status failure = replaceWithBackup(dataRoot, path, *bytes, now, log)) return *failure;
  return true;
}

QString programSettingsFileName() {
  return QStringLiteral("設定.txt");
}

QString hideNamesSetting() {
  return QStringLiteral("ランキングで他の人の名前を隠す");
}

Result<QString> readProgramSetting(const QString& programDataFolder, const QString& name) {
  const QString path = programDataFolder + programSettingsFileName();
  auto bytes = bytesToRewrite(path, kSettingsFileLimit);
  if (!bytes) return bytes.error();
  ItemFile file = ItemFile::fromText(path, decodeSjis(*bytes));
  // The first line whose first item is the name wins. A missing setting and a line with no value
  // both give an empty string.
  while (auto line = file.nextLine()) {
    if (line->items.value(0) == name) return line->items.value(1);
  }
  return QString();
}

Result<bool> writeProgramSetting(const QString& programDataFolder, const QString& name,
                                 const QString& value, const QDateTime& now) {
  if (QString problem = unwritableItemProblem(value, name); !problem.isEmpty()) {
    return Error{problem + QStringLiteral("\n何も書き換えていません。")};
  }
  const QString path = programDataFolder + programSettingsFileName();
  auto original = bytesToRewrite(path, kSettingsFileLimit);
  if (!original) return original.error();
  QByteArray bytes;
  QString old;
  bool found = false;
  // The lines as the reader reads them, beside where their items lie in the bytes.
  ItemFile lines = ItemFile::fromText(path, decodeSjis(*original));
  // This assumes that the span lines and the reader's lines come in the same order, one for one,
  // so the two can be walked side by side.
  for (const std::vector<ItemSpan>& spans : itemLines(*original)) {
    const QStringList items = lines.nextLine().value_or(ItemFile::Line{}).items;
    if (items.value(0) != name) continue;
    found = true;
    old = items.value(1);
    // The same value, already present as a second item, returns false before anything is written.
    if (old == value && spans.size() > 1) return false;
    if (spans.size() > 1) {
      bytes = withItemsReplaced(*original, {{spans[1], value}});
    } else {
      // A line with only the name gets ",value" inserted straight after the name item. This
      // happens even when the value is empty.
      bytes = original->left(spans[0].end) + encodeSjis(u',' + formatItem(value)) +
              original->mid(spans[0].end);
    }
    break;
  }
  if (!found) {
    // A name not found is appended as a new line "name,value"; its log entry then has an empty old
    // value.
    bytes = withLinesAppended(*original, encodeSjis(formatLine({name, value})));
  }
  if (Status failure = replaceWithBackup(programDataFolder, path, bytes, now,
                                         {{programSettingsFileName() + u' ' + name, old, value}})) {
    return *failure;
  }
  return true;
}

}  // namespace tavelo::storage
