# The outside addresses the shell opens: this game's store page, the social pages, the privacy
# policy and the store pages of the three promoted games of the advertising layer. Settings of
# the build; the defaults are placeholders in the form a release uses. A real build sets the
# cache values (or the environment variables of the same names).
function(shell_link_setting name default description)
  if(DEFINED ENV{${name}} AND NOT DEFINED CACHE{${name}})
    set(default "$ENV{${name}}")
  endif()
  set(${name} "${default}" CACHE STRING "${description}")
  # Opened outside the game and written into a C string: https only, no quotes, spaces or
  # backslashes.
  if(NOT "${${name}}" MATCHES "^https://[^\"\\\\ ]+$")
    message(FATAL_ERROR "${name} must be an https:// address without spaces, quotes or backslashes")
  endif()
endfunction()

shell_link_setting(GAME_STORE_LINK "https://play.google.com/store/apps/details?id=com.tolbrinex.dawnskilletjamboree"
  "Store page of this game (rate buttons)")
shell_link_setting(FACEBOOK_PAGE_LINK "https://www.facebook.com/tolbrinex" "Publisher's Facebook page")
shell_link_setting(TWITTER_PAGE_LINK "https://twitter.com/tolbrinex" "Publisher's Twitter page")
# The channel address alone: the game adds the subscribe-confirmation query itself.
shell_link_setting(YOUTUBE_CHANNEL_LINK "https://www.youtube.com/channel/UC0000000000000000000000"
  "Publisher's YouTube channel, without a query")
if(YOUTUBE_CHANNEL_LINK MATCHES "[?#]")
  message(FATAL_ERROR "YOUTUBE_CHANNEL_LINK must not carry a query or fragment")
endif()
shell_link_setting(PRIVACY_POLICY_LINK "https://www.tolbrinex.com/privacy-policy.html" "Privacy policy page")
shell_link_setting(PROMOTED_GAME_LINK_1 "https://play.google.com/store/apps/details?id=com.tolbrinex.promoted1"
  "Store page of promoted game 1 (banner_ad_1.png)")
shell_link_setting(PROMOTED_GAME_LINK_2 "https://play.google.com/store/apps/details?id=com.tolbrinex.promoted2"
  "Store page of promoted game 2 (banner_ad_2.png)")
shell_link_setting(PROMOTED_GAME_LINK_3 "https://play.google.com/store/apps/details?id=com.tolbrinex.promoted3"
  "Store page of promoted game 3 (banner_ad_3.png)")

target_compile_definitions(game PRIVATE
  GAME_STORE_LINK="${GAME_STORE_LINK}"
  FACEBOOK_PAGE_LINK="${FACEBOOK_PAGE_LINK}"
  TWITTER_PAGE_LINK="${TWITTER_PAGE_LINK}"
  YOUTUBE_CHANNEL_LINK="${YOUTUBE_CHANNEL_LINK}"
  PRIVACY_POLICY_LINK="${PRIVACY_POLICY_LINK}"
  PROMOTED_GAME_LINK_1="${PROMOTED_GAME_LINK_1}"
  PROMOTED_GAME_LINK_2="${PROMOTED_GAME_LINK_2}"
  PROMOTED_GAME_LINK_3="${PROMOTED_GAME_LINK_3}")
