# Pictures and fonts compiled into the library.
#
# Resource scheme: every file sits under qrc:/Velmora/ followed by the path the screens name, so
# "assets/production_visuals/v4/velmora_flitbird.png" is
# qrc:/Velmora/assets/production_visuals/v4/velmora_flitbird.png. Fonts are under
# qrc:/Velmora/fonts/.
#
# Pictures are drawn by us as SVG in assets/ (same path, ".svg") and rendered here by
# velmora-svg-render; fonts are taken from the installed Debian packages.

# Sources: <project>/assets/<path>.svg
set(VELMORA_SVG_ROOT ${PROJECT_SOURCE_DIR})
set(VELMORA_RENDERED_DIR ${CMAKE_CURRENT_BINARY_DIR}/rendered)
set(VELMORA_RENDERED_FILES)

# Renders assets/<path>.svg to <path>.<png|webp> at width x height.
function(velmora_render_svg path width height)
  get_filename_component(dir ${path} DIRECTORY)
  get_filename_component(stem ${path} NAME_WLE)
  set(source ${VELMORA_SVG_ROOT}/${dir}/${stem}.svg)
  set(output ${VELMORA_RENDERED_DIR}/${path})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_RENDERED_DIR}/${dir}
    COMMAND velmora-svg-render svg ${source} ${output} ${width} ${height}
    DEPENDS ${source} velmora-svg-render
    COMMENT "Rendering ${path}"
    VERBATIM)
  set(VELMORA_RENDERED_FILES ${VELMORA_RENDERED_FILES} ${output} PARENT_SCOPE)
endfunction()

# The mascot: the three-cell sheet and the logo posed from that same sheet.
velmora_render_svg(assets/production_visuals/v4/auth_flitbird_rig.png 1536 512)
set(VELMORA_LOGO ${VELMORA_RENDERED_DIR}/assets/production_visuals/v4/velmora_flitbird.png)
add_custom_command(
  OUTPUT ${VELMORA_LOGO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_RENDERED_DIR}/assets/production_visuals/v4
  COMMAND velmora-svg-render pose ${VELMORA_SVG_ROOT}/assets/production_visuals/v4/auth_flitbird_rig.svg ${VELMORA_LOGO} 512 0
  DEPENDS ${VELMORA_SVG_ROOT}/assets/production_visuals/v4/auth_flitbird_rig.svg velmora-svg-render
  COMMENT "Posing the mascot logo"
  VERBATIM)
list(APPEND VELMORA_RENDERED_FILES ${VELMORA_LOGO})
velmora_render_svg(assets/production_visuals/v4/empty_arena_flitbird.png 640 480)
# The mascot over the required-documents sheet, posed mid-flap.
set(VELMORA_MASTER_BIRD ${VELMORA_RENDERED_DIR}/assets/production_visuals/flitbird_master.png)
add_custom_command(
  OUTPUT ${VELMORA_MASTER_BIRD}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_RENDERED_DIR}/assets/production_visuals
  COMMAND velmora-svg-render pose ${VELMORA_SVG_ROOT}/assets/production_visuals/v4/auth_flitbird_rig.svg ${VELMORA_MASTER_BIRD} 256 0.3
  DEPENDS ${VELMORA_SVG_ROOT}/assets/production_visuals/v4/auth_flitbird_rig.svg velmora-svg-render
  COMMENT "Posing the documents sheet's mascot"
  VERBATIM)
list(APPEND VELMORA_RENDERED_FILES ${VELMORA_MASTER_BIRD})

# The avatar catalogue, in catalogue order.
foreach(key IN ITEMS
    avatar-neon-bird avatar-young-scholar avatar-robo-helper avatar-bright-girl avatar-professor
    avatar-young-scientist avatar-lab-dog avatar-space-explorer avatar-cosmic-friend avatar-detective
    avatar-gamer avatar-classic-genius avatar-happy-earth avatar-wizard-cat avatar-wise-books)
  velmora_render_svg(assets/production_visuals/v4/profile_avatars/${key}.webp 256 256)
endforeach()

# The built-in player pictures for players without an avatar key.
velmora_render_svg(assets/production_visuals/avatar_home_v3.png 256 256)
foreach(k RANGE 1 5)
  velmora_render_svg(assets/production_visuals/avatar_lobby_${k}_v2.png 256 256)
endforeach()

# The trophy of a result's detail.
velmora_render_svg(assets/production_visuals/trophy_orange.png 220 250)

# The result page's place pictures.
foreach(name IN ITEMS place-1 place-2 place-3 participant)
  velmora_render_svg(assets/production_visuals/placement_rewards/${name}.png 512 512)
endforeach()

# The tournament trophies "trophy-01" to "trophy-10".
foreach(n RANGE 1 10)
  string(LENGTH "${n}" digits)
  if(digits EQUAL 1)
    set(n "0${n}")
  endif()
  velmora_render_svg(assets/production_visuals/v4/trophies/trophy-${n}.webp 200 250)
endforeach()

# The league badges, one per tier.
foreach(tier IN ITEMS novice bronze silver gold elite diamond legendary)
  velmora_render_svg(assets/league_badges/${tier}.png 256 256)
endforeach()

# The ticket of the live subscription offer, drawn at twice its 80 x 108 size.
velmora_render_svg(assets/figma_rollout/SCR-016/ticket.png 160 216)

qt_add_resources(App velmora_pictures
  PREFIX /Velmora
  BASE ${VELMORA_RENDERED_DIR}
  FILES ${VELMORA_RENDERED_FILES})

# Fonts: Inter is "VelmoraSans", Noto Sans its Cyrillic fallback, Material Icons the icon font.
set(VELMORA_FONT_FILES)
foreach(entry IN ITEMS
    "opentype/inter:Inter-Regular.otf" "opentype/inter:Inter-Medium.otf" "opentype/inter:Inter-SemiBold.otf"
    "opentype/inter:Inter-Bold.otf" "opentype/inter:Inter-ExtraBold.otf" "opentype/inter:Inter-Black.otf"
    "truetype/noto:NotoSans-Regular.ttf" "truetype/noto:NotoSans-Bold.ttf"
    "truetype/material-design-icons-iconfont:MaterialIcons-Regular.ttf")
  string(REPLACE ":" ";" fields ${entry})
  list(GET fields 0 subdir)
  list(GET fields 1 name)
  string(MAKE_C_IDENTIFIER ${name} var)
  find_file(VELMORA_FONT_${var} ${name} PATHS /usr/share/fonts/${subdir} NO_DEFAULT_PATH REQUIRED)
  set_source_files_properties(${VELMORA_FONT_${var}} PROPERTIES QT_RESOURCE_ALIAS ${name})
  list(APPEND VELMORA_FONT_FILES ${VELMORA_FONT_${var}})
endforeach()
qt_add_resources(App velmora_fonts
  PREFIX /Velmora/fonts
  FILES ${VELMORA_FONT_FILES})
