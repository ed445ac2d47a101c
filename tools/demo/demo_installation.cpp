/*
 * Builds a demo installation under a root folder: the shared installation files with an invented
 * roster, a worksheet source file, ten small GIF pictures, a completion-screen background and,
 * when asked, copies of the program and its menu. createDemoInstallation runs these steps in order
 * and returns the first failure, leaving anything already written on disk. The pictures are drawn
 * with QPainter onto 144 by 128 images and written through giflib by writeGif; the background is
 * saved as a PNG. The grades in the roster depend on the date passed in, so the same day always
 * gives the same roster.
 */
#include "demo/demo_installation.h"

#include "demo/worksheet_source.h"
#include "storage/file_names.h"
#include "storage/installation_layout.h"
#include "storage/sjis.h"
#include "storage/text_items.h"

#include <gif_lib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <numbers>

namespace tavelo::demo {

using storage::formatLine;

namespace {

// Ten friendly pictures, each a different shape and colour.
void drawPicture(QPainter& p, int index) {
  // Every picture starts from the same cream fill and dark outline pen; the cases only add brushes
  // and shapes, and any index outside 1 to 9 draws the car.
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(0, 0, 144, 128, QColor(255, 255, 240));
  p.setPen(QPen(QColor(60, 60, 60), 3));
  const QRectF box(22, 14, 100, 100);
  switch (index) {
    case 1: {  // star
      QPainterPath star;
      // Ten points alternate between radius 50 and radius 21, a fifth of pi apart, starting at
      // minus pi/2, which points straight up because screen y grows downward.
      for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 50 : 21;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF pt(72 + r * std::cos(a), 66 + r * std::sin(a));
        i == 0 ? star.moveTo(pt) : star.lineTo(pt);
      }
      star.closeSubpath();
      p.setBrush(QColor(255, 210, 0));
      p.drawPath(star);
      break;
    }
    case 2: {  // heart
      QPainterPath heart;
      heart.moveTo(72, 110);
      heart.cubicTo(10, 70, 20, 15, 72, 40);
      heart.cubicTo(124, 15, 134, 70, 72, 110);
      p.setBrush(QColor(240, 70, 110));
      p.drawPath(heart);
      break;
    }
    case 3:  // smiling face
      p.setBrush(QColor(255, 220, 120));
      p.drawEllipse(box);
      p.setBrush(QColor(60, 60, 60));
      p.drawEllipse(QPointF(55, 52), 7, 9);
      p.drawEllipse(QPointF(89, 52), 7, 9);
      p.setBrush(Qt::NoBrush);
      // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock;
      // 200 to 340 degrees runs across the bottom of the ellipse, which forms the smile.
      p.drawArc(QRectF(45, 55, 54, 40), 200 * 16, 140 * 16);
      break;
    case 4:  // flower
      p.setBrush(QColor(250, 140, 200));
      // Six petals, 60 degrees apart, sit 28 pixels from the centre; the centre disc is drawn
      // after them so that it covers their inner ends.
      for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        p.drawEllipse(QPointF(72 + 28 * std::cos(a), 64 + 28 * std::sin(a)), 20, 20);
      }
      p.setBrush(QColor(255, 230, 60));
      p.drawEllipse(QPointF(72, 64), 18, 18);
      break;
    case 5:  // apple
      p.setBrush(QColor(220, 40, 40));
      p.drawEllipse(QRectF(27, 30, 90, 84));
      p.setBrush(QColor(60, 170, 60));
      p.drawEllipse(QRectF(74, 12, 28, 16));
      break;
    case 6: {  // fish
      p.setBrush(QColor(70, 150, 240));
      p.drawEllipse(QRectF(20, 34, 84, 60));
      // The tail's point at x 100 lies inside the body ellipse, which ends at x 104, so the tail
      // joins the body.
      QPolygonF tail{{100, 64}, {130, 36}, {130, 92}};
      p.drawPolygon(tail);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(45, 56), 8, 8);
      break;
    }
    case 7: {  // house
      p.setBrush(QColor(240, 150, 80));
      p.drawRect(QRectF(34, 60, 76, 54));
      QPolygonF roof{{24, 62}, {72, 16}, {120, 62}};
      p.setBrush(QColor(170, 60, 40));
      p.drawPolygon(roof);
      p.setBrush(QColor(120, 80, 40));
      p.drawRect(QRectF(62, 84, 20, 30));
      break;
    }
    case 8:  // tree
      p.setBrush(QColor(140, 90, 40));
      p.drawRect(QRectF(62, 76, 20, 40));
      p.setBrush(QColor(50, 170, 70));
      p.drawEllipse(QRectF(30, 12, 84, 74));
      break;
    case 9:  // sun
      p.setBrush(QColor(255, 150, 0));
      // The rays are lines from radius 36 to 56, drawn before the disc of radius 30; a brush does
      // not fill lines, so the rays take the pen's colour.
      for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        p.drawLine(QPointF(72 + 36 * std::cos(a), 64 + 36 * std::sin(a)),
                   QPointF(72 + 56 * std::cos(a), 64 + 56 * std::sin(a)));
      }
      p.drawEllipse(QPointF(72, 64), 30, 30);
      break;
    default:  // car
      p.setBrush(QColor(60, 190, 200));
      p.drawRoundedRect(QRectF(16, 50, 112, 40), 10, 10);
      p.drawRoundedRect(QRectF(40, 26, 60, 34), 8, 8);
      p.setBrush(QColor(50, 50, 50));
      p.drawEllipse(QPointF(44, 92), 14, 14);
      p.drawEllipse(QPointF(100, 92), 14, 14);
      break;
  }
}

