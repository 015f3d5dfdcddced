// The Qt image-format plugin of NAPLPS pages ("nap", image/naplps): QImageReader and every
// KDE viewer and thumbnailer that reads through it. The same drawing as the gdk-pixbuf loader
// (plugins/common/desktop_picture.h); built for Qt 6 and for Qt 5 from these sources.
#pragma once

#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QSize>

class NaplpsHandler final : public QImageIOHandler {
 public:
  bool canRead() const override;
  bool read(QImage* image) override;
  bool supportsOption(ImageOption option) const override;
  QVariant option(ImageOption option) const override;
  void setOption(ImageOption option, const QVariant& value) override;

  static bool canRead(QIODevice* device);

 private:
  QSize scaledSize_;
};

class NaplpsPlugin final : public QImageIOPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "naplps.json")

 public:
  Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
  QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};
