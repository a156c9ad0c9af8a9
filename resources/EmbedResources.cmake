# Embeds resources/png/<id>.png and resources/cursor/<id>.png into a target as
# the id-to-bytes table of platform/os/ResourceTable.h.
function(tavro_embed_resources target)
  set(root ${CMAKE_SOURCE_DIR}/resources)
  file(GLOB resource_files CONFIGURE_DEPENDS ${root}/png/*.png ${root}/cursor/*.png)
  set(out ${CMAKE_BINARY_DIR}/generated/ResourceTable.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DOUT=${out} -P ${root}/GenerateResourceTable.cmake
    DEPENDS ${resource_files} ${root}/GenerateResourceTable.cmake
    COMMENT "Embedding resources")
  target_sources(${target} PRIVATE ${out})
endfunction()
