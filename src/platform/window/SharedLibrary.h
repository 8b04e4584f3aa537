// SharedLibrary: a library opened at run time by its soname, so that the window, GL and sound libraries load only for the commands that use them.
#pragma once

#include <string>

namespace rl {

class SharedLibrary {
public:
    // Opens `soname` (for example "libGLESv2.so.2") with every symbol bound now. The library stays
    // loaded until the process ends: the functions resolved from it are kept process-wide. False
    // with `error` naming the library and giving the loader's reason.
    bool Open(const char* soname, std::string& error);

    // Looks the function `name` up in the opened library; false with `error` naming the library,
    // the function and the loader's reason when it has none.
    template <class Function>
    bool Resolve(const char* name, Function& function, std::string& error) const {
        void* symbol = Symbol(name, error);
        function = reinterpret_cast<Function>(symbol);
        return symbol != nullptr;
    }

private:
    void* Symbol(const char* name, std::string& error) const;

    void* handle_ = nullptr;
    std::string soname_;
};

// Opens `soname` and runs `resolve` on it: "" when the library and all its functions loaded, else
// what failed. A loader keeps the outcome in a function-local static, so each library is opened
// and resolved once per process and every later caller sees the same outcome.
std::string LoadSharedLibrary(const char* soname, bool (*resolve)(const SharedLibrary& library, std::string& error));

}  // namespace rl

// A loader's functions come from an X-macro list of X(type, name) entries: one variable per
// function, named as the function, in namespace rl, so calls from the engine read as plain calls.
#define RL_DECLARE_FUNCTION(type, name) extern type name;
#define RL_DEFINE_FUNCTION(type, name) type name = nullptr;
#define RL_RESOLVE_FUNCTION(type, name) &&library.Resolve(#name, name, error)

// Defines, in the enclosing namespace, the variables of `list` and `bool load(std::string& error)`,
// which opens `soname` and resolves them on its first call (stopping at the first missing
// function) and reports that outcome on every call (`error` is set on failure only).
#define RL_DEFINE_LIBRARY_LOADER(load, soname, list)                                                  \
    list(RL_DEFINE_FUNCTION)                                                                          \
    bool load(std::string& error) {                                                                   \
        static const std::string failure =                                                            \
            LoadSharedLibrary(soname, [](const SharedLibrary& library, std::string& error) {          \
                return true list(RL_RESOLVE_FUNCTION);                                                \
            });                                                                                       \
        if (!failure.empty()) error = failure;                                                        \
        return failure.empty();                                                                       \
    }
