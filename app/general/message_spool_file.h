#pragma once
// The messages of one check written one after another into one file of the
// program's private temporary folder, a file without a name: their records
// hold only their header blocks, and each reads its own stretch of the file
// when its bytes are shown, written or searched.
#include <QByteArrayView>
#include <memory>
#include <optional>

#include "app/general/kept_message_file.h"

namespace modGeneral {

class MessageSpoolFile {
public:
    // A new empty file; none is made when the folder cannot be made ours or
    // the kept files hold their share of the descriptors already (Opened()
    // is false, and the messages stay in memory).
    MessageSpoolFile();
    ~MessageSpoolFile();
    MessageSpoolFile(const MessageSpoolFile&) = delete;
    MessageSpoolFile& operator=(const MessageSpoolFile&) = delete;

    bool Opened() const { return fd_ >= 0; }
    // Writes bytes after the others: where they start in the file; none when
    // they could not be written whole, and no later bytes are taken.
    std::optional<qint64> Append(QByteArrayView bytes);
    // The file as written, for its messages' slices; it takes no more bytes.
    std::shared_ptr<const KeptMessageFile> Keep();

private:
    int fd_ = -1;
    qint64 size_ = 0;
    std::shared_ptr<const KeptMessageFile> kept_;
};

}  // namespace modGeneral
