// LoadError: a fault in a data file, with the file and the place in it. Loading stops at the
// first one; the message is what `ridgeline check` prints.
#pragma once

#include <stdexcept>
#include <string>

namespace rl {

class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& file, const std::string& where, const std::string& what)
        : std::runtime_error(Format(file, where, what)), file_(file) {}
    const std::string& file() const { return file_; }

    static std::string Format(const std::string& file, const std::string& where, const std::string& what) {
        std::string s = file;
        if (!where.empty()) s += ": " + where;
        s += ": " + what;
        // One line whatever the data holds: control bytes from names and keys become '?'.
        for (char& c : s)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        return s;
    }

private:
    std::string file_;
};

}  // namespace rl
