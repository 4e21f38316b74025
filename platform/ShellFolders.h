// Shell folders, shortcuts and document types the freedesktop way.
//
// Folders by the names the engine asks for: "AppData" is $XDG_DATA_HOME (default
// ~/.local/share); all users' "AppData" is the first entry of $XDG_DATA_DIRS (default
// /usr/local/share). "Desktop", "Personal", "My Music", "My Pictures", "My Video", "Templates"
// follow the XDG user directories; "Programs" and "Start Menu" are the applications folder
// where desktop entries live; "Local AppData" is $XDG_CACHE_HOME's sibling data folder
// ($XDG_DATA_HOME as well). Results have no trailing separator; unknown names give "".
//
// A shortcut is a desktop entry (<folder>/<name>.desktop). A document type is a MIME type
// (application/x-<type>) with a glob for the extension and a desktop entry that opens it.
#pragma once

#include <string>

namespace Platform {

std::string GetShellFolder(const std::string& name, bool perUser);

// Writes <folder>/<linkName>.desktop starting `target` with `arguments`, in the target's folder.
bool CreateShortcut(const std::string& folder, const std::string& linkName,
                    const std::string& target, const std::string& iconPath,
                    const std::string& arguments);

// openCommand is a command line whose "%1" stands for the document.
bool RegisterDocumentType(const std::string& extension, const std::string& typeName,
                          const std::string& iconPath, const std::string& openCommand);
bool IsDocumentTypeRegistered(const std::string& extension, const std::string& typeName);
bool UnregisterDocumentType(const std::string& extension, const std::string& typeName);

}  // namespace Platform
