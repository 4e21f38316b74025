// wadpack: creates, lists, extracts and checks WAD archives.
// Exit status: 0 done, 1 the archive or a file could not be handled, 2 wrong usage.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveReader.h"
#include "ArchiveWriter.h"
#include "MemberNames.h"

namespace {

// Turns a command line into one archive operation and an exit status. main answers help and
// version requests first, then picks the command, has ParseArguments sort the words after it into
// an Arguments, and hands that to Create, List, Extract or Check, whose return value ends the
// process. The commands share no state; each builds its own Archive or member list and leaves the
// archive work to WadPack. Failures come back from there as a non-empty string, which goes to
// stderr through Error, while listings and totals go to stdout.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageLines =
    "Usage: wadpack create ARCHIVE [-C FOLDER] INPUT...\n"
    "       wadpack list ARCHIVE\n"
    "       wadpack extract ARCHIVE [-C FOLDER] [MEMBER...]\n"
    "       wadpack check ARCHIVE\n";

// Kept apart from kUsageLines because a bare "wadpack" prints only the short usage, on stderr. The
// leading blank line separates the two when --help prints both.
constexpr const char* kHelp =
    "\n"
    "Packs data files into a WAD archive, the engine's one-file store of many files,\n"
    "and takes them out again.\n"
    "\n"
    "Commands:\n"
    "  create   pack files and folders (with everything below them) into a new archive,\n"
    "           replacing ARCHIVE. A member is named by its input's path relative to\n"
    "           FOLDER (default: the current folder), with '\\' between folders, e.g.\n"
    "           gfx\\sprites.tga; an input outside FOLDER is named from its last part.\n"
    "  list     show each member's offset, size and name.\n"
    "  extract  write every member, or the named ones, below FOLDER (default: the\n"
    "           current folder, created when missing). Names are matched without regard\n"
    "           to case. Members whose names are absolute, start with a drive letter or\n"
    "           climb out with \"..\" are refused, and symbolic links are never followed.\n"
    "  check    make sure every member lies inside the file, no members overlap each\n"
    "           other or the directory, and no two names are the same to the engine.\n"
    "\n"
    "Options:\n"
    "  -C FOLDER     the folder to pack from (create) or to extract into (extract)\n"
    "  -h, --help    show this help\n"
    "  --version     show the program and archive format version\n"
    "\n"
    "Exit status: 0 on success, 1 when the archive or a file could not be handled\n"
    "(including problems found by check), 2 for wrong usage.\n";

// The text is passed as an argument to "%s", never as the format itself, so a '%' in a path or
// member name prints as it stands.
void Error(const std::string& text) {
    std::fprintf(stderr, "wadpack: %s\n", text.c_str());
}

// Returns kUsage so that callers can report and leave in a single return statement.
int UsageError(const std::string& text) {
    Error(text);
    std::fprintf(stderr, "Try 'wadpack --help' for more information.\n");
    return kUsage;
}

// rest holds the inputs for create and the member names for extract; list and check require it to
// be empty. folderGiven tells an explicit -C "" from no -C at all, which an empty folder string
// alone could not.
struct Arguments {
    std::string archive;
    std::string folder;
    bool folderGiven = false;
    std::vector<std::string> rest;
};

// Reads "ARCHIVE [-C FOLDER] [more...]" after the command; "--" ends the options.
bool ParseArguments(const std::string& command, const std::vector<std::string>& args,
                    bool takesFolder, Arguments& out, int& status) {
    bool options = true;
    std::vector<std::string> plain;
    // Options and plain words may come in any order, so "a.wad x -C out" and "-C out a.wad x" give
    // the same result. Plain words are gathered first and split into archive and rest only after
    // the loop.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "-C" && takesFolder) {
            if (i + 1 >= args.size()) {
                status = UsageError(command + ": -C needs a folder");
                return false;
            }
            // Takes the next word whatever it looks like and steps past it, so it is not read
            // again as an option or input. When -C is repeated, the last one wins.
            out.folder = args[++i];
            out.folderGiven = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            status = UsageError(command + ": unknown option '" + arg + "'");
            return false;
        } else {
            plain.push_back(arg);
        }
    }
    if (plain.empty()) {
        status = UsageError(command + ": the archive is missing");
        return false;
    }
    out.archive = plain.front();
    out.rest.assign(plain.begin() + 1, plain.end());
    return true;
}

