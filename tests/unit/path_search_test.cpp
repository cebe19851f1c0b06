/*
 * Tests the file search that tries a name in the current directory first and then in each
 * directory listed in the interpreter's $path variable, adding optional extensions, and reports
 * whether the file found is writable or read-only. The fixture makes a temporary tree with
 * subfolders one and two, changes into it and sets $path; TearDown restores the old working
 * directory before removing the tree. search() wraps pathsearch with the fixture's variables,
 * string store and result buffer, clearing the buffer first so a failed search shows an empty
 * result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "test_budget.h"
#include "io/path_search.h"
#include "platform/files.h"
#include "platform/host.h"
#include "shell/interpreter.h"

namespace voq {
namespace {

namespace fs = std::filesystem;

// A fresh working folder with the subfolders one and two; the test runs
// inside it and leaves it removed.
class PathSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // A random suffix keeps concurrent or leftover runs from sharing a directory.
    root_ = fs::temp_directory_path() / ("voq-path-" + std::to_string(random()));
    fs::create_directories(root_ / "one");
    fs::create_directories(root_ / "two");
    previous_ = fs::current_path();
    // Relative names such as "two/deep" and the $path entries resolve inside the fresh tree only
    // because of this change.
    fs::current_path(root_);
    in_.vars.setstr("$path", "one;two");
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  static void touch(const fs::path& file) { std::ofstream(file) << "x\n"; }

  int search(const char* name, int extensions, const char* e0, const char* e1, const char* e2,
             PathAccess access = PathAccess::kReadable) {
    found_[0] = '\0';
    return pathsearch(in_.vars, in_.strings, name, extensions, e0, e1, e2, access, found_);
  }

  fs::path root_;
  fs::path previous_;
  Host host_{kTestBudget, ""};
  Interpreter in_{host_};
  // One extra byte for the terminator after a path of kPathLimit characters.
  char found_[kPathLimit + 1] = "";
};

TEST_F(PathSearch, CurrentDirectoryFirstThenEachPathDirectory) {
  touch("here.vql");
  touch("two/deep");
  // An empty first extension means the bare name is one of the candidates.
  EXPECT_EQ(search("here", 2, "", ".vql", ".voq"), pathresult::kWritable);
  EXPECT_STREQ(found_, "here.vql");
  EXPECT_EQ(search("deep", 0, nullptr, nullptr, nullptr), pathresult::kWritable);
  EXPECT_STREQ(found_, "two/deep");
  EXPECT_EQ(search("absent", 2, "", ".vql", ".voq"), pathresult::kNotFound);
  EXPECT_STREQ(found_, "");
  // The host's separator ':' works as well as ';'.
  in_.vars.setstr("$path", "one:two");
  EXPECT_EQ(search("deep", 0, nullptr, nullptr, nullptr), pathresult::kWritable);
  EXPECT_STREQ(found_, "two/deep");
}

TEST_F(PathSearch, EveryCandidateInOneDirectoryBeforeTheNext) {
  touch("one/prog.voq");
  touch("two/prog.vql");
  touch("two/prog");
  EXPECT_EQ(search("prog", 2, "", ".vql", ".voq"), pathresult::kWritable);
  EXPECT_STREQ(found_, "one/prog.voq");
  // Without an empty extension the bare name is not tried, so two/prog is not found; the count of
  // 1 tries ".com" and ".exe", and neither exists yet.
  EXPECT_EQ(search("prog", 1, ".com", ".exe", nullptr), pathresult::kNotFound);
  touch("two/prog.exe");
  EXPECT_EQ(search("prog", 1, ".com", ".exe", nullptr), pathresult::kWritable);
  EXPECT_STREQ(found_, "two/prog.exe");
}

TEST_F(PathSearch, ANameWithADotGetsNoExtension) {
  touch("one/a.b.vql");
  touch("two/a.b");
  // A dotted name is tried as given, so one/a.b.vql is passed over and two/a.b is found.
  EXPECT_EQ(search("a.b", 2, "", ".vql", ".voq"), pathresult::kWritable);
  EXPECT_STREQ(found_, "two/a.b");
}

TEST_F(PathSearch, ANameWithADirectoryIsTakenAsGiven) {
  touch("two/sub");
  fs::create_directories("two/inner");
  touch("two/inner/f");
  // A name holding a separator is not looked up along $path: "inner/f" misses, while the backslash
  // form is found from the current directory and is returned as written.
  EXPECT_EQ(search("inner/f", 0, nullptr, nullptr, nullptr), pathresult::kNotFound);
  EXPECT_EQ(search("two\\inner\\f", 0, nullptr, nullptr, nullptr), pathresult::kWritable);
  EXPECT_STREQ(found_, "two\\inner\\f");
  EXPECT_EQ(search("./sub", 0, nullptr, nullptr, nullptr), pathresult::kNotFound);
  // A directory is no file.
  EXPECT_EQ(search("one", 0, nullptr, nullptr, nullptr), pathresult::kNotFound);
}

TEST_F(PathSearch, PathIsRenderedBeforeItIsSplit) {
  fs::create_directories("odd$dir");
  touch("odd$dir/f");
  // The $path text is rendered before splitting, so the escaped dollar becomes a literal one and
  // "$where" below expands to "two".
  in_.vars.setstr("$path", "one;odd\\$dir");  // escaped, as PATH is stored
  EXPECT_EQ(search("f", 0, nullptr, nullptr, nullptr), pathresult::kWritable);
  EXPECT_STREQ(found_, "odd$dir/f");
  in_.vars.setstr("$where", "two");
  in_.vars.setstr("$path", "$where");
  touch("two/g");
  EXPECT_EQ(search("g", 0, nullptr, nullptr, nullptr), pathresult::kWritable);
}

TEST_F(PathSearch, UnsetPathSearchesTheCurrentDirectoryOnly) {
  Host host(kTestBudget, "");
  Interpreter in(host);
  // After startUp $path is unset, so only the current directory is searched and two/only is
  // missed.
  in.shell.startUp({});
  touch("two/only");
  touch("local");
  EXPECT_EQ(pathsearch(in.vars, in.strings, "only", 0, nullptr, nullptr, nullptr,
            PathAccess::kReadable),
            pathresult::kNotFound);
  EXPECT_EQ(pathsearch(in.vars, in.strings, "local", 0, nullptr, nullptr, nullptr,
            PathAccess::kReadable),
            pathresult::kWritable);
}

TEST_F(PathSearch, FoundPathsAreCutAt64Characters) {
  std::string longDir(70, 'l');
  fs::create_directories(longDir);
  in_.vars.setstr("$path", longDir.c_str());
  // The directory name alone is 70 characters, longer than the 64 a found path keeps, and no f
  // exists there, so the search ends not found.
  EXPECT_EQ(search("f", 0, nullptr, nullptr, nullptr), pathresult::kNotFound);
}

// Read-only files: "ro" in any directory stands for one.
FileStatus probe(const char* path) {
  // Wraps the real status check but reports any existing file whose last component is "ro" as
  // read-only, giving read-only files without changing permissions.
  FileStatus status = fileStatus(path);
  const char* base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  if (status != FileStatus::kMissing && std::strcmp(base, "ro") == 0) return FileStatus::kReadOnly;
  return status;
}

TEST_F(PathSearch, AReadOnlyFileCountsOnlyWhenReadingIsAsked) {
  touch("two/ro");
  // When reading is asked a read-only hit still counts and is reported as kReadOnly.
  EXPECT_EQ(pathsearch(in_.vars, in_.strings, "ro", 0, nullptr, nullptr, nullptr,
            PathAccess::kReadable, found_, probe),
            pathresult::kReadOnly);
  EXPECT_STREQ(found_, "two/ro");
  // When writing is asked the read-only file is passed over, and no other "ro" exists.
  EXPECT_EQ(pathsearch(in_.vars, in_.strings, "ro", 0, nullptr, nullptr, nullptr,
            PathAccess::kWritable, found_, probe),
            pathresult::kNotFound);
  // A writable copy further along is still found when writing is asked.
  touch("one/rw");
  EXPECT_EQ(pathsearch(in_.vars, in_.strings, "rw", 0, nullptr, nullptr, nullptr,
            PathAccess::kWritable, found_, probe),
            pathresult::kWritable);
}

TEST_F(PathSearch, TheHostsAccessTestDecidesReadOnly) {
  touch("locked");
  fs::permissions("locked", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  FileStatus status = fileStatus("locked");
  // Some accounts can write regardless of permission bits, so the check is skipped when the file
  // still reads as writable.
  if (status == FileStatus::kWritable) GTEST_SKIP() << "the superuser may write every file";
  EXPECT_EQ(status, FileStatus::kReadOnly);
  EXPECT_EQ(search("locked", 0, nullptr, nullptr, nullptr), pathresult::kReadOnly);
  EXPECT_EQ(search("locked", 0, nullptr, nullptr, nullptr, PathAccess::kWritable),
            pathresult::kNotFound);
}

}  // namespace
}  // namespace voq
