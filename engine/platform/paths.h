// Paths: where the game keeps its files.
//   data folder:  --data-dir DIR, else $XDG_DATA_HOME/rowbreaker, else ~/.local/share/rowbreaker
//   cache folder: <data>/cache when a data folder was given, else $XDG_CACHE_HOME/rowbreaker,
//                 else ~/.cache/rowbreaker, else the system's temporary folder
// Both are created when asked for.
#pragma once
#include <string>

namespace eng {

class Paths {
public:
    static std::string DataDir();
    // Uses this folder (made absolute) from now on; an empty text returns to the default.
    static void SetDataDir(const std::string& dir);
    static std::string CacheDir();
    static void SetCacheDir(const std::string& dir);

    // The key-value store's file and the log file, both in the data folder.
    static std::string StoreFile();
    static std::string LogFile();
    // Sends the log to LogFile() as well; a log over 1 MiB is first kept as "<log>.1".
    static void StartLogFile();
};

}  // namespace eng