int Create(const Arguments& args) {
    if (args.rest.empty()) {
        return UsageError("create: name the files or folders to pack");
    }
    const std::filesystem::path base = args.folderGiven ? args.folder : ".";
    std::error_code ec;
    // The overload with an error code returns false instead of throwing, so a folder that cannot
    // be examined gets the same message as a missing one.
    if (!std::filesystem::is_directory(base, ec)) {
        Error("create: the folder '" + base.string() + "' does not exist");
        return kFailed;
    }
    const WadPack::PackResult packed = WadPack::CollectMembers(base, args.rest, args.archive);
    // Warnings are shown before the error is looked at, so the user sees what was left out even
    // when packing stops.
    for (const std::string& warning : packed.warnings) {
        Error("warning: " + warning);
    }
    if (!packed.error.empty()) {
        Error(packed.error + "; no archive written");
        return kFailed;
    }
    if (const std::string error = WadPack::WriteArchive(args.archive, packed.members);
        !error.empty()) {
        Error(error + "; no archive written");
        return kFailed;
    }
    std::uint64_t bytes = 0;
    for (const WadPack::Member& member : packed.members) {
        bytes += member.size;
    }
    std::printf("%s: %zu members, %llu bytes of data\n", args.archive.c_str(),
                packed.members.size(), static_cast<unsigned long long>(bytes));
    return kOk;
}

bool OpenOrSay(const std::string& path, WadPack::Archive& archive) {
    if (const std::string error = WadPack::OpenArchive(path, archive); !error.empty()) {
        Error(error);
        return false;
    }
    return true;
}

// Returns true when the directory is cut. It only reports; the caller decides whether to carry on,
// and both callers still handle the entries they can while ending with kFailed.
bool SayIfCut(const Arguments& args, const WadPack::Archive& archive) {
    if (!archive.wad.IsDirectoryTruncated()) {
        return false;
    }
    Error(args.archive + ": the archive is damaged, its directory is cut short (only " +
          std::to_string(archive.wad.CompleteEntryCount()) + " of " +
          std::to_string(archive.wad.DeclaredEntryCount()) +
          " entries are complete); see 'wadpack check'");
    return true;
}

int List(const Arguments& args) {
    if (!args.rest.empty()) {
        return UsageError("list: unexpected argument '" + args.rest.front() + "'");
    }
    WadPack::Archive archive;
    if (!OpenOrSay(args.archive, archive)) {
        return kFailed;
    }
    std::printf("%10s %10s  %s\n", "offset", "size", "name");
    for (const auto& entry : archive.wad.Directory()) {
        std::printf("%10u %10u  %s\n", entry.offset, entry.size,
                    WadPack::Printable(entry.name).c_str());
    }
    // Called after the table, so a damaged archive still has its entries listed before the message
    // and the failing status.
    return SayIfCut(args, archive) ? kFailed : kOk;
}

