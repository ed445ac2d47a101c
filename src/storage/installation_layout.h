#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace tavelo::storage {

// Where the parts of an installation made in one folder lie (a new school's installation
// made by tavelo-admin init, and the demo's).
struct InstallationLayout {
  QString root;               // the common parent folder, holding the path file
  QString programFolder;      // root/tavelo: programs, pictures, worksheet source
  QString dataRoot;           // root/data/: shared configuration, roster, sound folder
  QString programDataFolder;  // root/data/tavelo/: criteria and results
  QString programMenu;  // root/起動/プログラムメニューc.exe: the installation's menu
};
[[nodiscard]] InstallationLayout installationLayout(const QString& root);

// What differs between new installations.
struct NewInstallation {
  QString siteItem;    // item 2 of the shared configuration: classroom code and name
  QString password;    // the data-change password
  QString rosterText;  // the roster file's text; empty for a school without pupils yet
};

// Makes the folders and the data files of an installation: the path file naming the data
// root, the shared configuration (school year from April), the roster, the sound folder with
// its table and the sound cues, criteria for levels 1-5 and an empty results file. Every text
// file is code page 932 with CR LF.
[[nodiscard]] Status createInstallationFiles(const InstallationLayout& layout,
                                             const NewInstallation& installation);

// The files of the program folder besides the programs: the question pictures, the
// completion screen's background and the worksheet questions.
[[nodiscard]] QStringList programPictureFiles();
// Copies them from another program folder (an installed one) into the layout's.
[[nodiscard]] Status copyProgramPictureFiles(const QString& fromFolder,
                                             const InstallationLayout& layout);

// Copies the program into the program folder, with the programs installed beside it
// (worksheets, check, admin) when they lie beside it.
[[nodiscard]] Status copyPrograms(const InstallationLayout& layout, const QString& executable);
// Copies the program menu in as the installation's, beside the program folder.
[[nodiscard]] Status copyProgramMenu(const InstallationLayout& layout, const QString& programMenu);

// A mono 16-bit WAV of the given notes (Hz, ms); the sound cues are made of them.
struct Note {
  double frequency;
  int ms;
};
[[nodiscard]] QByteArray makeWav(std::initializer_list<Note> notes);

// Writes bytes to a new file (Error names the file).
[[nodiscard]] Status writeNewFile(const QString& path, const QByteArray& bytes);

}  // namespace tavelo::storage
