#ifndef TS_REGISTRY_H_INCLUDED
#define TS_REGISTRY_H_INCLUDED

// The user's registry values: keys in the ini file
// "<config>/Kalder/registry.ini" (<config> is $XDG_CONFIG_HOME, else
// $HOME/.config), one section per key path ("HKCU/<path>"), one line per
// value. A value is written by rewriting the file beside the old one and
// renaming it over it; other sections and values stay as they were.

#include <string>

// The file; empty when neither variable is set.
std::string g_GetRegistryFile();
// False when the file cannot be written.
bool g_SetRegistryValue(std::string const & a_strKeyPath, std::string const & a_strName,
                        std::string const & a_strValue);
// Empty when the value is not there.
std::string g_GetRegistryValue(std::string const & a_strKeyPath, std::string const & a_strName);

#endif
