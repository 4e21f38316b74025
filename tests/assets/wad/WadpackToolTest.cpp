// The wadpack tool run as a user runs it: archives it writes read back through WADFile,
// extraction that never leaves its target folder, check's findings and the messages and exit
// codes of wrong use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "ArchiveWriter.h"
#include "MemberNames.h"
#include "assets/wad/WADFile.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Vantor::Asset::WADFile;
using VantorTest::ReadFileBytes;
using VantorTest::WriteFileBytes;

// The status stays -1 if the command didn't end in a normal exit, which matches none of the exit
// codes the tests expect.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// is written by closing the quotes, adding an escaped quote and opening them again: it's becomes
// 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs wadpack in the folder with the arguments.
ToolRun Wadpack(const std::string& folder, const std::vector<std::string>& args) {
    // The output files must stay out of what is being packed. A folder with a trailing slash gets
    // them as hidden files inside it, next to the data folder; "data/sub" without one gets
    // data/sub.wadpack-out, beside the folder that a "." argument packs.
    const std::string out = folder + ".wadpack-out";
    const std::string err = folder + ".wadpack-err";
    std::string command = "cd " + ShellQuoted(folder) + " && " + ShellQuoted(WADPACK_EXE);
    for (const std::string& arg : args) {
        command += " " + ShellQuoted(arg);
    }
    // The shell opens these files after the cd, so a relative folder would make them resolve
    // against the new directory. Callers need to pass an absolute path.
    command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err);
    const int raw = std::system(command.c_str());
    ToolRun run;
    // std::system returns a wait status, not the exit code, so the code has to be unpacked before
    // it is compared.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

// A folder of files to pack: one at the top, two below, one of them empty.
std::string MakeInputs() {
    const std::string dir = VantorTest::MakeScratchDir("wadpack");
    fs::create_directories(dir + "data/sub");
    EXPECT_TRUE(WriteFileBytes(dir + "data/top.txt", "top"));
    // The explicit length is needed because the text starts with a zero byte; without it the
    // string would be empty.
    EXPECT_TRUE(WriteFileBytes(dir + "data/sub/Inner.bin", std::string("\0\1\2\3", 4)));
    EXPECT_TRUE(WriteFileBytes(dir + "data/sub/empty", ""));
    return dir;
}

// Copies the bytes out while the stream is open, since the members of a disk archive share one
// buffer and the next OpenEntry may overwrite them.
std::string Member(WADFile& wad, const std::string& name) {
    Tamb::IO::MemoryStream stream = wad.OpenEntry(wad.FindEntry(name));
    return std::string(reinterpret_cast<const char*>(stream.Data()),
                       static_cast<std::size_t>(stream.GetSize()));
}

TEST(WadpackToolTest, CreatedArchiveReadsBackAndExtractsToTheSameFiles) {
    const std::string dir = MakeInputs();
    const ToolRun created = Wadpack(dir, {"create", "out.wad", "data"});
    ASSERT_EQ(created.status, 0) << created.err;
    // Seven bytes are 3 from top.txt, 4 from Inner.bin and none from the empty file, which still
    // counts as a member.
    EXPECT_EQ(created.out, "out.wad: 3 members, 7 bytes of data\n");

    const std::string bytes = ReadFileBytes(dir + "out.wad");
    EXPECT_EQ(bytes.substr(0, 23), WadPack::kHeader);
    WADFile wad;
    ASSERT_TRUE(wad.Open(dir + "out.wad"));
    ASSERT_EQ(wad.EntryCount(), 3);
    // Folders in name order, '\' between folders; members in the order of the directory.
    EXPECT_EQ(wad.EntryName(0), "data\\sub\\Inner.bin");
    EXPECT_EQ(wad.EntryName(1), "data\\sub\\empty");
    EXPECT_EQ(wad.EntryName(2), "data\\top.txt");
    EXPECT_EQ(Member(wad, "data/sub/inner.bin"), std::string("\0\1\2\3", 4));
    EXPECT_EQ(Member(wad, "DATA\\TOP.TXT"), "top");
    // Together with the next check this shows that the data follows the directory at once and
    // nothing trails it. The names take 18, 14 and 12 bytes, so the directory ends at 27 + 48 + 44
    // = 119 and the file at 126.
    EXPECT_EQ(wad.EntryOffset(0), wad.DirectoryEnd());
    EXPECT_EQ(wad.DirectoryEnd() + wad.TotalSize(), bytes.size());

    const ToolRun listed = Wadpack(dir, {"list", "out.wad"});
    EXPECT_EQ(listed.status, 0);
    // The size is right-aligned in ten columns, then come two spaces and the name as stored, with
    // its backslashes.
    EXPECT_NE(listed.out.find("         4  data\\sub\\Inner.bin\n"), std::string::npos)
        << listed.out;
    EXPECT_EQ(Wadpack(dir, {"check", "out.wad"}).status, 0);

    const ToolRun extracted = Wadpack(dir, {"extract", "out.wad", "-C", "copy"});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    // The paths are spelled as in the input folder, so this also checks that stored backslashes
    // become folders again and that the case of names is kept. The existence check comes first
    // because an empty file's contents alone might not tell it from a missing one.
    for (const char* file : {"data/top.txt", "data/sub/Inner.bin", "data/sub/empty"}) {
        ASSERT_TRUE(fs::exists(dir + "copy/" + file)) << file;
        EXPECT_EQ(ReadFileBytes(dir + "copy/" + file), ReadFileBytes(dir + file)) << file;
    }
    // The name given selects the member without regard to case or separator, but the file is
    // written under its stored name, data/top.txt. Folders of members that weren't asked for must
    // not appear.
    const ToolRun one = Wadpack(dir, {"extract", "out.wad", "-C", "one", "DATA/TOP.TXT"});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(ReadFileBytes(dir + "one/data/top.txt"), "top");
    EXPECT_FALSE(fs::exists(dir + "one/data/sub"));
}

