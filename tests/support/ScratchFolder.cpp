#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Removes a folder a test may have left with modes that forbid it (a read-only folder, a file
// without write permission): the folders are opened up first.
void RemoveFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(folder, ec);
}

// The folders made since the running test began; they go when it ends, and whatever is left
// when the program ends.
class ScratchFolders : public ::testing::EmptyTestEventListener {
public:
    ~ScratchFolders() override { RemoveAll(); }
    void Add(const fs::path& folder) { folders_.push_back(folder); }
    void OnTestEnd(const ::testing::TestInfo&) override { RemoveAll(); }

private:
    void RemoveAll() {
        for (const fs::path& folder : folders_) RemoveFolder(folder);
        folders_.clear();
    }
    std::vector<fs::path> folders_;
};

// Owned by GoogleTest's list of listeners once appended, which deletes it at the end.
ScratchFolders& Folders() {
    static ScratchFolders* folders = [] {
        auto* f = new ScratchFolders;
        ::testing::UnitTest::GetInstance()->listeners().Append(f);
        return f;
    }();
    return *folders;
}

// Listening from the start: the first test's folders are known when it ends.
[[maybe_unused]] const bool listening = (Folders(), true);

}  // namespace

std::string FreshFolder(const std::string& name) {
    // One folder a process: ctest runs tests of one suite side by side.
    const fs::path folder =
        fs::temp_directory_path() / ("tressalor-test-" + name + "-" + std::to_string(::getpid()));
    RemoveFolder(folder);
    fs::create_directories(folder);
    Folders().Add(folder);
    return folder.string();
}

std::string FreshTestFolder(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return FreshFolder(test ? name + "-" + test->name() : name);
}
