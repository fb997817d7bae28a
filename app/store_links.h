#pragma once

// The publisher's developer page on the store, as the build sets it (cmake/store_links.cmake):
// what every more-games button opens when the device is online.
extern const char* const developerStoreLink;
