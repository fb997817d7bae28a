/*
 * Gives the build's DEVELOPER_STORE_LINK macro external linkage through the header's extern
 * declaration.
 */
#include "app/store_links.h"

#ifndef DEVELOPER_STORE_LINK
#error "the developer page is not set by the build"
#endif

const char* const developerStoreLink = DEVELOPER_STORE_LINK;
