# Sourced by the web build's scripts: what Debian's Emscripten 3.1.6 needs to
# run with a newer node than the one it was packaged with.
#  - node 18 and later have a fetch() of their own, which the compiler's
#    generated scripts take for the browser's and then fail to load .wasm
#    files from disk with; switched off, they read files as node always did.
#  - Debian's Emscripten finds its node modules (acorn and friends) in
#    Debian's folder for them.
export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--no-experimental-fetch"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