TEST(WadpackToolTest, MembersAreNamedRelativeToTheBaseFolder) {
    const std::string dir = MakeInputs();
    // With -C the inputs are looked up in data and named from there, so "data" is not part of any
    // name. The members follow the order of the arguments: top.txt stays ahead of sub, although
    // packing the whole folder puts sub first.
    ASSERT_EQ(Wadpack(dir, {"create", "a.wad", "-C", "data", "top.txt", "sub"}).status, 0);
    // Here the base is the current folder, data/sub. The input ../top.txt lies outside it, and "."
    // adds no folder name of its own.
    ASSERT_EQ(Wadpack(dir + "data/sub", {"create", "../../b.wad", "../top.txt", "."}).status, 0);
    WADFile a;
    ASSERT_TRUE(a.Open(dir + "a.wad"));
    EXPECT_EQ(a.EntryName(0), "top.txt");
    EXPECT_EQ(a.EntryName(1), "sub\\Inner.bin");
    // Inputs outside the base are named from their last part.
    WADFile b;
    ASSERT_TRUE(b.Open(dir + "b.wad"));
    EXPECT_EQ(b.EntryName(0), "top.txt");
    EXPECT_EQ(b.EntryName(1), "Inner.bin");
}

// Wrong use says what is wrong; a failed create leaves an earlier archive as it was.
TEST(WadpackToolTest, WrongUseAndBadInput) {
    const std::string dir = MakeInputs();
    ASSERT_TRUE(WriteFileBytes(dir + "short.wad", "too short"));
    // Not a valid archive on purpose: the create cases below name it as their output and fail, and
    // its text must still be there at the end.
    ASSERT_TRUE(WriteFileBytes(dir + "old.wad", "old archive"));
    fs::create_directories(dir + "case");
    ASSERT_TRUE(WriteFileBytes(dir + "case/A.txt", "1"));
    // Two files whose names differ only in case need a case-sensitive file system. Lookup in an
    // archive ignores case, so only one of them could ever be found and create has to refuse both.
    ASSERT_TRUE(WriteFileBytes(dir + "case/a.txt", "2"));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Status 2 stands for a wrong command line, 1 for a command that was understood but failed,
    // and 0 for a request for help. Some cases name archives this test doesn't make, such as
    // a.wad; they still expect 2, because the arguments are checked before any file is opened.
    const Case cases[] = {
        {{}, 2, "Usage: wadpack create"},
        {{"--help"}, 0, "Exit status"},
        {{"list", "-h"}, 0, "Exit status"},
        {{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"pack", "x.wad"}, 2, "unknown command 'pack'"},
        {{"list"}, 2, "list: the archive is missing"},
        {{"list", "-C", "x", "a.wad"}, 2, "list: unknown option '-C'"},
        {{"extract", "a.wad", "-C"}, 2, "-C needs a folder"},
        {{"create", "new.wad"}, 2, "name the files or folders to pack"},
        {{"list", "missing.wad"}, 1, "cannot open 'missing.wad': no such file"},
        {{"check", "data"}, 1, "'data' is a folder, not an archive"},
        {{"list", "short.wad"}, 1, "'short.wad' is not a WAD archive"},
        {{"create", "old.wad", "data", "nothing"},
         1,
         "cannot pack 'nothing': no such file or folder; no archive written"},
        {{"create", "old.wad", "case"}, 1, "would both be the member"},
        {{"create", "nofolder/x.wad", "data"}, 1, "cannot write 'nofolder/x.wad'"},
        {{"create", "x.wad", "-C", "nofolder", "data"}, 1, "the folder 'nofolder' does not exist"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Wadpack(dir, c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(run.status, c.status) << shown << ": " << run.err;
        // Help that was asked for goes to standard output, while complaints go to standard error,
        // including the usage text shown when no command is given.
        const std::string& text = c.status == 0 ? run.out : run.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << shown << ": " << text;
    }
    EXPECT_EQ(ReadFileBytes(dir + "old.wad"), "old archive");
    // A base folder that doesn't exist must stop create before it leaves an output file behind.
    EXPECT_FALSE(fs::exists(dir + "x.wad"));
}

// A hostile archive: every member that would land outside the target is refused and the rest
// are written; nothing appears outside the target, not even through a link already in it.
TEST(WadpackToolTest, ExtractionNeverLeavesTheTargetFolder) {
    const std::string dir = VantorTest::MakeScratchDir("wadpack-hostile");
    fs::create_directories(dir + "target");
    fs::create_directories(dir + "outside");
    // This link makes the text of a name insufficient as a test: link\through has no ".." and
    // isn't absolute, yet writing it would land in outside.
    fs::create_directory_symlink(dir + "outside", dir + "target/link");
    // The order matters, because the data of the last two members is set by position below: index
    // 8 is ok\fine.txt and the last is the name with a zero byte, whose length of 9 is given so
    // that it isn't cut at "zero".
    const std::vector<std::string> names = {"../escaped",    "..\\up",
                                            "/tmp/absolute", "\\absolute",
                                            "C:\\drive",     "sub/../../escaped",
                                            "link\\through", "link",
                                            "ok\\fine.txt",  std::string("zero\0byte", 9)};
    std::vector<std::pair<std::string, std::string>> members;
    for (const std::string& name : names) {
        members.emplace_back(name, "EVIL");
    }
    members.back().second = "ok";
    members[8].second = "fine";
    ASSERT_TRUE(WriteFileBytes(dir + "hostile.wad", WadTest::PackedArchive(members)));

    const ToolRun run = Wadpack(dir, {"extract", "hostile.wad", "-C", "target"});
    // One refused member is enough for status 1, even though the remaining one is written.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFileBytes(dir + "target/ok/fine.txt"), "fine");
    EXPECT_TRUE(fs::is_empty(dir + "outside"));
    EXPECT_FALSE(fs::exists(dir + "escaped"));
    // A climbing name must not be stripped of its ".." and written inside the target either; it is
    // refused outright.
    EXPECT_FALSE(fs::exists(dir + "target/escaped"));
    // Relies on no file of this name being in /tmp before the test starts.
    EXPECT_FALSE(fs::exists("/tmp/absolute"));
    // The member called "link" must not replace the link with a regular file.
    EXPECT_TRUE(fs::is_symlink(dir + "target/link"));
    for (const char* says : {"refusing to extract '../escaped': it climbs out of the target folder",
                             "refusing to extract '..\\up'",
                             "refusing to extract '/tmp/absolute': it is an absolute path",
                             "refusing to extract 'C:\\drive': it starts with a drive letter",
                             "refusing to extract 'zero\\x00byte': the name holds a zero byte",
                             "cannot extract 'link\\through': 'link' is a symbolic link",
                             "cannot extract 'link': 'link' is a symbolic link"}) {
        EXPECT_NE(run.err.find(says), std::string::npos) << says << "\n" << run.err;
    }
    // Only ok\fine.txt passes; the other nine members are refused, each for its own name, without
    // ending the run.
    EXPECT_EQ(run.out, "extracted 1 of 10 members into target\n");
}

TEST(WadpackToolTest, CheckFindsWhatIsWrong) {
    const std::string dir = VantorTest::MakeScratchDir("wadpack-check");
    // Three entries with one-letter names put the data at 27 + 3 * 17 = 78, and the five data
    // bytes end the file at 83, the numbers the expected messages quote.
    const std::uint32_t data = 27 + 3 * (16 + 1);
    struct Case {
        const char* what;
        std::string bytes;
        const char* finds;
    };
    // In "outside", offset 4294967295 plus size 2 would wrap to 1 in 32 bits. In "overlap", a
    // covers 78 to 81 and b starts at 80. In "directory", a begins at 20, inside the 23-byte
    // header. The last case states a count of 3 but holds a single entry.
    const Case cases[] = {
        {"outside",
         WadTest::ArchiveBytes({{"a", data, 4}, {"b", data + 4, 1}, {"c", 0xFFFFFFFFu, 2}},
                               "12345"),
         "problem: 'c' lies outside the file (offset 4294967295, size 2, file size 83)"},
        {"overlap",
         WadTest::ArchiveBytes({{"a", data, 4}, {"b", data + 2, 3}, {"c", 0, 0}}, "12345"),
         "problem: 'b' overlaps 'a'"},
        {"directory",
         WadTest::ArchiveBytes({{"a", 20, 4}, {"b", data, 1}, {"c", data, 0}}, "12345"),
         "problem: 'a' overlaps the header or directory (offset 20, directory ends at 78)"},
        {"duplicate",
         WadTest::ArchiveBytes({{"a", data, 4}, {"A", data + 4, 1}, {"c", 0, 0}}, "12345"),
         "problem: 'A' has the same name as 'a', which hides it"},
        {"cut", WadTest::ArchiveBytes({{"a", data, 4}}, "", 3),
         "problem: the directory is cut short: only 1 of its 3 entries are complete"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir + "x.wad", c.bytes));
        const ToolRun run = Wadpack(dir, {"check", "x.wad"});
        EXPECT_EQ(run.status, 1) << c.what;
        // Searches for the one finding instead of comparing the whole output, because a case can
        // cause others too. Findings go to standard output and the closing summary to standard
        // error.
        EXPECT_NE(run.out.find(c.finds), std::string::npos) << c.what << ":\n" << run.out;
        EXPECT_NE(run.err.find("found"), std::string::npos) << c.what;
    }
    // Uses the file the loop wrote last, the one with the cut directory, so that case has to stay
    // at the end of the table.
    const ToolRun cut = Wadpack(dir, {"list", "x.wad"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("the archive is damaged"), std::string::npos) << cut.err;
}

// From a cut directory the whole entries are extracted and the cut one is refused.
TEST(WadpackToolTest, ExtractFromACutDirectory) {
    const std::string dir = VantorTest::MakeScratchDir("wadpack-cut");
    // "ok" is two bytes of the header; "cut" ends inside its offset.
    const std::string whole = WadTest::ArchiveBytes({{"ok", 0, 2}, {"cut", 0, 0}});
    // Twelve bytes follow the name "cut", so dropping ten leaves two bytes of its offset, while
    // the entry for "ok" before it stays whole.
    ASSERT_TRUE(WriteFileBytes(dir + "x.wad", whole.substr(0, whole.size() - 10)));
    const ToolRun run = Wadpack(dir, {"extract", "x.wad", "-C", "out"});
    EXPECT_EQ(run.status, 1);
    // The member points at offset 0, so its contents are the first two header bytes. Extraction
    // accepts this, although check reports a member overlapping the header as a problem.
    EXPECT_EQ(ReadFileBytes(dir + "out/ok"), "hh");
    EXPECT_FALSE(fs::exists(dir + "out/cut"));
    EXPECT_NE(run.err.find("cannot extract 'cut': its directory entry is cut short"),
              std::string::npos)
        << run.err;
}

TEST(WadpackToolTest, NameSafety) {
    const std::pair<std::string, bool> cases[] = {
        {"gfx\\sprites.tga", true},
        {"a/b/c", true},
        {"./a", true},
        {"a..b", true},
        {"..a", true},
        {"", false},
        {"..", false},
        {"a\\..", false},
        {"a/../b", false},
        {"/a", false},
        {"\\a", false},
        {"c:a", false},
        {"Z:\\a", false},
        {".", false},
        {"a\\.\\", true},
        {std::string("a\0", 2), false},
    };
    for (const auto& [name, safe] : cases) {
        EXPECT_EQ(WadPack::UnsafeReason(name).empty(), safe) << WadPack::Printable(name);
    }
}

}  // namespace
