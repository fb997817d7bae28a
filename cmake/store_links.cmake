# The publisher's developer page on the store, opened by the more-games buttons (title screen,
# dish selection, photo screens). A setting of the build like the shell's other links
# (shell_links.cmake, whose checks it reuses; this file is read after it).
shell_link_setting(DEVELOPER_STORE_LINK "https://play.google.com/store/apps/developer?id=tolbrinex"
  "Publisher's developer page on the store (more-games buttons)")
target_compile_definitions(game PRIVATE DEVELOPER_STORE_LINK="${DEVELOPER_STORE_LINK}")
