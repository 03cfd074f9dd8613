#pragma once
// The messages of one check written one after another into one file of the
// program's private temporary folder, a file without a name: their records
// hold only their header blocks, and each reads its own stretch of the file
// when its bytes are shown, written or searched. The file is written on a
// thread of its own: copying a large mailbox into it would cost the window's
// thread as much again as reading it.
#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/general/kept_message_file.h"

namespace modGeneral {

class MessageSpoolFile {
public:
    // A new empty file; none is made when the folder cannot be made ours or
    // the kept files hold their share of the descriptors already (Opened()
    // is false, and the messages stay in memory).
    MessageSpoolFile();
    // Waits for the write under way; what is queued behind it is dropped.
    ~MessageSpoolFile();
    MessageSpoolFile(const MessageSpoolFile&) = delete;
    MessageSpoolFile& operator=(const MessageSpoolFile&) = delete;

    bool Opened() const { return fd_ >= 0; }
    // Queues parts to be written after the others. The caller keeps its own
    // copies until Finish says they are written.
    void Write(std::vector<QByteArray> parts);
    // Where each part written whole since the last call starts in the file,
    // in the order they were queued, without waiting; after one that could
    // not be written whole (a full disk), none.
    std::vector<qint64> TakeWritten();
    // Waits until the queued parts are written, or until the deadline, and
    // then as TakeWritten. The file then takes no more bytes.
    std::vector<qint64> Finish(std::chrono::milliseconds deadline = std::chrono::minutes(2));
    // The file as written, for its messages' slices; only after Finish.
    std::shared_ptr<const KeptMessageFile> Keep();

private:
    void WriteQueued();
    // Writes parts in as few calls as the system allows; false when not all
    // were written whole.
    bool WriteAll(const std::vector<QByteArray>& parts);

    int fd_ = -1;
    qint64 size_ = 0;  // written so far; only the writing thread changes it before Finish
    std::shared_ptr<const KeptMessageFile> kept_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<QByteArray>> queued_;
    std::vector<qint64> starts_;
    bool writing_ = false;
    bool failed_ = false;
    bool closing_ = false;
    std::thread writer_;
};

}  // namespace modGeneral
