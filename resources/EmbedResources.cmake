# Draws the pictures of resources/images.table into <build>/resources
# (png/<id>.png, cursor/<id>.png, icon/<id>.png) and embeds them into a
# target as the id-to-bytes table of platform/os/ResourceTable.h.
function(tavro_embed_resources target)
  set(root ${CMAKE_SOURCE_DIR}/resources)
  set(images ${CMAKE_BINARY_DIR}/resources)
  # Debian's own interpreter, which has the imaging library (python3-pil).
  find_program(TAVRO_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(TAVRO_RSVG_CONVERT rsvg-convert)
  set(TAVRO_ICON_THEME /usr/share/icons/Papirus CACHE PATH "The icon theme the pictures come from")
  if(NOT TAVRO_PYTHON3 OR NOT TAVRO_RSVG_CONVERT OR NOT EXISTS ${TAVRO_ICON_THEME}/index.theme)
    message(FATAL_ERROR "Drawing the images needs /usr/bin/python3 with python3-pil, rsvg-convert "
      "(librsvg2-bin) and the Papirus icon theme (papirus-icon-theme): bash scripts/install-deps.sh")
  endif()
  # Pictures are never kept as files: one left in the source tree would not be embedded.
  file(GLOB stray CONFIGURE_DEPENDS ${root}/png/*.png ${root}/cursor/*.png ${root}/icon/*.png)
  if(stray)
    message(FATAL_ERROR "Images are drawn from resources/images.table, not kept as files; "
      "give each of these its line there and remove it: ${stray}")
  endif()
  set(out ${CMAKE_BINARY_DIR}/generated/ResourceTable.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${TAVRO_PYTHON3} ${root}/make_images.py ${root}/images.table ${images}
      --theme ${TAVRO_ICON_THEME} --rsvg ${TAVRO_RSVG_CONVERT}
    COMMAND ${CMAKE_COMMAND} -DROOT=${images} -DOUT=${out} -P ${root}/GenerateResourceTable.cmake
    DEPENDS ${root}/images.table ${root}/make_images.py ${root}/drawings.py ${root}/GenerateResourceTable.cmake
    COMMENT "Drawing and embedding the images")
  target_sources(${target} PRIVATE ${out})
endfunction()
