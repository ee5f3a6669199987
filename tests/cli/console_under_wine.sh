#!/usr/bin/env bash
# Runs the console tests (console_win_test.cpp) under wine on a virtual X
# server of their own: wine makes a console only where it can show one.
# Usage: console_under_wine.sh <wine> <kirilon_console_tests.exe> [GoogleTest options]
set -uo pipefail
wine=$1
tests=$2
shift 2
source "$(dirname "$0")/../ui/xvfb_session.sh"
start_xvfb
"$wine" "$tests" "$@"
