// Helpers shared by the test executables: scratch folders and paths into the source tree.
// Every test executable runs with SDL's headless drivers and with the XDG folders (registry
// stand-in, shell folders) pointed at a scratch folder of its own, so no test touches the
// user's files.
#pragma once

#include <string>

namespace VantorTest {

// A new, empty folder below the build's scratch area, ending with '/'.
std::string MakeScratchDir(const std::string& hint);

// Absolute path of a file in the source tree, e.g. SourcePath("tests/graphics/fixtures/a.bmp").
std::string SourcePath(const std::string& relative);

// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Writes bytes to a file, replacing it; false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace VantorTest
