#pragma once

// Outside addresses the shell opens, as the build sets them (cmake/shell_links.cmake).
extern const char* const gameStoreLink;       // this game's store page
extern const char* const facebookPageLink;
extern const char* const twitterPageLink;
extern const char* const youtubeChannelLink;  // the channel alone; openers add the query
extern const char* const privacyPolicyLink;
// Store pages of the promoted games 1 to 3 of the advertising layer, in the order of
// "banner_ad_%d.png"; index 0 is game 1.
extern const char* const promotedGameLinks[3];
