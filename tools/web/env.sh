# Sourced by the web build's scripts: what Debian's emscripten needs to run here.
# Debian puts emscripten's JavaScript modules in /usr/share/nodejs, where the machine's Node
# does not look by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Node 20's own fetch cannot read the file: URLs the emscripten output loads itself with.
node_flags=(--no-experimental-fetch)
