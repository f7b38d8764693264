/*
 * LoadedLibrary wraps dlopen, dlsym and dlclose, and records a failed load as a LoadError number
 * and the loader's text.
 */
#include "library.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

bool FileExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

} // namespace

LoadedLibrary::LoadedLibrary(const std::string& name)
{
    // Clears any earlier error, so that dlerror after a failed dlopen describes this load.
    dlerror();
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_)
        return;
    const char* text = dlerror();
    errorText_ = text ? text : "cannot load " + name;
    // Missing when a path names no file, or when the loader could not open a shared object (which
    // also covers a missing dependency); any other failure counts as a bad image.
    const bool missing = (name.find('/') != std::string::npos && !FileExists(name)) ||
                         errorText_.find("cannot open shared object file") != std::string::npos;
    errorNumber_ = missing ? LoadError::kModuleNotFound : LoadError::kBadImage;
}

LoadedLibrary::~LoadedLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* LoadedLibrary::Entry(const char* entryName) const
{
    if (!handle_)
        return nullptr;
    dlerror();
    return dlsym(handle_, entryName);
}
