#include "app/general/message_spool_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <utility>

#include "app/common/private_temp_folder.h"

namespace modGeneral {

MessageSpoolFile::MessageSpoolFile() {
    const QString folder = PrivateTempFolder();
    if (folder.isEmpty() || KeptMessageFile::KeptCount() >= KeptMessageFile::KeptLimit()) return;
    QByteArray path = QFile::encodeName(folder + QStringLiteral("/check-XXXXXX"));
    fd_ = mkostemp(path.data(), O_CLOEXEC);
    // Nothing but this descriptor needs the file: it goes with the last record.
    if (fd_ >= 0) unlink(path.constData());
}

MessageSpoolFile::~MessageSpoolFile() {
    if (fd_ >= 0) close(fd_);
}

std::optional<qint64> MessageSpoolFile::Append(QByteArrayView bytes) {
    if (fd_ < 0) return std::nullopt;
    const char* from = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = write(fd_, from, static_cast<size_t>(left));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A full disk: what is written stands, nothing more is taken.
            Keep();
            return std::nullopt;
        }
        from += wrote;
        left -= wrote;
    }
    return std::exchange(size_, size_ + bytes.size());
}

std::shared_ptr<const KeptMessageFile> MessageSpoolFile::Keep() {
    if (fd_ < 0) return kept_;
    kept_ = KeptMessageFile::Adopt(std::exchange(fd_, -1));
    return kept_;
}

}  // namespace modGeneral
