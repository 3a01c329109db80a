#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from its clang-format form
# (.clang-format); prints the places. Format a file with clang-format -i.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: $(git ls-files '*.cpp' '*.h' | wc -l) files as .clang-format writes them"
