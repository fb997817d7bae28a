/*
 * Turns the build's link macros into constants, and stops the compilation if one is undefined. The
 * header has to be included here: its extern declarations give these const pointers external
 * linkage, without which other files could not link to them.
 */
#include "app/shell_links.h"

#if !defined(GAME_STORE_LINK) || !defined(FACEBOOK_PAGE_LINK) || !defined(TWITTER_PAGE_LINK) || \
    !defined(YOUTUBE_CHANNEL_LINK) || !defined(PRIVACY_POLICY_LINK) || !defined(PROMOTED_GAME_LINK_1) || \
    !defined(PROMOTED_GAME_LINK_2) || !defined(PROMOTED_GAME_LINK_3)
#error "the shell's links are not set by the build"
#endif

const char* const gameStoreLink = GAME_STORE_LINK;
const char* const facebookPageLink = FACEBOOK_PAGE_LINK;
const char* const twitterPageLink = TWITTER_PAGE_LINK;
const char* const youtubeChannelLink = YOUTUBE_CHANNEL_LINK;
const char* const privacyPolicyLink = PRIVACY_POLICY_LINK;
const char* const promotedGameLinks[3] = {PROMOTED_GAME_LINK_1, PROMOTED_GAME_LINK_2, PROMOTED_GAME_LINK_3};
