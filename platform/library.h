#pragma once
// Loading a component library and finding its entries (the stand-in for LoadLibrary,
// GetProcAddress and FreeLibrary), over dlopen.

#include <cstdint>
#include <string>

namespace LoadError {
constexpr uint32_t kModuleNotFound = 126; // no such file, or a library it needs is missing
constexpr uint32_t kBadImage = 193;       // the file is there but is not a loadable library
} // namespace LoadError

class LoadedLibrary {
public:
    // Loads `name` with all its symbols bound at once. A name holding "/" is that file; a bare
    // name is found by the library search path (so callers that mean a particular copy pass
    // its full path).
    explicit LoadedLibrary(const std::string& name);
    ~LoadedLibrary(); // releases the library
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool IsLoaded() const { return handle_ != nullptr; }
    // Why loading failed, as a Windows error number (see LoadError) and as the loader's text.
    uint32_t ErrorNumber() const { return errorNumber_; }
    const std::string& ErrorText() const { return errorText_; }

    // The address of the exported entry, or nullptr when the library does not export it (or
    // is not loaded).
    void* Entry(const char* entryName) const;

private:
    void* handle_ = nullptr;
    uint32_t errorNumber_ = 0;
    std::string errorText_;
};
