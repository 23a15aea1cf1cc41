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
