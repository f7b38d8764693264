#pragma once
// Where the stand-ins keep their files. Each location comes from one environment variable;
// when it is unset or empty, from a folder under the XDG data home. As the XDG rules say, an XDG
// variable holding a relative path is ignored: the default folder in the home folder stands.

#include <string>

// The value of `variable` when set and not empty; otherwise `$XDG_DATA_HOME/<xdgRelative>`
// ($XDG_DATA_HOME defaulting to ~/.local/share).
std::string LocationSetting(const char* variable, const std::string& xdgRelative);

// The same for a configuration file: `$XDG_CONFIG_HOME/<xdgRelative>` ($XDG_CONFIG_HOME defaulting
// to ~/.config) when `variable` is unset or empty.
std::string ConfigLocationSetting(const char* variable, const std::string& xdgRelative);

// The same for a cache: `$XDG_CACHE_HOME/<xdgRelative>` ($XDG_CACHE_HOME defaulting to ~/.cache).
std::string CacheLocationSetting(const char* variable, const std::string& xdgRelative);

// `$XDG_DATA_HOME`, or ~/.local/share when it is unset, empty or relative.
std::string DataHome();

// Creates `folder` and its missing parents. Returns false when it is not a folder afterwards.
bool MakeFolders(const std::string& folder);
