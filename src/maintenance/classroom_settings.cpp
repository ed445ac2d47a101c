/*
 * Six classroom settings are handled by key: settingValue reads them from a loaded SharedState,
 * settingRefusal checks a proposed value, and changeSetting writes it. hide-names is written to
 * the program's own setting file. The other keys each become one numbered item of the shared
 * configuration. The state is updated only after the write succeeds, so a failed write leaves the
 * state matching the files. Site code and site name share item 2, so changing one rewrites that
 * item using the other's current value from the state.
 */
#include "maintenance/classroom_settings.h"

#include "core/shared_state.h"
#include "storage/configuration.h"
#include "storage/item_spans.h"
#include "storage/settings_files.h"
#include "storage/text_items.h"

#include <array>
#include <utility>

namespace tavelo::maintenance {

namespace {

const QString kPassword = QStringLiteral("password");
const QString kSiteCode = QStringLiteral("site-code");
const QString kSiteName = QStringLiteral("site-name");
const QString kStartMonth = QStringLiteral("start-month");
const QString kStatus2 = QStringLiteral("status2-listed");
const QString kHideNames = QStringLiteral("hide-names");

// What each setting is, for the listing and the edit log.
QString settingTitle(const QString& key) {
  // Each title also labels the configuration item in the edit log and appears in refusal messages.
  // An unknown key gets an empty title.
  static const std::array<std::pair<QString, QString>, 6> titles{{
      {kPassword, QStringLiteral("データ変更パスワード")},
      {kSiteCode, QStringLiteral("教室コード（5 文字）")},
      {kSiteName, QStringLiteral("教室名")},
      {kStartMonth, QStringLiteral("学年の始まる月")},
      {kStatus2, QStringLiteral("状態 2 の人を名前の一覧に出す")},
      {kHideNames, storage::hideNamesSetting()},
  }};
  for (const auto& [k, title] : titles) {
    if (k == key) return title;
  }
  return {};
}

// Item 2 of the shared configuration for a code and a name.
QString siteItem(const QString& code, const QString& name) {
  // The code and the name are joined with no separator; reading them apart is left to
  // splitSiteItem, which is why settingRefusal reads the item back.
  return code + name;
}

bool zeroOrOne(const QString& value) {
  // Only exactly "0" or "1" is accepted: " 1" or "01" is refused.
  return value == u'0' || value == u'1';
}

}  // namespace

const QStringList& settingKeys() {
  // This order is also the line order of settingsText.
  static const QStringList keys{kPassword, kSiteCode, kSiteName, kStartMonth, kStatus2, kHideNames};
  return keys;
}

QString settingValue(const SharedState& state, const QString& key) {
  if (key == kPassword) return state.dataPassword.text();
  if (key == kSiteCode) return state.siteCode;
  if (key == kSiteName) return state.siteName;
  if (key == kStartMonth) return state.schoolYearStartMonth.text();
  if (key == kStatus2) return state.rosterStatus2Listed.text();
  // The boolean is shown as "1" or "0", the same form changeSetting accepts.
  if (key == kHideNames) return state.hideOtherNames ? QStringLiteral("1") : QStringLiteral("0");
  return {};
}

QString settingsText(const SharedState& state) {
  QString text;
  for (const QString& key : settingKeys()) {
    // For example, "site-name: 教室A\t（教室名）".
    text +=
        QStringLiteral("%1: %2\t（%3）\n").arg(key, settingValue(state, key), settingTitle(key));
  }
  return text;
}

QString settingRefusal(const SharedState& state, const QString& key, const QString& value) {
  if (!settingKeys().contains(key)) {
    return QStringLiteral("「%1」という設定はありません（%2）")
        .arg(key, settingKeys().join(QStringLiteral("、")));
  }
  // This check applies to every key before its own rules, using the setting's title in the
  // message.
  if (QString problem = storage::unwritableItemProblem(value, settingTitle(key));
      !problem.isEmpty()) {
    return problem;
  }
  if (key == kStartMonth && !storage::validStartMonth(AnyValue(value))) {
    return QStringLiteral("学年の始まる月は 1 から 12 の数です");
  }
  if ((key == kStatus2 || key == kHideNames) && !zeroOrOne(value)) {
    return QStringLiteral("%1は 0 か 1 です").arg(settingTitle(key));
  }
  // The code and the name are checked as a pair: the half not being changed comes from the state.
  if (key == kSiteCode || key == kSiteName) {
    // The item must read back as this code and this name.
    const QString code = key == kSiteCode ? value : state.siteCode;
    const QString name = key == kSiteName ? value : state.siteName;
    if (!code.isEmpty() && (code.size() != 5 || storage::leadingNumber(code) == 0)) {
      return QStringLiteral("教室コードは 0 でない数で始まる 5 文字です（空にもできます）");
    }
    QString readCode;
    QString readName;
    // A round trip: for example, an empty code with a name that starts with digits would read back
    // with those digits taken as the code.
    storage::splitSiteItem(siteItem(code, name), readCode, readName);
    if (readCode != code || readName != name) {
      return QStringLiteral(
          "教室コードがないとき、教室名を数で始めることはできません"
          "（教室コードと読まれます）");
    }
  }
  return {};
}

Result<bool> changeSetting(SharedState& state, const QString& key, const QString& value,
                           const QDateTime& now) {
  // A refusal becomes an Error, and nothing is written.
  if (QString refusal = settingRefusal(state, key, value); !refusal.isEmpty()) {
    return Error{refusal + QStringLiteral("\n何も書き換えていません。")};
  }
  if (key == kHideNames) {
    // hide-names goes to the program data folder's own file; the state follows only when the write
    // succeeded.
    auto written = storage::writeProgramSetting(state.programDataFolder,
                                                storage::hideNamesSetting(), value, now);
    if (written) state.hideOtherNames = value == u'1';
    return written;
  }
  // The item number starts at 0 and is set per key to that setting's position in the shared
  // configuration: 1, 2, 3 or 6.
  storage::ConfigItem item{0, value, settingTitle(key)};
  if (key == kStartMonth) item.item = 1;
  if (key == kStatus2) item.item = 3;
  if (key == kPassword) item.item = 6;
  if (key == kSiteCode) item.item = 2, item.text = siteItem(value, state.siteName);
  if (key == kSiteName) item.item = 2, item.text = siteItem(state.siteCode, value);
  // Only this one item is written; the state is changed only after success.
  auto written = storage::writeSharedConfiguration(state.dataRoot, {item}, now);
  if (!written) return written;
  if (key == kStartMonth) state.schoolYearStartMonth = AnyValue(value);
  if (key == kStatus2) state.rosterStatus2Listed = AnyValue(value);
  if (key == kPassword) state.dataPassword = AnyValue(value);
  // Item 2 is split back into both fields, so siteCode and siteName match what the file now holds.
  if (item.item == 2) storage::splitSiteItem(item.text, state.siteCode, state.siteName);
  return written;
}

}  // namespace tavelo::maintenance
