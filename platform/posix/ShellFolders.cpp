/*
 * Answers Windows-style requests for folders, shortcuts and document types with the
 * freedesktop.org means of a Linux desktop. Folder names are looked up in the XDG variables and in
 * user-dirs.dirs, with fixed fallbacks. A shortcut becomes an executable .desktop file; a document
 * type becomes two files in the user's data folder, a MIME description and a hidden .desktop
 * entry, both named after the slug of the type. No state is kept in memory: variables and files
 * are read on each call, and the MIME file alone decides whether a type counts as registered.
 */
#include "platform/ShellFolders.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/File.h"

namespace Platform {
namespace {

std::string Home() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

std::string StripSlash(std::string path) {
    // The size check keeps "/" itself from becoming an empty path.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// An XDG base folder: the variable when it is an absolute path, else the fallback.
std::string XdgFolder(const char* variable, const std::string& fallback) {
    const char* value = std::getenv(variable);
    return StripSlash(value && *value == '/' ? value : fallback);
}

std::string DataHome() {
    return XdgFolder("XDG_DATA_HOME", Home() + "/.local/share");
}

std::string ConfigHome() {
    return XdgFolder("XDG_CONFIG_HOME", Home() + "/.config");
}

// The first absolute entry of a colon-separated list variable.
std::string FirstOfList(const char* variable, const std::string& fallback) {
    const char* value = std::getenv(variable);
    std::istringstream entries(value ? value : "");
    std::string entry;
    // An unset variable gives an empty stream, so the loop ends at once and the fallback is used.
    // Relative entries are passed over: "share:/opt/share/" gives "/opt/share".
    while (std::getline(entries, entry, ':')) {
        if (!entry.empty() && entry[0] == '/') {
            return StripSlash(entry);
        }
    }
    return fallback;
}

// A folder from user-dirs.dirs (XDG_DESKTOP_DIR="$HOME/Desktop"), or the fallback.
std::string UserDir(const std::string& key, const std::string& fallback) {
    std::ifstream file(ConfigHome() + "/user-dirs.dirs");
    std::string line;
    while (std::getline(file, line)) {
        // rfind with position 0 looks at the line start only, so a commented-out entry does not
        // match.
        if (line.rfind(key + "=", 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // With HOME=/home/u, "$HOME/Music" becomes "/home/u/Music". A value that is still not
        // absolute after this is ignored and the search goes on.
        if (value.rfind("$HOME", 0) == 0) {
            value = Home() + value.substr(5);
        }
        if (!value.empty() && value[0] == '/') {
            return StripSlash(value);
        }
    }
    return fallback;
}

bool Is(const std::string& name, const char* candidate) {
    return strcasecmp(name.c_str(), candidate) == 0;
}

// One line of a desktop entry: no line breaks, backslashes escaped.
std::string EntryValue(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            out += ' ';
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

// Appends "key=value" as one entry line.
void AddKey(std::string& entry, const char* key, const std::string& value) {
    entry += key;
    entry += '=';
    entry += EntryValue(value);
    entry += '\n';
}

// A program path as one Exec argument: quoted when it holds reserved characters.
std::string ExecArgument(const std::string& path) {
    if (path.find_first_of(" \t\"'\\><~|&;$*?#()`") == std::string::npos) {
        return path;
    }
    std::string quoted = "\"";
    for (const char c : path) {
        // These four are escaped inside the quotes. The path /opt/My $App becomes "/opt/My \$App"
        // here, and AddKey then doubles the backslash in the file, which a reader undoes in the
        // reverse order.
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// Exec keys treat '%' as the start of a field code.
std::string EscapePercent(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '%') {
            out += '%';
        }
    }
    return out;
}

// Works character by character, so the '&' of an escape just written is not escaped again.
std::string XmlEscape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// "Skyrend Level" -> "skyrend-level": the part after application/x- and in file names.
std::string TypeSlug(const std::string& typeName) {
    std::string slug;
    for (const char c : typeName) {
        const auto byte = static_cast<unsigned char>(c);
        // One byte gives one character, so two blanks become "--" and the slug is empty only for
        // an empty name. The cast above matters because isalnum must not be given negative values.
        slug += std::isalnum(byte) ? static_cast<char>(std::tolower(byte)) : '-';
    }
    return slug;
}

// Drops one leading dot: ".lvl" and "lvl" both give "lvl", and "tar.gz" stays. Characters such as
// '/', '*' or '<' give an empty result, which the callers refuse, so the extension can go into the
// XML unescaped.
std::string CleanExtension(const std::string& extension) {
    std::string clean = extension;
    if (!clean.empty() && clean[0] == '.') {
        clean.erase(0, 1);
    }
    for (const char c : clean) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '_' && c != '-' && c != '.') {
            return {};
        }
    }
    return clean;
}

std::string MimeFile(const std::string& slug) {
    return DataHome() + "/mime/packages/vantor-" + slug + ".xml";
}

std::string TypeEntryFile(const std::string& slug) {
    return DataHome() + "/applications/vantor-" + slug + ".desktop";
}

// "app.exe" "%1" -> app.exe %f: the document becomes the entry's file field code.
std::string OpenCommandToExec(const std::string& command) {
    std::string out;
    for (std::size_t i = 0; i < command.size(); ++i) {
        // The quoted form is tested first so that its quotes go away with it, as a field code must
        // not stand inside quotes. compare stops at the end of the string, so a short rest does no
        // harm. For example, play "%1" 50% becomes play %f 50%%.
        if (command.compare(i, 4, "\"%1\"") == 0) {
            out += "%f";
            i += 3;
        } else if (command.compare(i, 2, "%1") == 0) {
            out += "%f";
            i += 1;
        } else if (command[i] == '%') {
            out += "%%";
        } else {
            out += command[i];
        }
    }
    return out;
}

}  // namespace

// The shared list is shorter than the user's, so "Common Desktop" gives an empty string just as an
// unknown name does. The folder is neither created nor checked for here.
std::string GetShellFolder(const std::string& requested, bool perUser) {
    std::string name = requested;
    // "Common Programs" means the shared "Programs" even when perUser is true. The prefix has 7
    // characters, and the size check makes sure that a name is left.
    if (name.size() > 7 && strncasecmp(name.c_str(), "Common ", 7) == 0) {
        name = name.substr(7);
        perUser = false;
    }
    if (!perUser) {
        const std::string shared = FirstOfList("XDG_DATA_DIRS", "/usr/local/share");
        if (Is(name, "AppData")) {
            return shared;
        }
        if (Is(name, "Programs") || Is(name, "Start Menu")) {
            return shared + "/applications";
        }
        if (Is(name, "Startup")) {
            return FirstOfList("XDG_CONFIG_DIRS", "/etc/xdg") + "/autostart";
        }
        if (Is(name, "Fonts")) {
            return shared + "/fonts";
        }
        return {};
    }
    if (Is(name, "AppData") || Is(name, "Local AppData")) {
        return DataHome();
    }
    if (Is(name, "Programs") || Is(name, "Start Menu")) {
        return DataHome() + "/applications";
    }
    if (Is(name, "Startup")) {
        return ConfigHome() + "/autostart";
    }
    if (Is(name, "Fonts")) {
        return DataHome() + "/fonts";
    }
    if (Is(name, "Desktop")) {
        return UserDir("XDG_DESKTOP_DIR", Home() + "/Desktop");
    }
    if (Is(name, "Personal") || Is(name, "My Documents")) {
        return UserDir("XDG_DOCUMENTS_DIR", Home());
    }
    if (Is(name, "My Music")) {
        return UserDir("XDG_MUSIC_DIR", Home());
    }
    if (Is(name, "My Pictures")) {
        return UserDir("XDG_PICTURES_DIR", Home());
    }
    if (Is(name, "My Video")) {
        return UserDir("XDG_VIDEOS_DIR", Home());
    }
    if (Is(name, "Templates")) {
        return UserDir("XDG_TEMPLATES_DIR", Home());
    }
    return {};
}

// Builds the entry in memory, then writes it as linkName.desktop into the folder. Target, icon and
// folder go through MapPath; arguments are not mapped. False can also mean that the file was
// written but chmod failed.
bool CreateShortcut(const std::string& folder, const std::string& linkName,
                    const std::string& target, const std::string& iconPath,
                    const std::string& arguments) {
    // linkName becomes a file name, so a separator in it would lead to another folder.
    if (folder.empty() || linkName.empty() || target.empty() ||
        linkName.find_first_of("/\\") != std::string::npos) {
        return false;
    }
    const std::string program = MapPath(target);
    const std::size_t slash = program.rfind('/');
    std::string entry = "[Desktop Entry]\nType=Application\n";
    AddKey(entry, "Name", linkName);
    std::string exec = EscapePercent(ExecArgument(program));
    // The string may hold several arguments, so it is not quoted as a whole; the caller has to
    // quote its parts. Doubling '%' keeps "50%" from being read as a field code.
    if (!arguments.empty()) {
        exec += ' ';
        exec += EscapePercent(arguments);
    }
    AddKey(entry, "Exec", exec);
    // /opt/game/run gives Path=/opt/game. A program directly below "/" or without a slash gets no
    // Path line.
    if (slash != std::string::npos && slash > 0) {
        AddKey(entry, "Path", program.substr(0, slash));
    }
    if (!iconPath.empty()) {
        AddKey(entry, "Icon", MapPath(iconPath));
    }
    const std::string directory = StripSlash(MapPath(folder));
    const std::string file = directory + "/" + linkName + ".desktop";
    if (!CreateDirectories(directory) || !WriteWholeFile(file, entry)) {
        return false;
    }
    // Launchers on a desktop run only when they are executable.
    return chmod(file.c_str(), 0755) == 0;
}

// The file names depend on typeName alone, so registering a type again writes over both files, and
// a new extension takes the place of the old one.
bool RegisterDocumentType(const std::string& extension, const std::string& typeName,
                          const std::string& iconPath, const std::string& openCommand) {
    const std::string ext = CleanExtension(extension);
    const std::string slug = TypeSlug(typeName);
    if (ext.empty() || slug.empty()) {
        return false;
    }
    const std::string mimeType = "application/x-" + slug;
    const std::string mime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        mimeType +
        "\">\n"
        "    <comment>" +
        XmlEscape(typeName) +
        "</comment>\n"
        "    <glob pattern=\"*." +
        ext +
        "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    std::string entry = "[Desktop Entry]\nType=Application\nNoDisplay=true\n";
    AddKey(entry, "Name", typeName);
    AddKey(entry, "Exec", OpenCommandToExec(openCommand));
    if (!iconPath.empty()) {
        AddKey(entry, "Icon", MapPath(iconPath));
    }
    // MimeType is a list whose items end with ';'.
    AddKey(entry, "MimeType", mimeType + ";");
    return CreateDirectories(DataHome() + "/mime/packages") &&
           CreateDirectories(DataHome() + "/applications") &&
           WriteWholeFile(MimeFile(slug), mime) && WriteWholeFile(TypeEntryFile(slug), entry);
}

bool IsDocumentTypeRegistered(const std::string& extension, const std::string& typeName) {
    const std::string ext = CleanExtension(extension);
    const std::string slug = TypeSlug(typeName);
    std::string mime;
    if (ext.empty() || slug.empty() || !ReadWholeFile(MimeFile(slug), &mime)) {
        return false;
    }
    // The closing quote is part of the search, so "lv" does not match a registered "lvl".
    const std::string glob = "pattern=\"*." + ext + "\"";
    auto lower = [](std::string text) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    return lower(mime).find(lower(glob)) != std::string::npos;
}

// Deletes nothing unless this extension is the one registered for the type. The result follows the
// MIME file; a .desktop entry that could not be deleted does not change it.
bool UnregisterDocumentType(const std::string& extension, const std::string& typeName) {
    if (!IsDocumentTypeRegistered(extension, typeName)) {
        return false;
    }
    const std::string slug = TypeSlug(typeName);
    const bool mimeGone = DeleteFile(MimeFile(slug));
    DeleteFile(TypeEntryFile(slug));
    return mimeGone;
}

}  // namespace Platform
