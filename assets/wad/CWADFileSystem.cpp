/*
 * Finds files by name, first in the loose directories and then in the archives, and hands them out
 * as an open stream or a filled buffer. Directories and archives are each searched in the order
 * they were added, so an earlier source hides a later one holding the same name. OpenFile and
 * ReadFile share the source check and the loose search but treat archives differently: one
 * positions a stream on the archive file, the other copies the member out.
 */
#include "assets/wad/CWADFileSystem.h"

#include <algorithm>

#include "core/DebugOutput.h"

namespace Vantor::Asset {

using Tamb::IO::ByteBuffer;
using Tamb::IO::FileStream;

CWADFileSystem::~CWADFileSystem() = default;

CWADFileSystem& CWADFileSystem::Instance() {
    static CWADFileSystem instance;
    return instance;
}

void CWADFileSystem::AddDirectory(const std::string& path) {
    directories_.push_back(path);
}

bool CWADFileSystem::AddArchive(const std::string& path) {
    // Adding an archive again succeeds and keeps its first place in the search order.
    for (const auto& archive : archives_) {
        if (archive->ArchivePath() == path) {
            return true;
        }
    }
    archives_.push_back(std::make_unique<WADFile>());
    // An archive that fails to open is taken out again, so searches never meet it.
    if (!archives_.back()->Open(path)) {
        archives_.pop_back();
        return false;
    }
    return true;
}

void CWADFileSystem::RemoveArchive(const std::string& path) {
    std::erase_if(archives_, [&](const auto& archive) { return archive->ArchivePath() == path; });
}

bool CWADFileSystem::HasSources(const std::string& name) const {
    if (directories_.empty() && archives_.empty()) {
        DebugPrint("CWADFileSystem::OpenFile  No Source given when trying to open %s\n",
                   name.c_str());
        return false;
    }
    return true;
}

bool CWADFileSystem::OpenLoose(const std::string& name, FileStream& stream) const {
    for (const std::string& directory : directories_) {
        std::string path = directory;
        // The directories "data" and "data\" both turn a.txt into "data\a.txt"; an empty directory
        // leaves the name unchanged.
        if (!path.empty() && path.back() != '\\') {
            path += '\\';
        }
        path += name;
        if (stream.Open(path, Tamb::IO::kModeRead)) {
            return true;
        }
    }
    return false;
}

FileStream CWADFileSystem::OpenFile(const std::string& name) {
    FileStream stream;
    if (!HasSources(name) || OpenLoose(name, stream)) {
        return stream;
    }
    for (const auto& archive : archives_) {
        const int index = archive->FindEntry(name);
        if (index >= 0 && stream.Open(archive->ArchivePath(), Tamb::IO::kModeRead)) {
            // The stream spans the whole archive and merely starts at the entry, so its size and
            // end are not the entry's; the caller must know where to stop reading.
            stream.Seek(archive->EntryOffset(index), Tamb::IO::kSeekSet);
            return stream;
        }
    }
    DebugPrint("CWADFileSystem::OpenFile  File not found %s\n", name.c_str());
    return stream;
}

bool CWADFileSystem::ReadFile(const std::string& name, ByteBuffer& out) {
    // Cleared before any check, so a failed read never leaves earlier content behind.
    out.Clear();
    if (!HasSources(name)) {
        return false;
    }
    FileStream loose;
    if (OpenLoose(name, loose)) {
        const std::int64_t size = loose.GetSize();
        out.Resize(static_cast<std::size_t>(size));
        // An empty file succeeds with an empty buffer. A short read fails at once, without trying
        // the archives.
        if (size > 0 && loose.ReadBlock(out.Data(), out.Size()) != out.Size()) {
            out.Clear();
            return false;
        }
        return true;
    }
    for (const auto& archive : archives_) {
        const int index = archive->FindEntry(name);
        if (index < 0) {
            continue;
        }
        Tamb::IO::MemoryStream member = archive->OpenEntry(index);
        // An entry that does not open does not end the search; a later archive may still supply
        // the name.
        if (member.IsOpen()) {
            member.CopyTo(out);
            return true;
        }
    }
    DebugPrint("CWADFileSystem::OpenFile  File not found %s\n", name.c_str());
    return false;
}

}  // namespace Vantor::Asset
