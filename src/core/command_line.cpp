/*
 * Builds the command-line texts shared by the package's programs: usage lines, the --help text
 * with aligned options, the version answer and the refusal of unknown options with status 2.
 * answerHelpOrVersion reads the raw argv before Qt exists. beginWindowedProgram reads
 * QCoreApplication::arguments after Qt has removed its own options, then loads Qt's Japanese
 * translations.
 */
#include "core/command_line.h"

#include "core/startup.h"
#include "core/version.h"
#include "platform/translations.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tavelo {

namespace {

void print(std::FILE* stream, const QString& text) {
  // The stream is flushed straight away so the text is out before main returns its status.
  std::fputs(text.toUtf8().constData(), stream);
  std::fflush(stream);
}

QString usageLines(const CommandSummary& command) {
  QString lines;
  for (const QString& form : command.usage) {
    // Only the first form carries the usage label; each later form is indented by eight spaces
    // instead.
    lines += (lines.isEmpty() ? QStringLiteral("使い方: ") : QStringLiteral("        ")) +
             command.name + u' ' + form + u'\n';
  }
  return lines;
}

}  // namespace

QString helpText(const CommandSummary& command) {
  std::vector<CommandSummary::Option> options = command.options;
  options.push_back({QStringLiteral("--help"), QStringLiteral("この説明を表示して終わる")});
  options.push_back({QStringLiteral("--version"), QStringLiteral("バージョンを表示して終わる")});
  qsizetype column = 0;
  // The column is the longest option name plus four: a two-space indent and a gap of at least two.
  // With only --help and --version, "--version" (9) gives 13.
  for (const auto& option : options) column = std::max(column, option.name.size() + 4);
  QString text =
      usageLines(command) + u'\n' + command.description + QStringLiteral("\nオプション:\n");
  for (const auto& option : options) {
    const QString indent(column, u' ');
    // Continuation lines of an option's text are indented by the full column, so they start under
    // the first line's text.
    text += (QStringLiteral("  ") + option.name).leftJustified(column) +
            QString(option.text).replace(u'\n', u'\n' + indent) + u'\n';
  }
  return text + QStringLiteral("\n終了ステータス:\n") + command.statuses;
}

QString versionAnswer(const QString& name) {
  return QStringLiteral(
             "%1 %2\n"
             "Copyright (C) %3\n"
             "ライセンス: GNU 一般公衆利用許諾書 第3版またはそれ以降\n"
             "<https://www.gnu.org/licenses/gpl-3.0.html>\n"
             "これはフリーソフトウェアです。自由に変更し、再配布できます。\n"
             "法律で認められる範囲で、一切の保証はありません。\n")
      .arg(name, versionText(), QString::fromUtf8(kCopyright));
}

std::optional<int> answerHelpOrVersion(int argc, const char* const* argv,
                                       const CommandSummary& command) {
  // Arguments are scanned from argv[1] in order, and whichever of --help or --version comes first
  // is answered; every other argument is ignored here.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      print(stdout, helpText(command));
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      print(stdout, versionAnswer(command.name));
      return 0;
    }
  }
  return std::nullopt;
}

std::optional<QString> firstOption(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    // A lone "-" has size 1, so it does not count as an option.
    if (argument.size() > 1 && argument.startsWith(u'-')) return argument;
  }
  return std::nullopt;
}

int refuseCommandLine(const CommandSummary& command, const QString& problem) {
  print(stderr, command.name + QStringLiteral(": ") + problem + u'\n' + usageLines(command) +
                    QStringLiteral("詳しくは「%1 --help」を見てください。\n").arg(command.name));
  return 2;
}

int refuseOption(const CommandSummary& command, const QString& option) {
  return refuseCommandLine(command, QStringLiteral("使えないオプションです: ") + option);
}

std::optional<int> beginWindowedProgram(const CommandSummary& command) {
  // mid(1) drops the program's own path, which is always the first argument.
  if (const auto option = firstOption(QCoreApplication::arguments().mid(1))) {
    return refuseOption(command, *option);
  }
  platform::installQtJapanese();
  return std::nullopt;
}

}  // namespace tavelo
