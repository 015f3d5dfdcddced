/*
 * Lets QImageReader show NAPLPS pages: the plugin accepts a page by its format name or its opening
 * bytes and creates a handler, which draws the whole page in one read. A scaled size set through
 * setOption before that read becomes the drawn size. Probing only peeks at the device, so read
 * still gets the page from its first byte. A failed read logs a warning and leaves the caller's
 * image untouched.
 */
#include "plugins/qt/naplps_imageio.h"

#include <QImage>
#include <QIODevice>
#include <QVariant>
#include <cstring>
#include <string>

#include "cli/picture_source.h"
#include "plugins/common/desktop_picture.h"

namespace {

// Must not be less than the longest entry of kOpenings, or that entry could never match.
constexpr qint64 kLongestOpening = 4;

// Keeps a reference, so the image must outlive it, and needs 3 bytes a pixel. Going through
// scanLine allows for Qt's padding: at width 5, 15 bytes go into a 16-byte line.
class ImageRows final : public napdesk::PageRows {
 public:
  explicit ImageRows(QImage& image) : image_(image) {}
  void Row(const uint8_t* rgb, int32_t row) override {
    std::memcpy(image_.scanLine(row), rgb, 3 * static_cast<size_t>(image_.width()));
  }

 private:
  QImage& image_;
};

}  // namespace

bool NaplpsHandler::canRead(QIODevice* device) {
  if (device == nullptr) return false;
  const QByteArray head = device->peek(kLongestOpening);
  return napdesk::OpensAsNaplps(reinterpret_cast<const uint8_t*>(head.constData()),
                                static_cast<size_t>(head.size()));
}

bool NaplpsHandler::canRead() const {
  // A page of another opening is still read when the reader was told the format.
  if (!canRead(device()) && format() != "nap") return false;
  setFormat("nap");
  return true;
}

bool NaplpsHandler::read(QImage* image) {
  // A size with a side of zero or less falls back to the natural one, so 100 x 0 gives 1024 x 768.
  const QSize size = scaledSize_.isValid() && !scaledSize_.isEmpty()
                         ? scaledSize_
                         : QSize(napdesk::kNaturalWidth, napdesk::kNaturalHeight);
  // A side over the limit is refused here, not clamped as in the gdk-pixbuf loader.
  if (size.width() > napdesk::kLargestSide || size.height() > napdesk::kLargestSide) {
    qWarning("nap: cannot show this NAPLPS picture: size %dx%d out of range", size.width(),
             size.height());
    return false;
  }
  // Asking for one byte more than the limit tells a page of exactly the limit, which is accepted,
  // from a longer one.
  const QByteArray data = device()->read(napcli::kMaxPictureBytes + 1);
  if (data.size() > napcli::kMaxPictureBytes) {
    qWarning("nap: cannot show this NAPLPS picture: file too large (over 1 GiB)");
    return false;
  }
  QImage drawn(size, QImage::Format_RGB888);
  if (drawn.isNull()) {
    qWarning("nap: cannot show this NAPLPS picture: not enough memory for %dx%d",
             size.width(), size.height());
    return false;
  }
  ImageRows rows(drawn);
  std::string error;
  if (!napdesk::DrawPage(std::string(data.constData(), static_cast<size_t>(data.size())),
                         size.width(), size.height(), rows, error)) {
    qWarning("nap: cannot show this NAPLPS picture: %s", error.c_str());
    return false;
  }
  *image = drawn;
  return true;
}

bool NaplpsHandler::supportsOption(ImageOption option) const {
  return option == Size || option == ScaledSize || option == ImageFormat;
}

QVariant NaplpsHandler::option(ImageOption option) const {
  if (option == Size) return QSize(napdesk::kNaturalWidth, napdesk::kNaturalHeight);
  if (option == ScaledSize) return scaledSize_;
  if (option == ImageFormat) return QImage::Format_RGB888;
  return {};
}

void NaplpsHandler::setOption(ImageOption option, const QVariant& value) {
  if (option == ScaledSize) scaledSize_ = value.toSize();
}

QImageIOPlugin::Capabilities NaplpsPlugin::capabilities(QIODevice* device,
                                                        const QByteArray& format) const {
  // The name alone is enough, so a page with an unlisted opening can still be read; any other name
  // is declined without touching the device.
  if (format == "nap") return CanRead;
  if (!format.isEmpty()) return {};
  if (device != nullptr && device->isReadable() && NaplpsHandler::canRead(device)) {
    return CanRead;
  }
  return {};
}

QImageIOHandler* NaplpsPlugin::create(QIODevice* device, const QByteArray&) const {
  QImageIOHandler* handler = new NaplpsHandler;
  handler->setDevice(device);
  handler->setFormat("nap");   // also when the reader found the page by its opening
  return handler;
}
