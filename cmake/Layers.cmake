# The order of the game's layers, lowest first; HACKING.md explains it. This is the one place
# it is written: the build reads it to link the test programs and to check every include
# (cmake/CheckLayers.cmake), and a folder's library may list only folders before it in DEPS.
set(VRX_LAYERS
  platform
  media
  render
  party/tables
  campaign/tables
  app
  battle/rules
  party
  battle/turns
  campaign
  campaign/scenes
  app/game
  app/program)

# Outside the order: the libraries the game loads at run time. Every layer may include their
# interface headers; they include only themselves and header-only parts of platform/.
set(VRX_RUNTIME_LIBRARIES drawlib jpegio diag)

# tools/ holds the writers of the game's file formats (library vrx_tools: platform and media);
# the tests of media and every layer above may use them. tools/sample and tools/seeds are
# programs that may use every layer up to this one:
set(VRX_TOOL_PROGRAMS_UP_TO campaign/scenes)

# The test support, by layer: folder under tests/ and the lowest layer whose tests may use it.
# A test program links the support of the highest entry its own layer reaches (which links the
# ones before it).
set(VRX_TEST_SUPPORT
  support=platform
  support/app=app
  support/battle=battle/rules
  support/turns=battle/turns)

# Every folder that may hold a library, for the build to visit.
set(VRX_FOLDERS ${VRX_LAYERS} ${VRX_RUNTIME_LIBRARIES} tools)

# The top-level folders whose sources the layer check reads.
set(VRX_TOP_FOLDERS)
foreach(folder ${VRX_FOLDERS} tests bench)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  list(APPEND VRX_TOP_FOLDERS ${top})
endforeach()
list(REMOVE_DUPLICATES VRX_TOP_FOLDERS)

# vrx_layer_index(folder out): the 1-based place of a layer in VRX_LAYERS, 0 for none.
function(vrx_layer_index folder out)
  list(FIND VRX_LAYERS "${folder}" i)
  math(EXPR i "${i} + 1")
  set(${out} ${i} PARENT_SCOPE)
endfunction()
