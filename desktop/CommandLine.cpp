/*
 * Turns the program's arguments into HostOptions by way of a table of flags. The constructor fills
 * the table through the add helpers, and each entry holds a closure that checks a value and writes
 * it into the options. parse looks arguments up in that table, runs their closures and finally
 * tests whether the chosen flags go together. usage prints its flag list from the same table, so
 * an entry added in the constructor is both accepted and listed. defaultDataDir works apart from
 * the table and derives the settings folder from the environment.
 */
#include "desktop/CommandLine.h"

#include <cstdlib>
#include <sstream>
#include <utility>

#include "desktop/TextNumbers.h"

CommandLine::CommandLine() {
    addSwitch("--headless", &HostOptions::headless, "null renderer and audio, no window");
    addCustom("--window", "WxH", "window size in points (default 1280x720)",
              [](const std::string& v, HostOptions& o) -> std::string {
                  // "1280x720" splits at index 4 into "1280" and "720"; a capital X separates just
                  // as well.
                  auto x = v.find_first_of("xX");
                  int64_t w = 0, h = 0;
                  if (x == std::string::npos || !TextNumbers::toInt64(v.substr(0, x), w) ||
                      !TextNumbers::toInt64(v.substr(x + 1), h))
                      return "expected WIDTHxHEIGHT";
                  // Checked while still 64 bits wide, so the casts to int below cannot lose
                  // anything.
                  if (w < 1 || h < 1 || w > 16384 || h > 16384) return "each side must be 1 to 16384";
                  o.windowWidth = int(w);
                  o.windowHeight = int(h);
                  return "";
              });
    addSwitch("--fullscreen", &HostOptions::fullscreen, "start in fullscreen (F11 toggles)");
    // The minimum of 1 keeps 0 free, which the frame loop reads as no frame limit. The cast comes
    // before the shift because shifting a plain 32-bit int by 40 is undefined.
    addInteger("--frames", "N", &HostOptions::frames, 1, int64_t(1) << 40,
               "stop after N frames and exit 0");
    addText("--screenshot", "FILE", &HostOptions::screenshot,
            "write a PNG of the last frame (needs a window)");
    addText("--data-dir", "DIR", &HostOptions::dataDir,
            "settings store folder (default $XDG_DATA_HOME/quorvel)");
    addCustom("--seed", "N", "fixed seed for the random draws",
              [](const std::string& v, HostOptions& o) -> std::string {
                  // Zero is a valid seed, so a separate seedSet records that one was given.
                  if (!TextNumbers::toUInt64(v, o.seed)) return "expected a non-negative integer";
                  o.seedSet = true;
                  return "";
              });
    addSwitch("--trace", &HostOptions::trace, "print scene changes and notifications on stdout");
    addText("--input", "FILE", &HostOptions::inputFile,
            "replay a timeline of input events (frames count from 0)");
    addSwitch("--race", &HostOptions::race,
              "start in a race of the current terrain and print its result at the end");
    addSwitch("--autopilot", &HostOptions::autopilot, "let every race drive itself (also the races reached by --input)");
    addCustom("--rider", "STYLE", "how the autopilot rides: careful (default) or careless (full throttle, no lean)",
              [](const std::string& v, HostOptions& o) -> std::string {
                  if (v == "careful") o.carelessRider = false;
                  else if (v == "careless") o.carelessRider = true;
                  else return "expected careful or careless";
                  return "";
              });
    // Level 0 can be asked for, which is why checkCombination tests for level >= 0 and not for a
    // non-zero value.
    addInteger("--level", "N", &HostOptions::level, 0, 1000000,
               "race level index N of the terrain (with --race; stored)");
    addText("--terrain", "KEY", &HostOptions::terrain, "race the terrain KEY (with --race; stored)");
    addText("--ride", "KEY", &HostOptions::ride, "race on the ride KEY, e.g. bicycle (with --race; stored)");
    // Both settings count as given, since checkCombination and the host test for assist >= 0; a
    // negative value leaves the stored setting alone.
    addCustom("--assist", "on|off", "switch assist mode on or off (stored, as the settings dialog does)",
              [](const std::string& v, HostOptions& o) -> std::string {
                  if (v == "on") o.assist = 1;
                  else if (v == "off") o.assist = 0;
                  else return "expected on or off";
                  return "";
              });
    addCustom("--replay", "FILE", "race a kept run's controls again and print its result (implies --race)",
              [](const std::string& v, HostOptions& o) -> std::string {
                  if (v.empty()) return "must not be empty";
                  o.replayFile = v;
                  // Setting race here also lets a replay pass the checks for flags that need
                  // --race.
                  o.race = true;
                  return "";
              });
    addSwitch("--help", &HostOptions::help, "show this help");
}

// The empty value name is what marks a switch: parse then refuses "--name=value" and does not
// consume the next argument. The closure ignores the value it is handed.
void CommandLine::addSwitch(const std::string& name, bool HostOptions::*field, const std::string& help) {
    _flags.push_back({name, "", help, [field](const std::string&, HostOptions& o) -> std::string {
                          o.*field = true;
                          return "";
                      }});
}

