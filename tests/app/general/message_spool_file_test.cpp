// A check's spool file written on its own thread: the parts written whole
// read back from their starts, and after a write the disk refuses no part
// counts as written, so its record keeps its bytes in memory.
#include "app/general/message_spool_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <optional>
#include <vector>

namespace {

// The process's files may grow to limit bytes, while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // A write past the limit fails instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit now{limit, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
};

TEST(MessageSpoolFile, PartsWrittenWholeReadBackAndNoneAfterARefusedWrite) {
    const std::vector<std::vector<QByteArray>> batches = {{QByteArray(3000, 'a'), QByteArray(3000, 'b')},
                                                          {QByteArray(3000, 'c'), QByteArray(3000, 'd')},
                                                          {QByteArray(100, 'e')}};
    struct Row {
        const char* name;
        rlim_t limit;  // 0: none
        std::size_t written;
    };
    const Row rows[] = {{"room for all", 0, 5},
                        {"full within the second batch's first part", 7500, 2},
                        {"full at the end of the first batch", 6000, 2},
                        {"full before the first byte", 1, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::optional<FileSizeLimit> limit;
        if (r.limit) limit.emplace(r.limit);
        modGeneral::MessageSpoolFile spool;
        ASSERT_TRUE(spool.Opened());
        std::vector<QByteArray> parts;
        for (const std::vector<QByteArray>& batch : batches) {
            parts.insert(parts.end(), batch.begin(), batch.end());
            spool.Write(batch);
        }
        const std::vector<qint64> starts = spool.Finish();
        ASSERT_EQ(starts.size(), r.written);
        const auto file = spool.Keep();
        ASSERT_TRUE(file);
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(file->Slice(starts[i], parts[i].size())->Read(), parts[i]) << "part " << i;
    }
}

}  // namespace
