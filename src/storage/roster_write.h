#pragma once

#include "platform/result.h"
#include "storage/backup.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace tavelo::storage {

// A pupil as the roster's writers see one: the items this program changes (number, base
// year, name, status). Items 3, 4, 7 and 8 belong to the installation's other programs.
struct RosterPupil {
  int number = 0;
  int baseYear = 0;
  QString name;  // without the blanks that pad it in the file
  int status = 0;
  friend bool operator==(const RosterPupil&, const RosterPupil&) = default;
};

inline constexpr int kRosterNameLength = 20;
// The status this program gives a pupil who has left: not listed, results keep the name.
inline constexpr int kStatusLeft = 1;

// Why the pupil cannot be written to the roster, or empty: a number outside 1..5000, a base
// year that is no four-digit year, a status outside 0..9999, an empty name, a name longer
// than 20 characters or one that the file cannot hold.
[[nodiscard]] QString rosterPupilProblem(const RosterPupil& pupil);

// The roster with the pupils written in. A pupil whose number has a usable line (as the
// roster reader finds it) gets only those of items 2, 5 and 6 replaced that change; a new
// number gets a line "number,base year,0,0,name,status,," at the end. Every other byte of
// the file stays as it was. `log` gets one entry per changed item and added pupil. An Error
// when a pupil's line cannot be found among the file's bytes as the reader found it.
struct RosterRewrite {
  QByteArray bytes;
  std::vector<AuditEntry> log;
};
[[nodiscard]] Result<RosterRewrite> rosterWithPupils(const QString& path,
                                                     const QByteArray& original,
                                                     const std::vector<RosterPupil>& pupils);

// Writes the pupils into the roster of the data root (a missing roster is begun), with the
// old file in dataRoot's "バックアップ" and the changes in its edit log. Returns how many
// changes were made; none writes nothing. Pupils with a problem are refused before anything
// is written.
[[nodiscard]] Result<int> writeRosterPupils(const QString& dataRoot,
                                            const std::vector<RosterPupil>& pupils,
                                            const QDateTime& now);

}  // namespace tavelo::storage
