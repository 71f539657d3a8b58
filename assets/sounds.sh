# Sound recipes, sourced by build.sh. Each recipe writes one WAV file ($1); build.sh encodes
# it to MP3. Every sox call runs with -R so noise and dither are the same on every rebuild.
# Table: res path -> recipe function.
SOUNDS=(
  "sound/btn.mp3:snd_btn"
  "sound/bg.mp3:snd_bg"
  "Loading/sound/gb.mp3:snd_gb"
  "Loading/sound/pellicot.mp3:snd_pellicot"
  "Loading/sound/pellicotta.mp3:snd_pellicotta"
  "sound/click.mp3:snd_click"
  "sound/true.mp3:snd_true"
  "sound/ph.mp3:snd_ph"
  "sound/pp.mp3:snd_pp"
  "sound/pt.mp3:snd_pt"
  "sound/sy.mp3:snd_sy"
)

SOX=(sox -R -q)
RATE=(-r 44100 -c 1)

# A soft, short pop: a quick downward sine blip with a fast fade.
snd_btn() {
  "${SOX[@]}" -n "${RATE[@]}" "$1" synth 0.09 sine 880-440 fade q 0.004 0.09 0.07 gain -12
}

# One plucked note of a given length (seconds), faded out just before its end.
pluck_note() { # out note seconds gain
  "${SOX[@]}" -n "${RATE[@]}" "$1" synth "$3" pluck "$2" fade q 0.005 "$3" 0.08 gain "$4"
}

# Background music: 16 beats at 100 bpm (9.6 s), C major, a plucked melody over soft
# sine chords. Every note ends inside the loop, so the file loops without a seam.
snd_bg() {
  local out=$1 tmp; tmp=$(mktemp -d)
  local beat=0.6 i=0 n len
  # melody: note:beats
  local melody=(E4:1 G4:1 C5:1 G4:1 A4:1 C5:1 G4:2 F4:1 A4:1 G4:1 E4:1 D4:1 E4:1 C4:2)
  for n in "${melody[@]}"; do
    len=$(awk -v b="$beat" -v k="${n#*:}" 'BEGIN{printf "%.3f", b*k}')
    pluck_note "$tmp/m$(printf %02d $i).wav" "${n%%:*}" "$len" -6
    i=$((i + 1))
  done
  "${SOX[@]}" "$tmp"/m*.wav "$tmp/melody.wav" lowpass 2500
  # chords: one per 4 beats (2.4 s): C, F, G, C
  local chords=("C3 E3 G3" "F3 A3 C4" "G3 B3 D4" "C3 E3 G3") c k=0 tones
  for c in "${chords[@]}"; do
    tones=(); for n in $c; do tones+=(sine "$n"); done
    "${SOX[@]}" -n -r 44100 "$tmp/c$k.wav" synth 2.4 "${tones[@]}" remix - fade h 0.3 2.4 0.6 gain -20
    k=$((k + 1))
  done
  "${SOX[@]}" "$tmp"/c?.wav "$tmp/chords.wav"
  "${SOX[@]}" -m "$tmp/melody.wav" "$tmp/chords.wav" "$out" norm -14
  rm -rf "$tmp"
}

# Intro start: a whoosh as the box drops in, a soft thump when it lands, a little rattle
# while it shakes, and a pop as the lid flies off (about 1.8 s in).
snd_gb() {
  local out=$1 tmp; tmp=$(mktemp -d)
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/whoosh.wav" synth 0.5 pinknoise fade q 0.3 0.5 0.15 sinc 300-2500 gain -14
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/thump.wav" synth 0.25 sine 140-50 fade q 0.005 0.25 0.2 gain -4
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/gap.wav" trim 0 0.25
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/rattle.wav" synth 0.6 square 6 pinknoise amod 0 0 fade q 0.05 0.6 0.1 sinc 800-3000 gain -24
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/gap2.wav" trim 0 0.2
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/pop.wav" synth 0.12 sine 300-1200 fade q 0.003 0.12 0.08 gain -6
  "${SOX[@]}" "$tmp/whoosh.wav" "$tmp/thump.wav" "$tmp/gap.wav" "$tmp/rattle.wav" "$tmp/gap2.wav" "$tmp/pop.wav" "$out" norm -6
  rm -rf "$tmp"
}

# Jingle, first half: a rising plucked arpeggio (about 1.1 s).
snd_pellicot() {
  local out=$1 tmp; tmp=$(mktemp -d)
  pluck_note "$tmp/1.wav" C5 0.18 -4
  pluck_note "$tmp/2.wav" E5 0.18 -4
  pluck_note "$tmp/3.wav" G5 0.18 -4
  pluck_note "$tmp/4.wav" C6 0.56 -4
  "${SOX[@]}" "$tmp"/?.wav "$out" norm -4
  rm -rf "$tmp"
}

