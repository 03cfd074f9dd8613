#include "app/general/message_spool_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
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
    if (fd_ < 0) return;
    unlink(path.constData());
    writer_ = std::thread([this] { WriteQueued(); });
}

MessageSpoolFile::~MessageSpoolFile() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        queued_.clear();
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
    if (fd_ >= 0) close(fd_);
}

void MessageSpoolFile::Write(std::vector<QByteArray> parts) {
    if (!writer_.joinable() || parts.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(parts));
    }
    changed_.notify_all();
}

void MessageSpoolFile::WriteQueued() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !queued_.empty(); });
        if (closing_) return;
        std::vector<QByteArray> parts = std::move(queued_.front());
        queued_.pop_front();
        if (failed_) continue;
        writing_ = true;
        lock.unlock();
        const bool whole = WriteAll(parts);
        parts.clear();
        lock.lock();
        writing_ = false;
        failed_ = !whole;
        changed_.notify_all();
    }
}

bool MessageSpoolFile::WriteAll(const std::vector<QByteArray>& parts) {
    std::vector<iovec> left;
    left.reserve(parts.size());
    for (const QByteArray& part : parts)
        if (!part.isEmpty())
            left.push_back({const_cast<char*>(part.constData()), static_cast<size_t>(part.size())});
    qint64 wrote = 0;
    bool whole = true;
    for (std::size_t first = 0; first < left.size();) {
        const int count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
        const ssize_t n = writev(fd_, left.data() + first, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            whole = false;
            break;
        }
        wrote += n;
        // Past the parts written whole, into the one cut short.
        for (auto rest = static_cast<size_t>(n); rest > 0;) {
            const size_t step = std::min(rest, left[first].iov_len);
            left[first].iov_base = static_cast<char*>(left[first].iov_base) + step;
            left[first].iov_len -= step;
            rest -= step;
            if (left[first].iov_len == 0) ++first;
        }
    }
    std::vector<qint64> starts;
    qint64 start = size_;
    for (const QByteArray& part : parts) {
        if (start + part.size() > size_ + wrote) break;
        starts.push_back(start);
        start += part.size();
    }
    size_ += wrote;
    const std::lock_guard<std::mutex> lock(mutex_);
    starts_.insert(starts_.end(), starts.begin(), starts.end());
    return whole;
}

std::vector<qint64> MessageSpoolFile::Finish(std::chrono::milliseconds deadline) {
    if (!writer_.joinable()) return {};
    std::unique_lock<std::mutex> lock(mutex_);
    const bool done =
        changed_.wait_for(lock, deadline, [this] { return failed_ || (queued_.empty() && !writing_); });
    // A disk too slow to answer counts as a full one: the parts not yet
    // written stay in memory.
    if (!done) failed_ = true;
    queued_.clear();
    return std::exchange(starts_, {});
}

std::vector<qint64> MessageSpoolFile::TakeWritten() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(starts_, {});
}

std::shared_ptr<const KeptMessageFile> MessageSpoolFile::Keep() {
    if (kept_ || fd_ < 0) return kept_;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        closing_ = true;
        queued_.clear();
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
    kept_ = KeptMessageFile::Adopt(std::exchange(fd_, -1), size_);
    return kept_;
}

}  // namespace modGeneral