int Extract(const Arguments& args) {
    WadPack::Archive archive;
    if (!OpenOrSay(args.archive, archive)) {
        return kFailed;
    }
    // failed starts from the state of the directory and is only ever set to true afterwards. One
    // bad member therefore does not stop the others, but the exit status still shows it.
    bool failed = SayIfCut(args, archive);
    std::vector<int> chosen;
    // chosen holds directory indices, in directory order for a full extraction and in command-line
    // order for named members. A name given twice is added twice and counts twice in the final
    // total.
    if (args.rest.empty()) {
        for (int i = 0; i < archive.wad.EntryCount(); ++i) {
            chosen.push_back(i);
        }
    }
    for (const std::string& name : args.rest) {
        const int index = archive.wad.FindEntry(name);
        if (index < 0) {
            Error("extract: the archive holds no member '" + WadPack::Printable(name) + "'");
            failed = true;
        } else {
            chosen.push_back(index);
        }
    }
    WadPack::TargetFolder target;
    const std::string folder = args.folderGiven ? args.folder : ".";
    if (const std::string error = target.Open(folder); !error.empty()) {
        Error(error);
        return kFailed;
    }
    int written = 0;
    for (const int index : chosen) {
        const auto& entry = archive.wad.Directory()[static_cast<std::size_t>(index)];
        const std::string shown = "'" + WadPack::Printable(entry.name) + "'";
        // This matters when every entry is chosen, since a lookup by name already yields the first
        // match. A skipped duplicate does not set failed: with three members, two of them sharing
        // a name, the run can end with "extracted 2 of 3" and status 0.
        if (archive.wad.FindEntry(entry.name) != index) {
            // The engine only ever sees the first of equal names.
            Error("warning: skipping " + shown + ": an earlier member has the same name");
            continue;
        }
        // Indices start at 0, so with 3 complete entries 0 to 2 pass and 3 is refused. This comes
        // before the bounds test because the offset and size of an incomplete entry mean nothing.
        if (index >= archive.wad.CompleteEntryCount()) {
            Error("cannot extract " + shown + ": its directory entry is cut short");
            failed = true;
            continue;
        }
        if (!WadPack::IsInside(entry, archive.fileSize)) {
            Error("cannot extract " + shown + ": it lies outside the archive (offset " +
                  std::to_string(entry.offset) + ", size " + std::to_string(entry.size) +
                  ", file size " + std::to_string(archive.fileSize) + ")");
            failed = true;
            continue;
        }
        // The stream must outlive the Write call below, which gets a raw pointer to its data.
        // Being local to the loop body, it is released before the next member is opened.
        Tamb::IO::MemoryStream member = archive.wad.OpenEntry(index);
        if (!member.IsOpen()) {
            Error("cannot read " + shown + " from " + args.archive);
            failed = true;
            continue;
        }
        // Write gets the stored name, not the printable form in shown, which may have bytes
        // replaced by \xNN and is meant for messages only.
        if (const std::string error =
                target.Write(entry.name, member.Data(), static_cast<std::size_t>(member.GetSize()));
            !error.empty()) {
            Error(error);
            failed = true;
            continue;
        }
        ++written;
    }
    std::printf("extracted %d of %zu members into %s\n", written, chosen.size(), folder.c_str());
    return failed ? kFailed : kOk;
}

int Check(const Arguments& args) {
    if (!args.rest.empty()) {
        return UsageError("check: unexpected argument '" + args.rest.front() + "'");
    }
    WadPack::Archive archive;
    if (!OpenOrSay(args.archive, archive)) {
        return kFailed;
    }
    // SayIfCut is not needed here, because CheckArchive lists a cut directory among its problems.
    const std::vector<std::string> problems = WadPack::CheckArchive(archive);
    for (const std::string& problem : problems) {
        std::printf("problem: %s\n", problem.c_str());
    }
    // The problems themselves are on stdout and their count goes to stderr, so redirected output
    // holds just the findings.
    if (!problems.empty()) {
        Error(args.archive + ": " + std::to_string(problems.size()) +
              (problems.size() == 1 ? " problem" : " problems") + " found");
        return kFailed;
    }
    std::printf("%s: ok, %d members, %llu bytes of data\n", args.archive.c_str(),
                archive.wad.EntryCount(), static_cast<unsigned long long>(archive.wad.TotalSize()));
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty()) {
        std::fputs(kUsageLines, stderr);
        std::fprintf(stderr, "Try 'wadpack --help' for more information.\n");
        return kUsage;
    }
    // Scans all the words before the command is looked at, so "wadpack extract a.wad --help" shows
    // help instead of an unknown option error. Stopping at "--" lets a member or file named "-h"
    // be given after it.
    for (const std::string& arg : all) {
        if (arg == "--") {
            break;
        }
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsageLines, stdout);
            std::fputs(kHelp, stdout);
            return kOk;
        }
        if (arg == "--version") {
            std::printf("wadpack 1 (archive header \"%s\")\n", WadPack::kHeader);
            return kOk;
        }
    }
    // Only the first word can be the command, so options such as -C must follow it.
    const std::string& command = all.front();
    const std::vector<std::string> rest(all.begin() + 1, all.end());
    Arguments args;
    int status = kOk;
    if (command == "create" || command == "extract") {
        if (!ParseArguments(command, rest, true, args, status)) {
            // ParseArguments has already printed the reason and set status, so nothing more is
            // said here.
            return status;
        }
        return command == "create" ? Create(args) : Extract(args);
    }
    if (command == "list" || command == "check") {
        if (!ParseArguments(command, rest, false, args, status)) {
            return status;
        }
        return command == "list" ? List(args) : Check(args);
    }
    // Only chooses the wording: "-x" is called an unknown option, while "pack" or a lone "-" is
    // called an unknown command. Both return kUsage.
    if (command.size() > 1 && command[0] == '-') {
        return UsageError("unknown option '" + command + "'");
    }
    return UsageError("unknown command '" + command + "' (use create, list, extract or check)");
}
