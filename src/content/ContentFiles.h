// ContentFiles: the data files under resources/ that are not templates (rigs, clips, sound recipes), found by folder and checked by their own loaders.
#pragma once

#include <string>

namespace rl {

class Resources;

class ContentFiles {
public:
    // Whether `resourcePath` ("rigs/soldier", without the extension) is one of these files.
    static bool Owns(const std::string& resourcePath);
    // Loads and validates the file as its folder's kind; throws LoadError (one line naming the file and field).
    static void Check(const Resources& resources, const std::string& resourcePath);
};

}  // namespace rl
