#include "platform/window/SharedLibrary.h"

#include <dlfcn.h>

#include <cassert>

namespace rl {

namespace {
std::string LoaderMessage() {
    const char* message = dlerror();
    return message ? message : "no reason given";
}
}  // namespace

bool SharedLibrary::Open(const char* soname, std::string& error) {
    assert(!handle_);
    soname_ = soname;
    // Local binding: the library's symbols serve the resolved functions only and never stand in
    // for another library's.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error = "cannot load " + soname_ + ": " + LoaderMessage();
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
    assert(handle_);
    dlerror();  // a null symbol is an error only if dlerror says so; start from a clear state
    void* symbol = dlsym(handle_, name);
    if (!symbol) error = soname_ + " has no " + name + ": " + LoaderMessage();
    return symbol;
}

std::string LoadSharedLibrary(const char* soname, bool (*resolve)(const SharedLibrary& library, std::string& error)) {
    SharedLibrary library;
    std::string error;
    if (library.Open(soname, error)) resolve(library, error);
    return error;
}

}  // namespace rl
