#pragma once
#include <string>

// A packaged video clip: a file inside the read-only asset folder, named by its path there.
struct VideoClip {
    std::string assetPath;
};