# Jingle, second half: a bright "ta-da" chord with a sparkle on top (about 1.6 s).
snd_pellicotta() {
  local out=$1 tmp; tmp=$(mktemp -d)
  "${SOX[@]}" -n -r 44100 "$tmp/chord.wav" synth 1.6 pluck C5 pluck E5 pluck G5 pluck C6 \
      delay 0 0.04 0.08 0.12 remix - fade q 0.005 1.6 0.5
  "${SOX[@]}" -n -r 44100 -c 1 "$tmp/spark.wav" synth 0.5 sine 2093 sine 2637 remix - \
      tremolo 16 80 fade q 0.01 0.5 0.3 pad 0.25 0.85 gain -16
  "${SOX[@]}" -m "$tmp/chord.wav" "$tmp/spark.wav" "$out" norm -4
  rm -rf "$tmp"
}

# A soft wooden tap for touching a thing in the room or the bag: a short, low knock.
snd_click() {
  "${SOX[@]}" -n "${RATE[@]}" "$1" synth 0.07 sine 620-360 sine 1240-720 remix - fade q 0.002 0.07 0.06 lowpass 3000 gain -10
}

# A thing packed in its place: a happy two-note chime (G5 then C6) with a little sparkle (about 0.6 s).
# The plucks are made at 48 kHz and resampled to 44.1 kHz, which overshoots full scale on their
# peaks; a decibel less on every part keeps the resampling inside it, and the final norm gives
# the same loudness back.
snd_true() {
  local out=$1 tmp; tmp=$(mktemp -d)
  "${SOX[@]}" -n -r 44100 "$tmp/low.wav" synth 0.6 pluck G5 pluck G6 remix - fade q 0.004 0.6 0.4 gain -1
  "${SOX[@]}" -n -r 44100 "$tmp/high.wav" synth 0.5 pluck C6 pluck C7 remix - fade q 0.004 0.5 0.35 pad 0.1 0 gain -1
  "${SOX[@]}" -n -r 44100 -c 1 "$tmp/spark.wav" synth 0.3 sine 3136 sine 4186 remix - tremolo 20 70 fade q 0.01 0.3 0.2 pad 0.22 0.08 gain -19
  "${SOX[@]}" -m "$tmp/low.wav" "$tmp/high.wav" "$tmp/spark.wav" "$out" norm -5
  rm -rf "$tmp"
}

# A camera shutter for the show button: a crisp click, a short whirr, a second softer click.
snd_ph() {
  local out=$1 tmp; tmp=$(mktemp -d)
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/1.wav" synth 0.025 whitenoise gain -12 fade q 0.001 0.025 0.02 highpass 1500
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/2.wav" synth 0.09 brownnoise amod 90 fade q 0.01 0.09 0.03 bandpass 900 400 gain -16
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/3.wav" synth 0.03 whitenoise gain -14 fade q 0.001 0.03 0.025 highpass 1000
  "${SOX[@]}" "$tmp/1.wav" "$tmp/2.wav" "$tmp/3.wav" "$out" norm -4
  rm -rf "$tmp"
}

# The loops of the face washing screen play for as long as a stage lasts. Each is cut from the
# middle of a longer take (no filter warm-up at either end) and every modulation fits a whole
# number of cycles into the loop, so its end runs straight into its start.

# Bubbles while the cleanser foams (2.4 s): soft pops of different pitch over a faint fizz.
snd_pp() {
  local out=$1 tmp; tmp=$(mktemp -d)
  local pops=(0.10:500 0.38:720 0.55:420 0.86:900 1.12:560 1.40:780 1.58:460 1.90:650 2.16:840) p i=0
  for p in "${pops[@]}"; do
    "${SOX[@]}" -n "${RATE[@]}" "$tmp/p$i.wav" synth 0.06 sine "${p#*:}-$(( ${p#*:} * 3 ))" \
        fade q 0.003 0.06 0.05 pad "${p%%:*}" gain -8
    i=$((i + 1))
  done
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/fizz.wav" synth 3.4 whitenoise gain -6 sinc 4000-9000 gain -36 trim 0.5 2.4
  "${SOX[@]}" -m -v 1 "$tmp/fizz.wav" "$tmp"/p?.wav "$out" trim 0 2.4 norm -8
  rm -rf "$tmp"
}

# Running water while rinsing (3.0 s): a soft rush with a gentle swell and a brighter trickle.
snd_pt() {
  local out=$1 tmp; tmp=$(mktemp -d)
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/rush.wav" synth 4 pinknoise sinc 150-2500 tremolo 2 30 trim 0.5 3
  "${SOX[@]}" -n "${RATE[@]}" "$tmp/trickle.wav" synth 4 whitenoise sinc 3000-7000 tremolo 5 60 gain -10 trim 0.5 3
  "${SOX[@]}" -m "$tmp/rush.wav" "$tmp/trickle.wav" "$out" norm -12
  rm -rf "$tmp"
}

# Brushing (2.0 s): a bristly scrub going back and forth four times a second.
snd_sy() {
  "${SOX[@]}" -n "${RATE[@]}" "$1" synth 3 whitenoise gain -6 sinc 1500-6000 tremolo 4 90 trim 0.5 2 norm -12
}
