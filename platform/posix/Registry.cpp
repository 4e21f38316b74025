// The registry stand-in: one tree per root key, kept in a text file of our own:
//
//   VantorRegistry 1
//   K <key path>                     a key, levels joined by '\'
//   V <type> =<value name> <hex>     a value of the key above
//
// Paths and names are percent-escaped (bytes up to ' ', '%', '=', and 0x7F and above), data is
// hex ("-" when empty). Lines that do not parse are skipped, so a damaged file loses only what is
// damaged.
#include "platform/Registry.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/File.h"
#include "platform/Process.h"

namespace Platform {
namespace {

// One key with the values and subkeys it owns, kept in the order they were added. Children sit
// behind unique_ptr, so a Node* stays good when siblings are added; erasing a child frees the
// whole branch below it.
struct Node {
    std::string name;
    std::vector<std::pair<std::string, RegValue>> values;
    std::vector<std::unique_ptr<Node>> children;

    // Case is ignored, so "Software" and "SOFTWARE" are one key, which keeps the spelling it was
    // created with.
    Node* Child(const std::string& childName) const {
        for (const auto& child : children) {
            if (strcasecmp(child->name.c_str(), childName.c_str()) == 0) {
                return child.get();
            }
        }
        return nullptr;
    }
    RegValue* Value(const std::string& valueName) {
        for (auto& value : values) {
            if (strcasecmp(value.first.c_str(), valueName.c_str()) == 0) {
                return &value.second;
            }
        }
        return nullptr;
    }
};

// A cached tree and the state its file had when the tree was last read or written; Open compares
// that state with the disk.
struct RootFile {
    Node tree;
    bool loaded = false;
    // Files are replaced whole (rename), so a new inode means a new version even when size and
    // the coarse modification time match.
    struct timespec modified {};
    off_t size = -1;
    ino_t inode = 0;
};

// The mutex covers the map and the trees in it. The helpers do not lock, so whoever calls them
// must hold it for as long as a node is in use.
struct RegistryState {
    std::mutex mutex;
    // Keyed by path, not by root, so a changed XDG_CONFIG_HOME gets its own tree. Adding entries
    // does not move the others, so the pointer from Open stays good under the lock.
    std::map<std::string, RootFile> byPath;
};
RegistryState& State() {
    static RegistryState state;
    return state;
}

std::string ConfigHome() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') {
        return config;
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

// Both slashes separate levels and empty levels drop out: "\Software//Game\" gives "Software" and
// "Game". No parts at all mean the root itself to Walk.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

// Parse splits lines at white space, so blanks must not reach the file: "Top Score" becomes
// "Top%20Score". '\' stays as it is, which lets Serialize escape a joined key path in one go.
std::string Escape(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == '%' || byte == '=' || byte >= 0x7F) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// False when a '%' is not followed by two hex digits; out may then hold part of the text.
bool Unescape(const std::string& text, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        // In "a%2" the '%' is at 1 and the size is 3, so the cut-off escape is refused; "a%20" has
        // size 4 and passes.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        *out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Empty data is written as "-", so every value line has its three fields.
std::string ToHex(const std::string& bytes) {
    static const char* const kHex = "0123456789abcdef";
    if (bytes.empty()) {
        return "-";
    }
    std::string out;
    for (const char c : bytes) {
        out += kHex[static_cast<unsigned char>(c) >> 4];
        out += kHex[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Reverses ToHex: "4142" gives "AB". An odd length or a character that is no hex digit fails.
bool FromHex(const std::string& hex, std::string* out) {
    out->clear();
    if (hex == "-") {
        return true;
    }
    if (hex.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        *out += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Deeper trees are refused: the tree is freed and written recursively.
constexpr std::size_t kMaxDepth = 512;

// Goes down from root one part at a time. With create, missing levels are added and *created
// becomes true; it is not reset here, so the caller starts it at false. Without create, a missing
// level gives null.
Node* Walk(Node& root, const std::vector<std::string>& parts, bool create, bool* created) {
    // Checked before the first step, so a path that is too deep leaves no half-made branch.
    if (parts.size() > kMaxDepth) {
        return nullptr;
    }
    Node* node = &root;
    for (const std::string& part : parts) {
        Node* child = node->Child(part);
        if (!child) {
            if (!create) {
                return nullptr;
            }
            node->children.push_back(std::make_unique<Node>());
            child = node->children.back().get();
            child->name = part;
            if (created) {
                *created = true;
            }
        }
        node = child;
    }
    return node;
}

// A K line makes its key current, adding missing levels, and the V lines after it fill that key
// until the next K line. The heading line is passed over because its first field is neither.
void Parse(const std::string& text, Node& root) {
    std::istringstream lines(text);
    std::string line;
    Node* current = nullptr;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "K") {
            std::string escaped;
            std::string path;
            fields >> escaped;
            // An unreadable or too deep path leaves no current key, so the values below it are
            // skipped instead of landing in the previous key.
            current =
                Unescape(escaped, &path) ? Walk(root, SplitPath(path), true, nullptr) : nullptr;
        } else if (kind == "V" && current) {
            std::uint32_t type = 0;
            std::string name;
            std::string hex;
            fields >> type >> name >> hex;
            std::string valueName;
            RegValue value;
            value.type = type;
            // A line short of fields or with a type that is no number sets fail. The '=' keeps a
            // nameless value readable: its field is "=" instead of missing.
            if (!fields.fail() && !name.empty() && name[0] == '=' &&
                Unescape(name.substr(1), &valueName) && FromHex(hex, &value.data)) {
                if (RegValue* existing = current->Value(valueName)) {
                    *existing = value;
                } else {
                    current->values.emplace_back(valueName, value);
                }
            }
        }
    }
}

// Writes a key's values right after its K line and before its subkeys, as Parse needs. Type 1,
// name "Name" and data "AB" give "V 1 =Name 4142". A key without values still gets its K line.
void Serialize(const Node& node, const std::string& path, std::string* out) {
    if (!path.empty()) {
        *out += "K " + Escape(path) + "\n";
        for (const auto& [name, value] : node.values) {
            *out += "V " + std::to_string(value.type) + " =" + Escape(name) + " " +
                    ToHex(value.data) + "\n";
        }
    }
    for (const auto& child : node.children) {
        Serialize(*child, path.empty() ? child->name : path + "\\" + child->name, out);
    }
}

// Makes the next Open see the file as unchanged. Size -1 records that there is no file.
void NoteFileState(const std::string& path, RootFile& file) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        file.modified = info.st_mtim;
        file.size = info.st_size;
        file.inode = info.st_ino;
    } else {
        file.modified = {};
        file.size = -1;
        file.inode = 0;
    }
}

// The tree of a root, read again when its file changed; null for an unknown root.
// Called with the state's mutex held.
RootFile* Open(HKEY root, std::string* pathOut) {
    const std::string path = RegistryFilePath(root);
    if (path.empty()) {
        return nullptr;
    }
    RootFile& file = State().byPath[path];
    struct stat info;
    const bool exists = stat(path.c_str(), &info) == 0;
    // A missing file counts as changed only if one was there before, so its deletion empties the
    // tree once and later calls keep what is cached.
    const bool changed =
        !file.loaded || (exists ? info.st_size != file.size || info.st_ino != file.inode ||
                                      info.st_mtim.tv_sec != file.modified.tv_sec ||
                                      info.st_mtim.tv_nsec != file.modified.tv_nsec
                                : file.size != -1);
    if (changed) {
        // This frees the old nodes, so no pointer into the tree may outlive the lock it was found
        // under.
        file.tree = Node{};
        std::string text;
        if (exists && ReadWholeFile(path, &text)) {
            Parse(text, file.tree);
        }
        file.loaded = true;
        NoteFileState(path, file);
    }
    *pathOut = path;
    return &file;
}

bool Save(const std::string& path, RootFile& file) {
    std::string text = "VantorRegistry 1\n";
    Serialize(file.tree, "", &text);
    const std::size_t slash = path.rfind('/');
    if (!CreateDirectories(path.substr(0, slash)) || !WriteWholeFile(path, text)) {
        return false;
    }
    // Without this the next Open would take our own write for a change and parse the file again.
    NoteFileState(path, file);
    return true;
}

}  // namespace

// The environment is read on each call. An unknown root gives an empty path, which Open turns into
// null and the public functions into failure or an empty result.
std::string RegistryFilePath(HKEY root) {
    const std::string home = ConfigHome();
    switch (root) {
        case HKEY_CURRENT_USER:
            return home + "/vantor/user.reg";
        case HKEY_CLASSES_ROOT:
            return home + "/vantor/classes.reg";
        case HKEY_LOCAL_MACHINE:
            return home + "/vantor-machine/machine.reg";
        case HKEY_USERS:
            return home + "/vantor-machine/users.reg";
        case HKEY_CURRENT_CONFIG:
            return home + "/vantor-machine/config.reg";
        default:
            return {};
    }
}

void RegistryDropCache() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().byPath.clear();
}

// Adds missing parent levels too. A key that already exists is a success and causes no write.
bool RegCreateKey(HKEY root, const std::string& subKey) {
    std::lock_guard<std::mutex> lock(State().mutex);
    std::string path;
    RootFile* file = Open(root, &path);
    if (!file) {
        return false;
    }
    bool created = false;
    if (!Walk(file->tree, SplitPath(subKey), true, &created)) {
        return false;
    }
    return !created || Save(path, *file);
}

bool RegKeyExists(HKEY root, const std::string& subKey) {
    std::lock_guard<std::mutex> lock(State().mutex);
    std::string path;
    RootFile* file = Open(root, &path);
    return file && Walk(file->tree, SplitPath(subKey), false, nullptr);
}

// Works from the parent, whose children vector owns the node, and takes the whole branch. An empty
// path has no last part, so the root itself cannot be deleted.
bool RegDeleteKey(HKEY root, const std::string& subKey) {
    std::lock_guard<std::mutex> lock(State().mutex);
    std::string path;
    RootFile* file = Open(root, &path);
    std::vector<std::string> parts = SplitPath(subKey);
    if (!file || parts.empty()) {
        return false;
    }
    const std::string last = parts.back();
    parts.pop_back();
    Node* parent = Walk(file->tree, parts, false, nullptr);
    if (!parent) {
        return false;
    }
    for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
        if (strcasecmp((*it)->name.c_str(), last.c_str()) == 0) {
            parent->children.erase(it);
            return Save(path, *file);
        }
    }
    return false;
}

bool RegSetValue(HKEY root, const std::string& subKey, const std::string& name, std::uint32_t type,
                 const void* data, std::size_t size) {
    // A REG_DWORD must have exactly 4 bytes. Null data passes only with size 0, which stores an
    // empty value.
    if ((type != REG_SZ && type != REG_EXPAND_SZ && type != REG_BINARY && type != REG_DWORD) ||
        (type == REG_DWORD && size != 4) || (size > 0 && !data)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(State().mutex);
    std::string path;
    RootFile* file = Open(root, &path);
    Node* key = file ? Walk(file->tree, SplitPath(subKey), false, nullptr) : nullptr;
    if (!key) {
        return false;
    }
    RegValue value;
    value.type = type;
    value.data.assign(static_cast<const char*>(data), size);
    if (RegValue* existing = key->Value(name)) {
        *existing = value;
    } else {
        key->values.emplace_back(name, value);
    }
    return Save(path, *file);
}

// Returns a copy, since the tree may change once the lock is released. An unknown root, a missing
// key and a missing value all give nullopt.
std::optional<RegValue> RegGetValue(HKEY root, const std::string& subKey, const std::string& name) {
    std::lock_guard<std::mutex> lock(State().mutex);
    std::string path;
    RootFile* file = Open(root, &path);
    Node* key = file ? Walk(file->tree, SplitPath(subKey), false, nullptr) : nullptr;
    RegValue* value = key ? key->Value(name) : nullptr;
    if (!value) {
        return std::nullopt;
    }
    return *value;
}

bool RegDeleteValue(HKEY root, const std::string& subKey, const std::string& name) {
    std::lock_guard<std::mutex> lock(State().mutex);
    std::string path;
    RootFile* file = Open(root, &path);
    Node* key = file ? Walk(file->tree, SplitPath(subKey), false, nullptr) : nullptr;
    if (!key) {
        return false;
    }
    for (auto it = key->values.begin(); it != key->values.end(); ++it) {
        if (strcasecmp(it->first.c_str(), name.c_str()) == 0) {
            key->values.erase(it);
            return Save(path, *file);
        }
    }
    return false;
}

// Names of the direct subkeys, without the path. An empty list can also mean that the key is
// missing; RegKeyExists tells the two apart.
std::vector<std::string> RegEnumKeys(HKEY root, const std::string& subKey) {
    std::lock_guard<std::mutex> lock(State().mutex);
    std::string path;
    RootFile* file = Open(root, &path);
    Node* key = file ? Walk(file->tree, SplitPath(subKey), false, nullptr) : nullptr;
    std::vector<std::string> names;
    if (key) {
        for (const auto& child : key->children) {
            names.push_back(child->name);
        }
    }
    return names;
}

std::vector<std::string> RegEnumValues(HKEY root, const std::string& subKey) {
    std::lock_guard<std::mutex> lock(State().mutex);
    std::string path;
    RootFile* file = Open(root, &path);
    Node* key = file ? Walk(file->tree, SplitPath(subKey), false, nullptr) : nullptr;
    std::vector<std::string> names;
    if (key) {
        for (const auto& value : key->values) {
            names.push_back(value.first);
        }
    }
    return names;
}

}  // namespace Platform