// The completion screen's 1024 x 768 background: a calm sky, a light card behind the
// student's figures and a little confetti around the edges, away from the texts.
QImage completionBackground() {
  // RGB32 has no alpha channel, so the translucent card blends with the sky beneath it and the
  // saved image is opaque.
  QImage image(1024, 768, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 768);
  sky.setColorAt(0, QColor(196, 226, 255));
  sky.setColorAt(0.55, QColor(236, 246, 255));
  sky.setColorAt(1, QColor(255, 244, 214));
  p.fillRect(image.rect(), sky);
  // Gentle hills along the bottom.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(176, 224, 168));
  // Both hills are ellipses lying mostly below the 768-pixel bottom edge, so only their tops show.
  p.drawEllipse(QRectF(-200, 690, 760, 260));
  p.setBrush(QColor(150, 208, 150));
  p.drawEllipse(QRectF(480, 700, 800, 240));
  // The card under the name, time and points.
  p.setBrush(QColor(255, 255, 255, 215));
  p.setPen(QPen(QColor(150, 180, 225), 3));
  // The card spans x 30 to 994 and y 122 to 584, which leaves the top and bottom strips free for
  // confetti.
  p.drawRoundedRect(QRectF(30, 122, 964, 462), 28, 28);
  // Confetti and stars in the margins.
  const std::array<QColor, 6> colours{QColor(255, 120, 120), QColor(255, 190, 60),
                                      QColor(120, 200, 120), QColor(100, 160, 255),
                                      QColor(200, 130, 230), QColor(255, 150, 200)};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 46; ++i) {
    // x advances by 223 modulo 1010 and is shifted by 7, so it stays between 7 and 1017 and
    // scatters across the width without random numbers, giving the same image on every run.
    const double x = std::fmod(i * 223.0 + 37, 1010.0) + 7;
    // Even pieces go along the top, with y from 6 to 20, and odd pieces along the bottom, with y
    // from 744 to 760, so none reach the card.
    const double y = i % 2 == 0 ? 6 + std::fmod(i * 13.0, 14.0) : 744 + std::fmod(i * 29.0, 16.0);
    p.setBrush(colours[static_cast<std::size_t>(i) % colours.size()]);
    // Every third piece is a dot; the others are small rectangles, each turned by its own angle,
    // and save/restore keeps one piece's translation and rotation from carrying over to the next.
    if (i % 3 == 0) {
      p.drawEllipse(QPointF(x, y), 5, 5);
    } else {
      p.save();
      p.translate(x, y);
      p.rotate(i * 37.0);
      p.drawRect(QRectF(-6, -3, 12, 6));
      p.restore();
    }
  }
  const auto star = [&p](QPointF centre, double radius, const QColor& colour) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 == 0 ? radius : radius * 0.42;
      const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
      const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
      i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    p.setBrush(colour);
    p.setPen(QPen(colour.darker(130), 2));
    p.drawPath(path);
  };
  // The stars come in pairs mirrored about x 512: 60 and 964, 130 and 894 each add up to 1024.
  star({60, 690}, 34, QColor(255, 210, 60));
  star({964, 690}, 34, QColor(255, 210, 60));
  star({130, 736}, 18, QColor(255, 160, 90));
  star({894, 736}, 18, QColor(255, 160, 90));
  return image;
}

