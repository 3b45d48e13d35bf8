#pragma once
#include <functional>
#include <string>
#include <vector>

#include "desktop/HostOptions.h"

// The host's flags. Each flag is one line in the constructor's table; values
// may follow as the next argument or after '=' (--frames=60).
class CommandLine {
public:
    CommandLine();

    // False on an unknown flag, a missing or bad value, or flags that do not
    // go together; error() then names the culprit.
    bool parse(int argc, const char* const argv[], HostOptions& options);
    const std::string& error() const { return _error; }
    std::string usage(const std::string& program) const;

    // $XDG_DATA_HOME/tavrox when that is an absolute path, else
    // $HOME/.local/share/tavrox, else tavrox-data in the
    // working directory.
    static std::string defaultDataDir(const char* xdgDataHome, const char* home);
    static std::string defaultDataDir();

private:
    // Applies a value; returns "" or what is wrong with it.
    using Apply = std::function<std::string(const std::string& value, HostOptions& options)>;
    struct Flag {
        std::string name;
        std::string valueName;  // "" = takes no value
        std::string help;
        Apply apply;
    };

    void addSwitch(const std::string& name, bool HostOptions::*field, const std::string& help);
    void addInteger(const std::string& name, const std::string& valueName, int64_t HostOptions::*field,
                    int64_t min, int64_t max, const std::string& help);
    void addText(const std::string& name, const std::string& valueName,
                 std::string HostOptions::*field, const std::string& help);
    void addCustom(const std::string& name, const std::string& valueName, const std::string& help,
                   Apply apply);
    const Flag* find(const std::string& name) const;
    std::string checkCombination(const HostOptions& options) const;

    std::vector<Flag> _flags;
    std::string _error;
};
