#pragma once

// The game state: process-wide globals that scenes, popups and the host bridge share instead
// of holding references to each other. Read and assigned directly, on the frame thread only.

// Item number of the locked item whose rewarded video was offered last (1 at load).
extern int requestVideoItemIndex;

// True: the host has no banner, so the advertising layer shows its own.
extern bool IsBannerShow;
// The host has an interstitial ready.
extern bool isAvail;

// JNI class path of the host's main activity: every host call goes to it, except the
// connectivity test, which goes to InternetClassName. Build settings.
extern const char* AppActivityClassName;
extern const char* InternetClassName;
