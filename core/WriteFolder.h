// Where the game writes its own files (log.txt, screenshots). The data folder when a file can
// be created there, as in a build folder or a user's own copy; otherwise, as for an installed
// game in a folder only the administrator may change, the user's data folder
// ($XDG_DATA_HOME/<program>/, created on first use). Settings live in the registry stand-in
// under $XDG_CONFIG_HOME/vantor/ either way. The choice is made once per process and announced
// on the debug output. Read-only data (vantor.cfg, the asset project, pictures) is still found
// with AppPath.
#pragma once

#include <string>

namespace Tamb {

// The rule itself: dataFolder when a probe file can be created in it, else
// userDataFolder + "/" + program + "/". Both results end with '/'. Creates nothing else.
std::string ChooseWriteFolder(const std::string& dataFolder, const std::string& userDataFolder,
                              const std::string& program);

// The process-wide write folder for this executable (program name: the executable's file
// name in lower case).
const std::string& WriteFolder();

// WriteFolder() followed by the file name; creates the user's folder when it is the one.
std::string WritePath(const std::string& fileName);

}  // namespace Tamb
