#pragma once
// A message's bytes in a file kept open after its name may be gone: a large
// message's own file, which the mail component lets go, or its stretch of
// the file a check wrote the account's messages into. The record holds only
// the message's header block, and its bytes are read from here where they
// are shown or written. The descriptor keeps the file's content whatever
// happens to its name, and closes with the last record that shares it.
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace modGeneral {

class KeptMessageFile {
public:
    // The file at path, kept open; none when it is not a regular file of this
    // user's with a single name, or when the kept files hold their share of
    // the process's descriptors already (the caller then reads the bytes into
    // memory).
    // The message's plain text, decoded from the file at path (one that
    // opens the kept descriptor); none when it cannot be read.
    using TextReader = std::function<std::optional<QByteArray>(const QString& path)>;
    static std::shared_ptr<const KeptMessageFile> Keep(const QString& path, TextReader plainText = {});
    // The file without a name that this process made and wrote itself, open
    // at fd, of size bytes; it takes the descriptor over, which is open
    // already whatever the kept files' share. Nothing else can write such a
    // file, so its reads are not checked for a change and it is kept even
    // where its state cannot be read: its messages have no other copy.
    static std::shared_ptr<const KeptMessageFile> Adopt(int fd, qint64 size);
    // How many files are kept now, and how many may be at once.
    static int KeptCount();
    static int KeptLimit();

    // The message of length bytes from offset on in this one's bytes,
    // sharing its descriptor; none when it does not lie within them.
    std::shared_ptr<const KeptMessageFile> Slice(qint64 offset, qint64 length) const;

    // The message's length in bytes, as kept.
    qint64 Size() const { return size_; }
    // The first length bytes (all for a negative length); none when the file
    // no longer holds what it held when it was kept.
    std::optional<QByteArray> Read(qint64 length = -1) const;
    // The bytes from offset to the end; none as for Read.
    std::optional<QByteArray> ReadFrom(qint64 offset) const;
    // The bytes up to and including the first empty line (all of them when
    // there is none); none as for Read.
    std::optional<QByteArray> HeaderBlock() const;
    // Whether the file was kept with a reader of its plain text; and that
    // text, decoded when asked (none without a reader, or as for Read).
    bool DecodesPlainText() const;
    std::optional<QByteArray> DecodedPlainText() const;

    struct Descriptor;

private:
    struct Token {};

public:
    KeptMessageFile(Token, std::shared_ptr<const Descriptor> file, qint64 offset, qint64 size);

private:
    std::optional<QByteArray> ReadRange(qint64 from, qint64 length) const;

    std::shared_ptr<const Descriptor> file_;
    qint64 offset_;
    qint64 size_;
};

}  // namespace modGeneral
