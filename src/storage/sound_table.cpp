/*
 * Fills the shared state's sound tables from a table file. The ten kind names go in first, at
 * 1-based indexes, whether or not the file opens. Then each item read that matches a kind name is
 * followed by up to kSoundStemsPerKind stems, one item each, ended by "*". An item that matches no
 * kind name is passed over.
 */
#include "storage/sound_table.h"

#include "core/shared_state.h"
#include "storage/file_names.h"
#include "storage/item_file.h"

#include <array>

namespace tavelo::storage {

namespace {
const std::array<const char*, kSoundKinds> kKindNames{
    "正解音1", "正解音2",     "間違い音1",   "間違い音2",   "最高音1",
    "最高音2", "自己最高音1", "自己最高音2", "自己最高音3", "不合格音1"};
}

Status loadSoundTable(SharedState& state, const QString& path) {
  for (int k = 1; k <= kSoundKinds; ++k) {
    // The state's tables are 1-based and kKindNames is 0-based, hence k - 1.
    state.soundKindNames[k] = QString::fromUtf8(kKindNames[k - 1]);
  }
  auto file = ItemFile::open(path, kTableFileLimit);
  if (!file) {
    return file.error();
  }
  while (!file->atEnd()) {
    auto item = file->take(1, QStringLiteral("音"));
    if (!item) {
      // An unreadable item stops the reading, yet the names and stems taken so far stay and the
      // load still succeeds.
      break;
    }
    const QString& x = item->front();
    for (int k = 1; k <= kSoundKinds; ++k) {
      if (x != state.soundKindNames[k]) {
        continue;
      }
      // Without a closing "*" the count stays 0, so only the first stem plays.
      state.soundStemCount[k] = 0;
      for (int d = 1; d <= kSoundStemsPerKind && !file->atEnd(); ++d) {
        const QString y = file->take(1, QStringLiteral("音")).value().front();
        if (y == QStringLiteral("*")) {
          // For example "正解音1", "a", "b", "*" reaches "*" at d = 3, so the count is 2, with "a"
          // and "b" in stems 1 and 2.
          state.soundStemCount[k] = d - 1;
          break;
        }
        state.soundStems[k][d] = y;
      }
    }
  }
  return std::nullopt;
}

}  // namespace tavelo::storage
