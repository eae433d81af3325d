#!/bin/sh
# Draws the PNG sizes of the icon again from quelvard-console.svg (needs
# rsvg-convert, Debian package librsvg2-bin); the PNGs are kept in the
# repository, so neither building nor packaging needs it.
set -e
cd "$(dirname "$0")"
for lado in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$lado" -h "$lado" quelvard-console.svg -o "quelvard-console-$lado.png"
done
