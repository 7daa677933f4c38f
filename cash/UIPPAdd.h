#pragma once
#include <string>
#include <string_view>
#include <vector>

// The cash reward popup, reduced to what the board needs until the cash feature is built: the one
// raising entry point and the "is it open" question the raising sites wait on. Without the SDK no
// offer is ever made, so the popup never opens.
class UIPPAdd {
public:
    // Raises a reward event: nothing while the cash feature is off or the popup is open; while free
    // collects remain the event is raised as "FreePP".
    static void ShowPPUI(std::string_view eventName);
    static bool IsEnabled() { return _enabled; }
    // A level start restarts the interval that spaces offers out.
    static void ResetLastShowTime();
    static double LastShowTime() { return _lastShowTime; }

    // Every event a raising site asked for (its own name, before any renaming), oldest first.
    static const std::vector<std::string>& RaisedEvents() { return _raised; }
    static void ClearRaisedEvents() { _raised.clear(); }

private:
    static inline bool _enabled { false };
    static inline double _lastShowTime { 0 };
    static inline std::vector<std::string> _raised;
};
