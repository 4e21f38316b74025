// rescomp: compiles a resource description into a C++ source file holding the resource table
// of an executable (default) or of a library (--library).
//   rescomp [--library] <description> <output.cpp>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/rescomp/ResourceEncoding.h"
#include "tools/rescomp/ResourceScript.h"

int main(int argc, char** argv) {
    int first = 1;
    bool library = false;
    if (argc > 1 && std::string(argv[1]) == "--library") {
        library = true;
        first = 2;
    }
    if (argc - first != 2) {
        std::fputs("usage: rescomp [--library] <description> <output.cpp>\n", stderr);
        return 2;
    }
    const std::string input = argv[first];
    const std::string output = argv[first + 1];
    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "rescomp: cannot read %s\n", input.c_str());
        return 1;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::size_t slash = input.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : input.substr(0, slash);
    ResComp::ResourceScript script;
    std::string error;
    if (!ResComp::Parse(text.str(), folder, script, error)) {
        std::fprintf(stderr, "rescomp: %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    const std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
    const std::string source = ResComp::GenerateSource(ResComp::Compile(script), library, name);
    // Written through a temporary file, so a failed run never leaves half a source behind.
    const std::string temporary = output + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !(out << source) || !(out.close(), out)) {
        std::fprintf(stderr, "rescomp: cannot write %s\n", output.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "rescomp: cannot write %s\n", output.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
