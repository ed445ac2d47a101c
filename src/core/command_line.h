#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavelo {

// What a command of the package tells of itself in its --help text:
//   使い方: <name> <usage>      (one line per form of the command)
//   <description>
//   オプション: <options>, then --help and --version
//   終了ステータス: <statuses>
// Texts are Japanese; description and statuses are whole lines ending in "\n".
struct CommandSummary {
  struct Option {
    QString name;  // "--repair-results"
    QString text;  // what it does; "\n" starts a continuation line
  };
  QString name;
  QStringList usage;
  QString description;
  std::vector<Option> options;
  QString statuses;
};

[[nodiscard]] QString helpText(const CommandSummary& command);
// "<name> Version1.0.0" as the version screen shows it, then the copyright and the licence.
[[nodiscard]] QString versionAnswer(const QString& name);

// --help and --version, which every command answers before it does anything else, so no
// display is needed: prints the answer on standard output and returns the status to end
// with (0). Nothing when neither was asked for.
[[nodiscard]] std::optional<int> answerHelpOrVersion(int argc, const char* const* argv,
                                                     const CommandSummary& command);

// The first argument that is an option ("-x", "--x"); nothing when there is none.
[[nodiscard]] std::optional<QString> firstOption(const QStringList& arguments);

// A command line the command does not take: says what is wrong (`problem`, one line) with
// the usage on standard error and returns the status to end with, 2.
[[nodiscard]] int refuseCommandLine(const CommandSummary& command, const QString& problem);
// The same for an option the command does not know.
[[nodiscard]] int refuseOption(const CommandSummary& command, const QString& option);

// For a program with windows, once its QApplication has taken Qt's own options (-platform,
// -style ...) from the command line: refuses any option left and loads Qt's Japanese.
// Arguments that are no options (a code a program menu passes, say) are not read. The
// status to end with when it refused.
[[nodiscard]] std::optional<int> beginWindowedProgram(const CommandSummary& command);

}  // namespace tavelo
