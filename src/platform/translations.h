#pragma once

#include <QString>

namespace tavelo::platform {

// Qt's own Japanese for what Qt draws itself: message box buttons, the print and file
// dialogs, the text fields' context menus. Every screen of the programs is Japanese, so
// Japanese is chosen whatever the user's locale. The catalogue comes from the system's Qt
// translations folder; a missing one leaves Qt's English, which is no error. Installs the
// translator into the running application, which must exist; returns the catalogue's path,
// or nothing when none was loaded.
QString installQtJapanese();

}  // namespace tavelo::platform
