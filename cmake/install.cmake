# What `cmake --install` puts in place (GNUInstallDirs layout): the game and
# its tools, data/ (found by the game from its own folder), the desktop entry,
# the AppStream metainfo, the icon drawn by the game's own art, the licences.
set(ember_app_id com.tarnwickgames.Emberlode)
set(ember_packaging ${CMAKE_SOURCE_DIR}/packaging)

foreach(program emberlode emberlode-tools)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/emberlode/data)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD_PARTY_NOTICES.md ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET emberlode AND NOT CMAKE_CROSSCOMPILING)
  install(FILES ${ember_packaging}/${ember_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${ember_packaging}/${ember_app_id}.metainfo.xml ${CMAKE_BINARY_DIR}/${ember_app_id}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${ember_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The icon is the tools program's picture of the Sun, made at build time.
  set(ember_icon ${CMAKE_BINARY_DIR}/${ember_app_id}.png)
  add_custom_command(OUTPUT ${ember_icon} COMMAND emberlode-tools icon ${ember_icon} DEPENDS emberlode-tools
                     COMMENT "Drawing the icon")
  add_custom_target(ember_icon ALL DEPENDS ${ember_icon})
  install(FILES ${ember_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()
