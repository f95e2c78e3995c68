#!/usr/bin/env bash
# Serves the web game (scripts/build-web.sh's site folder) on this machine
# only, for trying it in a browser here: http://127.0.0.1:PORT/
# Usage: scripts/serve-web.sh [port] [site-dir]
# To play on a phone, copy the site folder to any static web server the phone
# can reach (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
site="${2:-build-web/site}"
if [[ ! -f "$site/index.html" ]]; then
  echo "serve-web: no site in $site; build it first with scripts/build-web.sh" >&2
  exit 1
fi
exec node web/serve.mjs "$site" "$port" 127.0.0.1
