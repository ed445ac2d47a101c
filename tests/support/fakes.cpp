/*
 * Fakes that stand in for the platform services in tests, plus helpers that build WAV input and
 * read PDF output. The locker gives a set number of busy answers before using real fcntl locks.
 * The sound player and launcher record their calls and fail on request. The event pump runs Qt
 * events and advances the fake clock instead of sleeping. The printer writes each job as a
 * numbered PDF in its temporary folder. pdfPageCount and pdfText run external programs and parse
 * their output, so any failure to run them shows up as -1 or empty text.
 */
#include "fakes.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QtEndian>

namespace tavelo::testing {

// Every call counts as an attempt, including the forced busy ones; with busyAnswers 2, the first
// two calls return false and the third reaches the real lock, leaving attempts at 3.
Result<bool> FakeLocker::tryLock(int fd) {
  ++attempts;
  if (busyAnswers > 0) {
    --busyAnswers;
    return false;
  }
  return real_.tryLock(fd);
}

// The path is recorded before failWhen is asked, so failed plays appear in played too.
Status FakeSound::playToEnd(const QString& wavPath) {
  played.append(wavPath);
  if (failWhen(wavPath)) {
    return Error{QStringLiteral("再生できません")};
  }
  return std::nullopt;
}

// The program and arguments are stored even when fail is set, so a test can check what would have
// been launched.
Status FakeLauncher::start(const QString& program_, const QStringList& arguments_) {
  program = program_;
  arguments = arguments_;
  if (fail) {
    return Error{QStringLiteral("プログラムがありません: ") + program_};
  }
  return std::nullopt;
}

void FakeEvents::processPending() {
  QCoreApplication::processEvents();
}

// Pending events run before the clock moves, and onWait runs after both the clock and waitedMs
// reflect the wait, so the callback sees the advanced time.
void FakeEvents::waitLettingEventsRun(int ms) {
  QCoreApplication::processEvents();
  clock_.advanceMs(ms);
  waitedMs += ms;
  if (onWait) {
    onWait();
  }
}

// Cancel is checked before failBegin, so a cancelled dialog gives a null painter rather than an
// error; the file number comes from the count of titles, so a cancelled or failed begin still uses
// up a number.
Result<QPainter*> FakePrinter::begin(QWidget*, const QString& title,
                                     platform::PageOrientation orientation) {
  titles.append(title);
  if (cancel) return static_cast<QPainter*>(nullptr);
  if (failBegin) return Error{QStringLiteral("使えるプリンタがありません。")};
  running_ = folder.filePath(QStringLiteral("job%1.pdf").arg(titles.size()));
  auto writer = std::make_unique<QPdfWriter>(running_);
  writer->setResolution(platform::kPrintDpi);
  writer->setTitle(title);
  writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                    orientation == platform::PageOrientation::Portrait
                                        ? QPageLayout::Portrait
                                        : QPageLayout::Landscape,
                                    QMarginsF()));
  return startPainting(std::move(writer));
}

// lastPdf moves to the running job only when the base end reports no error; a failed job leaves
// the previous name in place.
Status FakePrinter::end() {
  auto status = PagedPrinter::end();
  if (!status) lastPdf = running_;
  return status;
}

// Removes the partial file of a job that the base printer discards.
void FakePrinter::dropped(QPagedPaintDevice&) {
  QFile::remove(running_);
}

namespace {
QString runPoppler(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Waits up to 30 seconds; a timeout, a failed start and a non-zero exit all give an empty
  // string.
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}
}  // namespace

QByteArray silentWav(int seconds) {
  // Each second is 8000 one-byte samples, so 3 seconds give 24000 data bytes, each 0x80, the
  // midpoint of unsigned 8-bit samples.
  const quint32 samples = 8000U * static_cast<quint32>(seconds);
  const auto le32 = [](quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
  };
  // The RIFF size counts everything after its own field: 36 header bytes plus the sample bytes.
  QByteArray wav = "RIFF" + le32(36 + samples) + "WAVEfmt " + le32(16);
  wav += QByteArray("\x01\x00\x01\x00", 4) + le32(8000) + le32(8000) +
         QByteArray("\x01\x00\x08\x00", 4);
  return wav + "data" + le32(samples) + QByteArray(static_cast<qsizetype>(samples), '\x80');
}

int pdfPageCount(const QString& pdf) {
  const auto info = runPoppler(QStringLiteral("pdfinfo"), {pdf});
  // Empty output from a failed run has no match and gives -1.
  const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfText(const QString& pdf) {
  // The PDF names each glyph of the embedded CJK font by the lowest code point that the
  // font draws with it, which for some ideographs is a radical. Compatibility normalisation
  // folds the Kangxi radicals (and full-width spaces into spaces); the radicals supplement
  // is folded to the unified ideograph drawn with the same glyph.
  QString text =
      runPoppler(QStringLiteral("pdftotext"),
                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
          .normalized(QString::NormalizationForm_KC);
  // Built once per process, on the first call.
  static const QHash<QChar, QChar> folds = [] {
    const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK JP")));
    QHash<quint32, QChar> ideographByGlyph;
    // Scanning downward means that when several ideographs share a glyph, the lowest code point is
    // stored last and wins, matching how the PDF names glyphs.
    for (char16_t c = 0x9FFF; c >= 0x4E00; --c) {
      const auto glyphs = font.glyphIndexesForString(QString(QChar(c)));
      // Glyph 0 means the font has no glyph for the character, so it is skipped.
      if (!glyphs.isEmpty() && glyphs[0] != 0) ideographByGlyph[glyphs[0]] = QChar(c);
    }
    QHash<QChar, QChar> result;
    for (char16_t c = 0x2E80; c <= 0x2EFF; ++c) {
      const auto glyphs = font.glyphIndexesForString(QString(QChar(c)));
      // A radical whose glyph no ideograph shares gets no entry and stays unchanged.
      if (!glyphs.isEmpty() && ideographByGlyph.contains(glyphs[0])) {
        result[QChar(c)] = ideographByGlyph[glyphs[0]];
      }
    }
    return result;
  }();
  // Characters without an entry map to themselves.
  for (QChar& c : text) c = folds.value(c, c);
  return text;
}

}  // namespace tavelo::testing
