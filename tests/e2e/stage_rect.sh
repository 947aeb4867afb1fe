# Where controls stand, for the window tests (sourced). Needs jq, `scenes` (the
# folder of the authored scenes) and the sizes stage_w, stage_h, win_w, win_h.

# The stage rectangle (x y w h) of the box of the clip at a dotted path below the
# root, from the authored scenes. `NAME=X,Y` arguments put a clip of the path at
# the place where its screen's entrance brings it instead of its authored one.
# Empty when the scenes do not say.
stage_rect() {
  local path="$1"
  shift
  local moves="{}" m
  for m in "$@"; do
    moves="$(jq -c --arg n "${m%%=*}" --arg at "${m#*=}" '. + {($n): ($at | split(",") | map(tonumber))}' \
      <<<"$moves")"
  done
  jq -r -s --arg path "$path" --argjson moves "$moves" '
    (map(.classes // {}) | add) as $classes
    | ((map(.extend.GameRoot.children // []) | add) + ($classes.GameRoot.children // [])) as $rootKids
    | reduce ($path | split("."))[] as $name (
        {kids: $rootKids, ox: 0, oy: 0, s: 1, cls: null};
        if .kids == null then . else
          (first(.kids[] | select(.name == $name)) // null) as $p
          | if $p == null then .kids = null else
              ($moves[$name] // [$p.x // 0, $p.y // 0]) as $at
              | {kids: ($classes[$p.class].children // []), ox: (.ox + .s * $at[0]),
                 oy: (.oy + .s * $at[1]), s: (.s * ($p.scale // 1)), cls: $p.class}
            end
        end)
    | if .kids == null then empty else
        ($classes[.cls].look.box // null) as $b
        | if $b == null then empty else
            "\(.ox + .s * $b[0]) \(.oy + .s * $b[1]) \(.s * $b[2]) \(.s * $b[3])"
          end
      end' "$scenes"/*.json
}

# Stage rectangle to window pixels: each axis scaled on its own.
to_window() {
  awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v ww="$win_w" -v wh="$win_h" -v sw="$stage_w" \
    -v sh="$stage_h" 'BEGIN { printf "%d %d %d %d\n", x * ww / sw, y * wh / sh, w * ww / sw, h * wh / sh }'
}
