// CWADFileSystem: a search path for data files, plain folders first, then WAD archives, each in
// the order they were added. Readers that take a stream can so be pointed at archived data
// without change.
//
// One instance serves the process (Instance(), created on first use, its lists kept until the
// process ends); tests build their own. The file system owns the archives it opens.
//
// OpenFile hands out a file stream over the whole archive, positioned at the member: reading
// runs on past the member's end, so callers must know how much to read. ReadFile is the bounded
// form: exactly the loose file's or the member's bytes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/wad/WADFile.h"
#include "foundation/io/ByteBuffer.h"
#include "foundation/io/FileStream.h"

namespace Vantor::Asset {

class CWADFileSystem {
public:
    CWADFileSystem() = default;
    CWADFileSystem(const CWADFileSystem&) = delete;
    CWADFileSystem& operator=(const CWADFileSystem&) = delete;
    ~CWADFileSystem();

    static CWADFileSystem& Instance();

    void AddDirectory(const std::string& path);
    // True at once when an archive of exactly this path is listed; false when it cannot be read.
    bool AddArchive(const std::string& path);
    void RemoveArchive(const std::string& path);

    // A closed stream when no folder or archive holds the name.
    Tamb::IO::FileStream OpenFile(const std::string& name);
    // The whole loose file or archive member; false (and out empty) when none holds the name.
    bool ReadFile(const std::string& name, Tamb::IO::ByteBuffer& out);

private:
    // The loose file of that name in the first folder holding it.
    bool OpenLoose(const std::string& name, Tamb::IO::FileStream& stream) const;
    bool HasSources(const std::string& name) const;

    std::vector<std::string> directories_;
    std::vector<std::unique_ptr<WADFile>> archives_;
};

}  // namespace Vantor::Asset
