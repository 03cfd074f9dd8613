#include "app/general/kept_message_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/text/header_block.h"

namespace modGeneral {

namespace {

std::atomic<int> gKept{0};

}  // namespace

// One open file, closed with the last message that reads it.
struct KeptMessageFile::Descriptor {
    Descriptor(int fd, qint64 size, std::optional<timespec> modified, TextReader plainText = {})
        : fd(fd), size(size), modified(modified), plainText(std::move(plainText)) {
        ++gKept;
    }
    ~Descriptor() {
        close(fd);
        --gKept;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // Whether the file still has the length and time of change it had when
    // kept; a file only this process can write is not asked.
    bool Unchanged() const {
        if (!modified) return true;
        struct stat info {};
        return fstat(fd, &info) == 0 && info.st_size == size && info.st_mtim.tv_sec == modified->tv_sec &&
               info.st_mtim.tv_nsec == modified->tv_nsec;
    }
    bool ReadAt(qint64 offset, char* into, qint64 length) const {
        while (length > 0) {
            const ssize_t got = pread(fd, into, static_cast<size_t>(length), offset);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            into += got;
            offset += got;
            length -= got;
        }
        return true;
    }

    const int fd;
    const qint64 size;
    const std::optional<timespec> modified;
    const TextReader plainText;
};

int KeptMessageFile::KeptCount() { return gKept.load(); }

int KeptMessageFile::KeptLimit() {
    // A quarter of the descriptors the process may open: the rest stay for
    // the connections, the component's own files and the toolkit.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur == RLIM_INFINITY) return INT_MAX / 4;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, INT_MAX) / 4);
}

std::shared_ptr<const KeptMessageFile> KeptMessageFile::Keep(const QString& path, TextReader plainText) {
    if (path.isEmpty() || gKept.load() >= KeptLimit()) return nullptr;
    // No link is followed and nothing waits: only a regular file will do.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid() || info.st_nlink != 1) {
        close(fd);
        return nullptr;
    }
    const auto size = static_cast<qint64>(info.st_size);
    return std::make_shared<const KeptMessageFile>(
        Token{}, std::make_shared<const Descriptor>(fd, size, info.st_mtim, std::move(plainText)), 0, size);
}

std::shared_ptr<const KeptMessageFile> KeptMessageFile::Adopt(int fd, qint64 size) {
    if (fd < 0) return nullptr;
    return std::make_shared<const KeptMessageFile>(
        Token{}, std::make_shared<const Descriptor>(fd, size, std::nullopt), 0, size);
}

KeptMessageFile::KeptMessageFile(Token, std::shared_ptr<const Descriptor> file, qint64 offset, qint64 size)
    : file_(std::move(file)), offset_(offset), size_(size) {}

std::shared_ptr<const KeptMessageFile> KeptMessageFile::Slice(qint64 offset, qint64 length) const {
    if (offset < 0 || length < 0 || offset > size_ || length > size_ - offset) return nullptr;
    return std::make_shared<const KeptMessageFile>(Token{}, file_, offset_ + offset, length);
}

std::optional<QByteArray> KeptMessageFile::ReadRange(qint64 from, qint64 length) const {
    if (!file_->Unchanged()) return std::nullopt;
    // Exactly the bytes asked for: a large message is held once, with no room to spare.
    QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
    // A file changed while it was read gives no mixture of old and new bytes.
    if (!file_->ReadAt(offset_ + from, bytes.data(), length) || !file_->Unchanged()) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> KeptMessageFile::Read(qint64 length) const {
    return ReadRange(0, length < 0 ? size_ : std::min(length, size_));
}

std::optional<QByteArray> KeptMessageFile::ReadFrom(qint64 offset) const {
    const qint64 from = std::clamp<qint64>(offset, 0, size_);
    return ReadRange(from, size_ - from);
}

std::optional<QByteArray> KeptMessageFile::HeaderBlock() const {
    constexpr qint64 kPiece = 64 << 10;
    if (!file_->Unchanged()) return std::nullopt;
    QByteArray block;
    while (block.size() < size_) {
        const qsizetype scanned = block.size();
        const qint64 piece = std::min(kPiece, size_ - scanned);
        block.resize(scanned + piece);
        if (!file_->ReadAt(offset_ + scanned, block.data() + scanned, piece)) return std::nullopt;
        // Only the new piece's line ends are looked at; an empty line that
        // straddles two pieces ends in this one.
        const std::size_t end =
            text::HeaderBlockEnd(std::string_view(block.constData(), static_cast<std::size_t>(block.size())),
                                 static_cast<std::size_t>(scanned));
        if (end != std::string_view::npos) {
            block.truncate(static_cast<qsizetype>(end));
            break;
        }
    }
    block.squeeze();
    return block;
}

bool KeptMessageFile::DecodesPlainText() const {
    // The reader reads a whole file: a message that is a stretch of one has none.
    return file_->plainText && offset_ == 0 && size_ == file_->size;
}

std::optional<QByteArray> KeptMessageFile::DecodedPlainText() const {
    if (!DecodesPlainText() || !file_->Unchanged()) return std::nullopt;
    // The descriptor opens again by its number whatever became of its name.
    std::optional<QByteArray> text = file_->plainText(QStringLiteral("/proc/self/fd/%1").arg(file_->fd));
    if (!file_->Unchanged()) return std::nullopt;
    return text;
}

}  // namespace modGeneral
