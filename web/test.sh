#!/usr/bin/env bash
# The browser tests of the web build: installs Chromium and the test's npm
# packages (puppeteer-core, exactly as package-lock.json has them), then runs
# node's test runner against the site scripts/build-web.sh wrote.
# Usage: web/test.sh [site-dir]   (default build-web/site)
set -euo pipefail
cd "$(dirname "$0")/.."
export EMBER_WEB_SITE="$(realpath "${1:-build-web/site}")"
bash scripts/install-deps.sh --web-test
cd web
npm ci --no-audit --no-fund --loglevel=error
node --test tests/
