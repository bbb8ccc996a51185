# shellcheck shell=bash
# The sample package and game folder that scripts/demo and scripts/demo-windows open the installer on;
# both source this file, so that the two demos show the same item.

crlf() { sed 's/$/\r/'; }  # package and game files use CR LF line ends

# The sample package in the folder $1: a fighter's Config.dat, its character file, sprites and sounds,
# and its picture.
write_sample_package() {
  local files=$1
  mkdir -p "$files/tora"
  crlf >"$files/Config.dat" <<'CONFIG'
Sample package of the demo: a fighter.
<Name>
Tora the Swift
</Name>
<Creator>
The BNX Items Installer demo
</Creator>
<Description>
A quick fighter with a long reach.
Installs a character file into data and her sprites and sounds into sprite\tora.
</Description>
<Image>
tora.png
</Image>
<Type>
0
</Type>
<Install>
tora.dat , data\tora.dat
tora , sprite\tora
</Install>
<Data>
id: <id> type: 0 file: data\tora.dat
</Data>
CONFIG
  crlf >"$files/tora.dat" <<'DAT'
name: Tora the Swift
walking_speed: 5
DAT
  printf 'sprite sheet of the demo fighter\n' >"$files/tora/tora_0.sprite"
  printf 'sounds of the demo fighter\n' >"$files/tora/tora.sound"
  convert -size 120x120 gradient:'#3a5fcd'-'#0b1a40' \
    -fill '#f4c542' -stroke '#201000' -strokewidth 2 \
    -draw 'circle 60,30 60,14' -draw 'polygon 48,48 72,48 78,84 42,84' \
    -draw 'line 48,54 22,70' -draw 'line 72,54 100,38' -draw 'line 50,84 40,112' -draw 'line 70,84 82,112' \
    "$files/tora.png"
}

# A sample game folder $1: the three marker folders and the object table.
write_sample_game() {
  local game=$1
  mkdir -p "$game/data" "$game/sprite" "$game/bg"
  crlf >"$game/data/data.txt" <<'TABLE'
<object>
id: 1 type: 0 file: data\fighter_one.dat
id: 2 type: 0 file: data\fighter_two.dat
id: 101 type: 1 file: data\stone.dat
<object_end>

<background>
id: 1 file: bg\plain.dat
<background_end>
TABLE
}
