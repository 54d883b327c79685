#!/usr/bin/env bash
# The MDI demonstration on the sdl backend under its own Xvfb: it saves a screenshot of the frame
# with its menu bar, a document window, an icon and the first menu open (kept as <output> for a
# person to look at); the caption's and the menus' Japanese glyphs and their colours are checked.
#   mdi_demo_test.sh <mdi_demo> <screenshot_check> <output.bmp>
set -euo pipefail
source "$(dirname "$0")/in_xvfb.sh"
demo=$1
check=$2
shot=$3
rm -f "$shot"
run_demo "$demo" "$shot"
read -r _ cl ct cr cb < <(grep '^caption ' <<<"$out")
read -r _ bl bt br bb < <(grep '^bar ' <<<"$out")
read -r _ pl pt pr pb < <(grep '^popup ' <<<"$out")
read -r _ kl kt kr kb < <(grep '^client ' <<<"$out")
# The active caption: navy with white glyphs of the title.
"$check" "$shot" pixel $((cr + 100)) $((ct + 4)) 000080
"$check" "$shot" count "$cl" "$ct" "$cr" "$cb" ffffff 40
# The menu bar: grey, black glyphs of the titles after the open one, which is highlighted.
"$check" "$shot" pixel $((br - 10)) $((bt + 4)) c0c0c0
"$check" "$shot" count $((bl + 80)) "$bt" $((bl + 200)) "$bb" 000000 40
"$check" "$shot" count "$bl" "$bt" $((bl + 70)) "$bb" 000080 200
# The open menu: grey with black item texts and the greyed item's grey ones.
"$check" "$shot" pixel $((pr - 4)) $((pb - 4)) c0c0c0
"$check" "$shot" count "$pl" $((pt + 22)) "$pr" "$pb" 000000 100
"$check" "$shot" count "$pl" "$pt" "$pr" "$pb" 808080 20
# The client's workspace colour beside the document window.
"$check" "$shot" pixel $((kr - 10)) $((kt + 100)) 808080
echo "screenshot kept at $shot"
