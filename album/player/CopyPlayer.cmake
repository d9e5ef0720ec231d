# Copies the player's package FROM into the data folder's player/ TO: the scripts and
# WebAssembly modules the page loads and the licences, no source maps.
file(REMOVE_RECURSE ${TO})
file(GLOB files ${FROM}/*.js ${FROM}/*.wasm ${FROM}/LICENSE*)
if(NOT files)
  message(FATAL_ERROR "The player's package ${FROM} holds none of its files")
endif()
file(COPY ${files} DESTINATION ${TO})
