#pragma once
#include <string>

// A promotable game: a catalogue entry whose video is on the device. Once the installed test has
// said yes it stays yes for the object's life; a no is asked again next time.
class AppInfo {
public:
    std::string m_name;
    std::string m_bundleID;
    std::string m_videoPath;
    bool m_installed { false };

    const std::string& GetBundleID() const { return m_bundleID; }
    std::string GetStoreLink() const;
    bool IsAppInstalled();
};
