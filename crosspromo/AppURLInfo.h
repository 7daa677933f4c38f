#pragma once
#include <string>

// One entry of the downloaded catalogue: a promoted game, its package id and its video version.
struct AppURLInfo {
    std::string appName;
    int version { 0 };
    std::string bundleID;
};
