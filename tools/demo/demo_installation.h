#pragma once

#include "platform/result.h"
#include "storage/installation_layout.h"

#include <QDate>
#include <QString>

namespace tavelo::demo {

// The demo's folders are those of every installation.
using DemoLayout = storage::InstallationLayout;
[[nodiscard]] inline DemoLayout demoLayout(const QString& root) {
  return storage::installationLayout(root);
}

// Builds a complete installation under root: path file, program folder with the ten
// question pictures, the completion screen's background picture and the worksheet source,
// shared configuration, a roster of invented
// students and a teacher, the sound folder with its table and generated cues, the
// criteria for levels 1-5 and an empty results file. Every text file is code page 932.
// When executable is not empty it is copied into the program folder, with the programs
// installed beside it (storage::copyPrograms) when they lie beside it; when
// programMenu is not empty it is copied in as the installation's program menu, beside the
// program folder.
// today decides the roster's grades.
[[nodiscard]] Status createDemoInstallation(const QString& root, const QString& executable,
                                            QDate today, const QString& programMenu = {});

// The sound cues' WAV maker, shared with every installation.
using storage::makeWav;
using storage::Note;

// Writes a QImage as a GIF (giflib).
[[nodiscard]] Status writeGif(const QString& path, const class QImage& image);

}  // namespace tavelo::demo
