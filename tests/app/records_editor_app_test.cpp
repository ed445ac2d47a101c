/*
 * Tests that the teacher, placed on the level hub, reaches the records editor and the roster
 * screen through the hub's data panel and comes back to a new hub. The fixture builds a demo
 * installation and an Application, then loads configuration, roster and level catalogue into the
 * shared state and signs in the teacher. Each test goes through the data panel with one of its
 * buttons, works on the screen that opens, and clicks that screen's Command4. freshHub then checks
 * that the hub now shown is a different, activated one that the application holds.
 */
#include "app/application.h"
#include "core/catalogue.h"
#include "core/shared_state.h"
#include "core/widgets/lines_view.h"
#include "demo/demo_installation.h"
#include "fakes.h"
#include "hub/seisekitime1.h"
#include "maintenance/frm_data.h"
#include "maintenance/frm_roster.h"
#include "storage/configuration.h"
#include "storage/roster.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

#include "windows.h"

namespace tavelo {
namespace {

using testing::visibleWindow;

// The application on a demo installation with the teacher on the hub.
class TeacherScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The demo installation, configuration load and catalogue build are done here step by step
    // rather than through start(); the creation and load calls return an empty status on success,
    // hence ASSERT_FALSE.
    ASSERT_FALSE(demo::createDemoInstallation(dir.path(), {}, fakes.clock.now().date()));
    const QString programFolder = demo::demoLayout(dir.path()).programFolder;
    app = std::make_unique<Application>(fakes.services, programFolder);
    ASSERT_FALSE(storage::loadConfiguration(state(), programFolder));
    ASSERT_TRUE(storage::loadRoster(state(), fakes.clock.now().date()).ok());
    buildLevelCatalogue(state());
    // The name "先生" set here is the one the records editor later shows at the end of its single
    // line.
    state().studentIndex = 100;
    state().studentName = QStringLiteral("先生");
    state().gradeFilter = QStringLiteral("全学年");
  }
  SharedState& state() const { return app->state(); }
  // Shows the hub, opens its data panel, types the password and clicks the panel's button.
  void throughTheDataPanel(const QString& button) {
    // The hub is shown again on every call, so the panel is always opened on a hub the test can
    // see.
    app->showLevelHub();
    hub = visibleWindow<seisekitime1>();
    ASSERT_NE(hub, nullptr);
    QTest::mouseClick(hub->findChild<QPushButton*>(QStringLiteral("Command8")), Qt::LeftButton);
    QTest::keyClicks(hub->findChild<QLineEdit*>(QStringLiteral("Text3")), QStringLiteral("1234"));
    QTest::mouseClick(hub->findChild<QPushButton*>(button), Qt::LeftButton);
    // hub is a QPointer, so it reads null once the hub has been deleted; either a deleted or an
    // unloaded hub passes.
    EXPECT_TRUE(hub == nullptr || hub->unloaded());
    EXPECT_EQ(app->levelHub(), nullptr);
  }
  // After "戻る": a fresh, activated hub.
  seisekitime1* freshHub() const {
    auto* fresh = visibleWindow<seisekitime1>();
    EXPECT_NE(fresh, nullptr);
    // If the old hub was deleted, hub.data() is null and this check passes on any shown hub.
    EXPECT_NE(fresh, hub.data());
    EXPECT_EQ(app->levelHub(), fresh);
    if (fresh != nullptr) EXPECT_EQ(fresh->keysEnabled(), 1);  // activated
    return fresh;
  }

  QTemporaryDir dir;
  testing::FakeServices fakes;
  std::unique_ptr<Application> app;
  // Cleared automatically when the hub it points to is destroyed, which the checks after the panel
  // rely on.
  QPointer<seisekitime1> hub;
};

TEST_F(TeacherScreens, ThePasswordLeadsToTheRecordsEditorAndBackToAFreshHub) {
  // One result is written before the editor opens, so its list has exactly one line to check.
  state().levelIndex = 2;
  state().drillTime = 44;
  ASSERT_FALSE(storage::appendResult(state(), fakes.services));
  throughTheDataPanel(QStringLiteral("Command10_0"));
  const QPointer<FrmData> editor = visibleWindow<FrmData>();
  ASSERT_NE(editor, nullptr);
  auto* list = editor->findChild<LinesView*>(QStringLiteral("List1"));
  ASSERT_EQ(list->count(), 1);
  // The line ends with the teacher's name and then the site name read from the configuration.
  EXPECT_TRUE(list->line(0).endsWith(QStringLiteral("先生　　　　 ++みどり教室")))
      << list->line(0).toStdString();

  QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
  // editor is a QPointer, so a screen already deleted counts as closed.
  EXPECT_TRUE(editor == nullptr || !editor->isVisible());
  freshHub();
  EXPECT_TRUE(fakes.dialogs.messages.empty());
}

// The third button of the data panel: the roster screen, whose changes the fresh hub shows.
TEST_F(TeacherScreens, ThePasswordLeadsToTheRosterScreenAndTheHubShowsItsChanges) {
  throughTheDataPanel(QStringLiteral("Command10_2"));
  const QPointer<FrmRoster> screen = visibleWindow<FrmRoster>();
  ASSERT_NE(screen, nullptr);
  // The demo roster fills the grid with 44 rows.
  ASSERT_EQ(screen->findChild<QTableView*>(QStringLiteral("Grid1"))->model()->rowCount(), 44);

  screen->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("1"));
  screen->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("水野　あかり"));
  screen->findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("小1"));
  // Command1 is clicked only after all three fields are set, and Command4 then leaves the screen.
  QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
  EXPECT_TRUE(screen == nullptr || !screen->isVisible());
  seisekitime1* fresh = freshHub();
  ASSERT_NE(fresh, nullptr);
  auto* list = fresh->findChild<LinesView*>(QStringLiteral("List5_1"));
  bool shown = false;
  for (int i = 0; i < list->count(); ++i) {
    // Only the start of the new name is looked for, so the check holds whether or not the hub's
    // list shortens names.
    shown = shown || list->line(i).contains(QStringLiteral("水野　あか"));
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(fakes.dialogs.messages.empty());
}

}  // namespace
}  // namespace tavelo