// Both limits are inclusive. The number is parsed into a local first, so a rejected value leaves
// the option as it was.
void CommandLine::addInteger(const std::string& name, const std::string& valueName,
                             int64_t HostOptions::*field, int64_t min, int64_t max,
                             const std::string& help) {
    _flags.push_back({name, valueName, help,
                      [field, min, max](const std::string& v, HostOptions& o) -> std::string {
                          int64_t n = 0;
                          if (!TextNumbers::toInt64(v, n)) return "expected an integer";
                          if (n < min || n > max)
                              return "must be " + std::to_string(min) + " to " + std::to_string(max);
                          o.*field = n;
                          return "";
                      }});
}

void CommandLine::addText(const std::string& name, const std::string& valueName,
                          std::string HostOptions::*field, const std::string& help) {
    _flags.push_back({name, valueName, help, [field](const std::string& v, HostOptions& o) -> std::string {
                          if (v.empty()) return "must not be empty";
                          o.*field = v;
                          return "";
                      }});
}

void CommandLine::addCustom(const std::string& name, const std::string& valueName,
                            const std::string& help, Apply apply) {
    _flags.push_back({name, valueName, help, std::move(apply)});
}

// Names must match exactly, with no abbreviations. The pointer leads into _flags and holds only
// while the table does not grow, which is so once the constructor is done.
const CommandLine::Flag* CommandLine::find(const std::string& name) const {
    for (const Flag& f : _flags)
        if (f.name == name) return &f;
    return nullptr;
}

// Options are written as the arguments are read, so after a failure those before the culprit have
// already been applied. When a flag that takes a value is repeated, the later value replaces the
// earlier one.
bool CommandLine::parse(int argc, const char* const argv[], HostOptions& options) {
    _error.clear();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string name = arg, value;
        bool inlineValue = false;
        auto eq = arg.find('=');
        // Only the first '=' splits, so "--data-dir=a=b" yields the value "a=b". "--data-dir="
        // counts as an inline empty value, which the flag's closure rejects; the next argument is
        // not taken in its place.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const Flag* flag = find(name);
        if (!flag) {
            _error = arg.rfind("-", 0) == 0 ? "unknown flag '" + name + "'"
                                            : "unexpected argument '" + arg + "'";
            return false;
        }
        if (flag->valueName.empty()) {
            if (inlineValue) {
                _error = "flag '" + name + "' takes no value";
                return false;
            }
        } else if (!inlineValue) {
            if (i + 1 >= argc || !argv[i + 1]) {
                _error = "flag '" + name + "' needs a value (" + flag->valueName + ")";
                return false;
            }
            // Stepping i here keeps the value from being read as a flag in the next round. It is
            // taken whatever it begins with, even a dash.
            value = argv[++i];
        }
        std::string problem = flag->apply(value, options);
        if (!problem.empty()) {
            _error = "bad value '" + value + "' for " + name + ": " + problem;
            return false;
        }
    }
    // Done after the loop so that the order of the flags does not matter: "--level 3 --race" is as
    // good as "--race --level 3".
    _error = checkCombination(options);
    return _error.empty();
}

// Returns the first conflict found, or "" when there is none. Asking for help skips every check,
// so the help can be shown beside flags that would otherwise clash.
std::string CommandLine::checkCombination(const HostOptions& options) const {
    if (options.help) return "";
    if (options.headless && !options.screenshot.empty())
        return "--screenshot needs a window: it cannot be used with --headless";
    if (!options.replayFile.empty()) {
        if (options.autopilot) return "--replay rides the run's own controls: it cannot be used with --autopilot";
        if (options.level >= 0 || !options.terrain.empty())
            return "--replay races the run's own level: it cannot be used with --level or --terrain";
        if (!options.ride.empty()) return "--replay races the run's own ride: it cannot be used with --ride";
        if (options.assist >= 0) return "--replay rides with the run's own assist: it cannot be used with --assist";
    }
    if (options.carelessRider && !options.autopilot)
        return "--rider picks how the autopilot rides: it needs --autopilot";
    if (!options.race) {
        if (options.level >= 0) return "--level picks the race's level: it needs --race";
        if (!options.terrain.empty()) return "--terrain picks the race's terrain: it needs --race";
        if (!options.ride.empty()) return "--ride picks the race's ride: it needs --race";
    }
    return "";
}

std::string CommandLine::usage(const std::string& program) const {
    std::ostringstream out;
    out << "usage: " << program << " [flags]\n\nflags:\n";
    for (const Flag& f : _flags) {
        std::string left = "  " + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
        out << left;
        // Pads the left column to 24 characters; "  --frames N" has 12 and gets 12 more. The
        // single space written after it still separates the help text when a left part is longer
        // than the column.
        for (std::size_t n = left.size(); n < 24; ++n) out << ' ';
        out << ' ' << f.help << '\n';
    }
    out << "\ninput file lines: <frame> touch-down|touch-move|touch-up <id> <x> <y>\n"
           "                  <frame> key|key-down|key-up back|left|right|up|down\n"
           "                  <frame> tilt <x in g>\n"
           "(view coordinates, origin top-left; '#' starts a comment line)\n";
    return out.str();
}

// A relative XDG_DATA_HOME is passed over, as the XDG base directory rules ask, while HOME only
// has to be non-empty. With "data" and "/home/u" the result therefore lies under
// /home/u/.local/share. Nothing is created or checked on disk here.
std::string CommandLine::defaultDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/quorvel";
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/quorvel";
    return "tavrox-data";
}

std::string CommandLine::defaultDataDir() {
    return defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}
