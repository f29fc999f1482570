#pragma once

class Shell;

// A feature: one folder under src/features, built as its own library, plugged into the shell
// through this one interface. The feature offers what it brings — tab screens, sheets, gate
// screens, link handlers and menu commands — to the shell of each main window; the shell never
// includes a feature, and a feature reaches another only through what that one offers the shell
// (a sheet by id, a tab) or through the features its library lists.
//
// registerWith runs once for every window, before the window shows anything, so a feature keeps
// no per-window state of its own: whatever a window needs lives in what it registers there.
class Feature {
public:
    virtual ~Feature() = default;
    virtual void registerWith(Shell &shell) = 0;
};
