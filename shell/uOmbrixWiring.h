#pragma once
// The one place that puts ombrix2009 together: every window factory, link and handler that one
// part of the program reaches in another is installed here, one line each, so a reader sees in
// one list what the program offers. main.cpp calls it before anything else runs; the tests of
// windows and commands call the same function, so they pass only when the program has what they
// test.

// How the user is asked and shown things.
enum class TOmbrixDesktop {
    // The real dialogs for standard messages, notifications and mail, and the desktop's browser.
    Interactive,
    // Whatever view is installed already (a recording view when nobody sits at the screen).
    AsInstalled,
};

void WireOmbrix2009(TOmbrixDesktop Desktop = TOmbrixDesktop::Interactive);
