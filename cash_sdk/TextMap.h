#pragma once
#include <map>
#include <string>

// Texts the service may send along; kept as received.
class TextMap {
public:
    // The service's texts are not used for labels yet; every id answers the one template the panels know.
    std::string GetText(const std::string& textId) const;

    std::map<std::string, std::map<std::string, std::string>> m;
};
