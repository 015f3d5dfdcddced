// Reads pictures through QImageReader, as a KDE viewer does, at a chosen size:
//   nap_qtN_read WIDTH HEIGHT OUTDIR FILE...
// Each FILE read is written to OUTDIR/NAME.png; one line per file on standard output,
// "ok NAME FORMAT WIDTHxHEIGHT" or "error NAME: WORDS". Exit 1 when any file failed.
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT OUTDIR FILE...\n", argv[0]);
    return 2;
  }
  const QSize size(std::atoi(argv[1]), std::atoi(argv[2]));
  const QString outDir = QString::fromLocal8Bit(argv[3]);
  int failures = 0;
  for (int i = 4; i < argc; ++i) {
    const QString path = QString::fromLocal8Bit(argv[i]);
    const QByteArray name = QFileInfo(path).fileName().toLocal8Bit();
    QImageReader reader(path);
    reader.setScaledSize(size);
    const QImage image = reader.read();
    if (image.isNull()) {
      std::printf("error %s: %s\n", name.constData(),
                  reader.errorString().toLocal8Bit().constData());
      ++failures;
      continue;
    }
    image.save(outDir + "/" + QFileInfo(path).fileName() + ".png", "PNG");
    std::printf("ok %s %s %dx%d\n", name.constData(), reader.format().constData(),
                image.width(), image.height());
  }
  return failures == 0 ? 0 : 1;
}
