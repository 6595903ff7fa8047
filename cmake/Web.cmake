# The browser build's page: coachway.js and coachway.wasm, the packed data (assets/ and the UI's
# fonts, at the paths the game reads them from) in coachway.data, and the page files of web/.
set(web_fonts ${COACHWAY_FONT_PATH} ${COACHWAY_BOLD_FONT_PATH} ${COACHWAY_ICON_FONT_PATH})
# SHELL: keeps each flag with its file (the link line would fold the repeated flags into one).
set(web_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(font ${web_fonts})
  list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(coachway PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFETCH=1
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=[FS,ENV,callMain,ccall]
  -lidbfs.js -lopenal -lhtml5
  ${web_preload})
set_target_properties(coachway PROPERTIES SUFFIX .js)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET coachway APPEND PROPERTY LINK_DEPENDS ${web_assets})

# The page, its manifest and service worker: copied as they are, the version stamped in.
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
foreach(file ${web_page_files})
  get_filename_component(name ${file} NAME)
  if(name MATCHES "\\.(html|js|json|webmanifest)$")
    configure_file(${file} ${CMAKE_BINARY_DIR}/${name} @ONLY)
  else()
    configure_file(${file} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
  endif()
endforeach()
