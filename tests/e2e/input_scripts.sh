# Helpers for input scripts (one JSON object per line, each with its "frame"), sourced by the
# end-to-end tests.

# shift_frames <frames> <script>: the script's lines with every frame moved on by <frames>,
# comments and blank lines left out.
shift_frames() {
  awk -v by="$1" '/^[ \t]*(#|$)/ { next }
    { match($0, /"frame": *[0-9]+/); n = substr($0, RSTART, RLENGTH); sub(/.*: */, "", n)
      print substr($0, 1, RSTART - 1) "\"frame\": " (n + by) substr($0, RSTART + RLENGTH) }' "$2"
}
# last_frame <script>: the frame of its last line.
last_frame() { shift_frames 0 "$1" | tail -n 1 | sed 's/^{"frame": \([0-9]*\).*/\1/'; }
# compose <piece>...: the input scripts one after another, each moved past the last frame so far.
compose() {
  local last=0 piece
  for piece in "$@"; do
    shift_frames "$last" "$piece"
    last=$((last + $(last_frame "$piece")))
  done
}
# part <script> <from> <to>: the script's lines from its comment line that starts with <from> to
# just before the one that starts with <to>; <from> "" is from the first line, <to> "" to the end.
# The comments mark the scripts' steps, so a test can put its own pieces between them.
part() {
  awk -v from="$2" -v to="$3" '
    BEGIN { inside = (from == "") }
    !inside && index($0, from) == 1 { inside = 1 }
    inside && to != "" && index($0, to) == 1 { exit }
    inside { print }' "$1"
}