// Forty pupils are numbered 1 to 40, five per grade for grades 1 to 8, with base year equal to the
// school year minus the grade minus 6; in school year S a grade 3 pupil gets S − 9, and in January
// to March S is the previous calendar year.
QString rosterText(QDate today) {
  // Grades follow from the school year that begins in April.
  const int schoolYear = today.month() < 4 ? today.year() - 1 : today.year();
  static const std::array<const char*, 14> family{"青木", "石田", "上野", "大川", "加藤",
                                                  "木村", "小林", "佐野", "高橋", "中村",
                                                  "林",   "松本", "森",   "山口"};
  static const std::array<const char*, 14> given{"はると", "ゆい",   "そうた", "さくら", "れん",
                                                 "ひなた", "みお",   "こうき", "あおい", "ゆうと",
                                                 "りこ",   "かいと", "めい",   "たくみ"};
  QString text;
  int number = 1;
  for (int i = 0; i < 40; ++i) {
    const int grade = i / 5 + 1;  // 小１ .. 中２, five children each
    const int baseYear = schoolYear - grade - 6;
    // Family names repeat every 14 pupils, and the given-name index adds 5 on each new pass
    // through them: pupil 0 gets index 3, and pupil 14 gets (3 + 14 + 5) mod 14 = 8, so a repeated
    // family name comes with a different given name.
    const QString name = QString::fromUtf8(family[i % family.size()]) + QStringLiteral("　") +
                         QString::fromUtf8(given[(3 + i + 5 * (i / family.size())) % given.size()]);
    text += formatLine({QString::number(number++), QString::number(baseYear), QStringLiteral("0"),
                        QStringLiteral("0"), name, QStringLiteral("0"), QString(), QString()});
  }
  // Two kindergarten children, one pupil who has left (status 1) and the teacher.
  text += formatLine({QStringLiteral("41"), QString::number(schoolYear - 6), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("野口　ひかり"), QStringLiteral("0"),
                      QString(), QString()});
  text += formatLine({QStringLiteral("42"), QString::number(schoolYear - 5), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("原田　そら"), QStringLiteral("0"),
                      QString(), QString()});
  // Status 1 marks this pupil as left, and demoHistory invents drills only for entries with status
  // 0.
  text += formatLine({QStringLiteral("43"), QString::number(schoolYear - 15), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("藤井　けんた"), QStringLiteral("1"),
                      QString(), QString()});
  // The teacher has status 0, so demoHistory leaves this entry out by its name instead.
  text += formatLine({QStringLiteral("100"), QString::number(schoolYear - 40), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("先生"), QStringLiteral("0"), QString(),
                      QString()});
  return text;
}

}  // namespace

Status writeGif(const QString& path, const QImage& image) {
  // GIF colour maps must have a power-of-two size, so bits grows until 2^bits covers the palette:
  // 5 colours give bits 3 and a map of 8, with the unused entries filled with black from the zero
  // QRgb.
  const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  const QList<QRgb> table = indexed.colorTable();
  int bits = 1;
  while ((1 << bits) < table.size()) ++bits;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  if (map == nullptr) return Error{QStringLiteral("GIF を作れません: ") + path};
  for (int i = 0; i < (1 << bits); ++i) {
    const QRgb c = i < table.size() ? table[i] : 0;
    map->Colors[i] =
        GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                     static_cast<GifByteType>(qBlue(c))};
  }
  int error = 0;
  // Opened with the existence test off, so an existing file is overwritten.
  GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
  bool ok =
      gif != nullptr &&
      EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
      EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
  // Rows are written one scan line at a time, stopping at the first failure; only width bytes of
  // each padded scan line are passed.
  for (int y = 0; ok && y < indexed.height(); ++y) {
    ok = EGifPutLine(gif, const_cast<GifByteType*>(indexed.constScanLine(y)), indexed.width()) ==
         GIF_OK;
  }
  // The file is closed whenever it was opened, even after a failed write, and a failed close also
  // makes the result an error; the colour map is freed on every path after it is made.
  if (gif != nullptr) ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok ? Status{} : Status{Error{QStringLiteral("GIF を書けません: ") + path}};
}

Status createDemoInstallation(const QString& root, const QString& executable, QDate today,
                              const QString& programMenu) {
  const DemoLayout layout = demoLayout(root);
  if (Status s = storage::createInstallationFiles(
          layout, {QStringLiteral("12345みどり教室"), QStringLiteral("1234"), rosterText(today)})) {
    return s;
  }
  // The worksheet source is encoded with encodeSjis before it is written.
  if (Status s = storage::writeNewFile(layout.programFolder + QStringLiteral("/プロト.csv"),
                                       storage::encodeSjis(worksheetSourceText()))) {
    return s;
  }
  // The pictures are named a1.gif to a10.gif, and index 10 falls to drawPicture's default case,
  // the car.
  for (int i = 1; i <= 10; ++i) {
    QImage image(144, 128, QImage::Format_RGB32);
    QPainter painter(&image);
    drawPicture(painter, i);
    // The painter is ended before the image is written, so that all drawing has reached it.
    painter.end();
    if (Status s = writeGif(layout.programFolder + QStringLiteral("/a%1.gif").arg(i), image)) {
      return s;
    }
  }
  // Read by the completion screen; its name is the one the screen looks for.
  const QString background = layout.programFolder + QStringLiteral("/終了背景.png");
  if (!completionBackground().save(background, "PNG")) {
    return Error{QStringLiteral("絵を書けません: ") + background};
  }
  // An empty executable or programMenu skips that copy, and the steps before it still count as
  // success.
  if (!executable.isEmpty()) {
    if (Status s = storage::copyPrograms(layout, executable)) return s;
  }
  if (!programMenu.isEmpty()) {
    if (Status s = storage::copyProgramMenu(layout, programMenu)) return s;
  }
  return std::nullopt;
}

}  // namespace tavelo::demo
