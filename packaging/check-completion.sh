#!/usr/bin/env bash
# packaging/check-completion.sh COMPLETION [VSK]: what the bash completion of
# vsk offers in a folder of sample files; the programmers and EPROM types come
# from VSK, as they would from the vsk on the PATH.
set -o pipefail
# shellcheck source=/dev/null
source "$1"
if [ -n "${2:-}" ]; then
  vsk_dir=$(cd "$(dirname "$2")" && pwd)
  PATH="$vsk_dir:$PATH"
fi
devices=$(mktemp -d)
cd "$(mktemp -d)"
trap 'rm -rf "$PWD" "$devices"' EXIT
touch job.dat RADIO.BIN set.json image.int notes.txt plan.csv chip.s19 old.MOT .sim-eprom.bin shop.conf
mkdir jobs fleet
# The devices of a machine with a serial port, two USB adapters and a printer port.
mkdir -p "$devices/dev/serial/by-id"
touch "$devices"/dev/{ttyS0,ttyUSB0,ttyACM0,parport0} "$devices/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"
export _VSK_DEVICE_ROOT=$devices
printf 'name,dat,bin,prom_number,checksum\r\nFW-101,FW-101.dat,FW-101.bin,101,0x1CF0\r\nFW-102,FW-102.dat,FW-102.bin,102,0x1CF2\r\n' > fleet/manifest.csv
status=0
expect() {
  local want=$1; shift
  COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
  _vsk
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "vsk completion of [$*]: got [$got], want [$want]" >&2
    status=1
  fi
}
expect "blank build burn " vsk b
expect "--help --version -h blank build burn channels convert diff erase fleet log read show types verify " vsk ""
expect "RADIO.BIN chip.s19 fleet image.int job.dat jobs old.MOT set.json " vsk show ""
expect "fleet jobs set.json " vsk build ""
expect "RADIO.BIN chip.s19 fleet image.int job.dat jobs old.MOT " vsk convert --no-txt ""
expect "chip.s19 fleet jobs old.MOT " vsk build set.json --srec ""
expect "fleet image.int jobs " vsk build set.json --int ""
expect "RADIO.BIN fleet jobs " vsk build set.json --bin ""
expect "--bin --dat --help --int --raw --srec --templates --version -h " vsk build set.json -
expect "RADIO.BIN chip.s19 fleet image.int job.dat jobs old.MOT set.json " vsk read --port sim -o ""
expect "--force --help --no-bin --no-int --no-txt --raw --settings --sync --version -h " vsk convert -
# The simulator's chip file is offered only when asked for by its dot.
expect ".sim-eprom.bin " vsk convert .s
expect "/dev/ttyACM0 /dev/ttyS0 /dev/ttyUSB0 " vsk burn --port /dev/tty
expect "/dev/parport0 /dev/serial/by-id/usb-FTDI_FT232R-if00-port0 /dev/ttyACM0 /dev/ttyS0 /dev/ttyUSB0 sim " vsk read --port ""
expect "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0 " vsk verify --port /dev/serial/
expect "fleet jobs shop.conf " vsk erase --settings ""
expect "2732 2732A 2764 " vsk burn --type ""
expect "2732 2732A 2764 " vsk blank --programmer ps852 --type ""
expect "2732A " vsk read --type 2732A
expect "--help --output --port --programmer --raw --settings --type --version -h -o " vsk read -
expect "--help --port --programmer --settings --type --version -h " vsk blank -
expect "--help --version -h " vsk types -
expect "ps852 serial " vsk read --programmer ""
expect "fleet jobs " vsk build --templates ""
expect "job.dat jobs " vsk show j
expect "job.dat " vsk show job.
expect "--help --version -h export import " vsk channels ""
expect "--dat --help --output --templates --version -h -o " vsk channels import -
expect "RADIO.BIN chip.s19 fleet image.int job.dat jobs old.MOT plan.csv set.json " vsk channels import job.dat ""
expect "fleet jobs plan.csv " vsk channels export --semicolon -o ""
expect "--chirp --help --name-format --output --semicolon --sync --version -h -o " vsk channels export -
expect " " vsk channels export --chirp --name-format ""  # free text
expect "RADIO.BIN chip.s19 fleet image.int job.dat jobs old.MOT set.json " vsk channels export --chirp --name-format "K{number}" ""
expect "fleet jobs " vsk fleet set.json plan.csv -o ""
expect "FW-101 FW-102 " vsk burn --port sim --fleet fleet --radio ""
expect "FW-102 " vsk verify --fleet fleet --radio FW-102
expect "--help --json --port --programmer --raw --settings --templates --type --version -h " vsk diff -
# The programmers are those vsk types lists.
[ "$(vsk types | sed 's/:.*//' | sort | tr '\n' ' ')" = "ps852 serial " ] || { echo "vsk types: no serial and ps852" >&2; status=1; }
expect "--csv --customer --help --image --json --limit --operation --prom --radio --since --templates --until --version -h " vsk log -
expect "blank burn erase print read save verify " vsk log --operation ""
expect "RADIO.BIN chip.s19 fleet image.int job.dat jobs old.MOT set.json " vsk log --prom 40713 --image ""
expect " " vsk log --since ""
exit $status
