#include "ui/language_picture.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <map>
#include <tuple>

#include "support/text/language_file.h"

namespace mv {

QImage LanguagePicture(int imageKey) {
    if (!Language) return {};
    const QString file = QString::fromStdString(Language->GetImageFile(imageKey));
    if (file.isEmpty()) return {};
    const QFileInfo info(file);
    if (!info.isFile()) return {};
    // Several windows show the same picture: each file is decoded once while it
    // stays as it is (copies of a QImage share its pixels).
    static std::map<std::tuple<QString, qint64, QDateTime>, QImage> decoded;
    const auto key = std::make_tuple(info.absoluteFilePath(), info.size(), info.lastModified());
    if (const auto known = decoded.find(key); known != decoded.end()) return known->second;
    QImage picture;
    if (!picture.load(file)) return {};
    decoded.emplace(key, picture);
    return picture;
}

void StretchPicture(TImage& image, const QImage& picture) {
    if (picture.isNull()) return;
    QPainter canvas(&image.Canvas());
    canvas.drawImage(image.rect(), picture);
    image.Changed();
}

}  // namespace mv
