#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing.
# Without root it prints the exact command to run and stops.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev
    libcairo2-dev libpango1.0-dev libgraphviz-dev libxml2-dev nlohmann-json3-dev libcli11-dev libapt-pkg-dev
    fonts-dejavu-core graphviz-doc poppler-utils clang libclang-rt-14-dev libgtk-4-dev xvfb xdotool
    desktop-file-utils dpkg-dev doxygen libsqlite3-dev libpq-dev postgresql
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing Debian packages: ${missing[*]}" >&2
    echo "setup: run this as root, then try again:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
