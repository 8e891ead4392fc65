"""CHIRP's own CSV code as the peer of vsk channels.

  chirp_peer_test.py export VSK DATA   CHIRP reads what `vsk channels export --chirp`
                                       writes of every shipped band file and of sets
                                       with every tone mode, duplex and mode
  chirp_peer_test.py import VSK DATA   plans that CHIRP's writer saves import with
                                       every channel as CHIRP holds it

Exits 77 (skipped) when CHIRP's module is not installed (Debian's chirp package,
for /usr/bin/python3).
"""
import builtins
import json
import os
import subprocess
import sys
import tempfile

SKIPPED = 77

try:
    from chirp import chirp_common
    from chirp.drivers import generic_csv
except ImportError as e:
    print(f"skipped: CHIRP's module is not installed ({e})")
    sys.exit(SKIPPED)


def _open(file, mode="r", *args, **kwargs):
    return builtins.open(file, mode.replace("U", ""), *args, **kwargs)


# The packaged CHIRP opens its files with Python 2's mode "rU", which Python
# 3.11 refuses; text mode reads every kind of line end anyway.
generic_csv.open = _open

# The radio's 37 CTCSS tones in Hz by index 1..37, with the standard 79.7 and
# 85.4 Hz for indices 5 and 7.
TONES = [None, 67.0, 71.9, 74.4, 77.0, 79.7, 82.5, 85.4, 88.5, 91.5, 94.8, 100.0, 103.5, 107.2, 110.9, 114.8,
         118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7, 162.2, 167.9, 173.8, 179.9, 186.2, 192.8,
         203.5, 210.7, 218.1, 225.7, 233.6, 241.8, 250.3]


class CsvRadioWithCrossMode(generic_csv.CSVRadio):
    """CHIRP's reader taking the CrossMode column too, as its later layout does;
    the packaged one ignores it and holds every Cross row as Tone->Tone."""
    ATTR_MAP = dict(generic_csv.CSVRadio.ATTR_MAP, CrossMode=(str, "cross_mode"))


failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def hz(mhz_text):
    """A frequency text of a parameter set ("146.01250") in Hz."""
    whole, frac = mhz_text.split(".")
    return int(whole) * 1000000 + int(frac.ljust(6, "0"))


def tone_index(tone):
    if tone is None:
        return 0
    near = [k for k in range(1, len(TONES)) if abs(TONES[k] - tone) < 0.05]
    if not near:
        raise AssertionError(f"{tone} Hz is none of the radio's tones")
    return near[0]


def transmit_hz(mem):
    """A memory's transmit frequency, as CHIRP's Duplex and Offset mean it."""
    return {"": mem.freq, "+": mem.freq + mem.offset, "-": mem.freq - mem.offset, "split": mem.offset}[mem.duplex]


def tones_of(mem):
    """The tones a memory sends and expects, as CHIRP's tone modes mean them; None for none."""
    if mem.tmode == "":
        return None, None
    if mem.tmode == "Tone":
        return mem.rtone, None
    if mem.tmode == "TSQL":
        return mem.ctone, mem.ctone
    if mem.tmode == "Cross":
        sent, expected = mem.cross_mode.split("->")
        return (mem.rtone if sent == "Tone" else None), (mem.ctone if expected == "Tone" else None)
    raise AssertionError(f"tone mode {mem.tmode!r}")


def vsk(*args):
    run = subprocess.run([VSK, *args], capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(f"vsk {' '.join(args)} exited {run.returncode}: {run.stderr}")
    return run


def memories(radio):
    return {m.number: m for m in radio.get_memories() if not m.empty}


def channel(number, tx, rx, tx_tone=0, rx_tone=0, tx_power=1):
    return {"number": number, "tx_frequency": tx, "rx_frequency": rx, "tx_tone": tx_tone, "rx_tone": rx_tone,
            "tx_power": tx_power}


# Sets of our own with each tone mode, duplex and mode, and Location 0 and 99.
RICH_SETS = {
    "nfm.json": {"band": "2m-146-162", "channel_spacing": "12.5kHz", "channels": [
        channel(0, "146.01250", "146.01250"),
        channel(1, "146.61250", "146.01250", tx_tone=1),
        channel(2, "150.00000", "154.60000", tx_tone=5, rx_tone=5),
        channel(3, "150.00000", "150.00000", tx_tone=7, rx_tone=37, tx_power=0),
        channel(4, "150.02000", "150.02000", rx_tone=8),
        channel(99, "162.00000", "146.00000", tx_tone=36, rx_tone=36)]},
    "fm.json": {"band": "70cm-400-440", "channel_spacing": "25kHz", "channels": [
        channel(10, "430.02500", "439.42500", tx_tone=8, rx_tone=20),
        channel(11, "420.00000", "420.00000", rx_tone=1)]},
}


def check_export(set_file, expected_channels, spacing):
    plan = os.path.join(WORK, "plan.csv")
    vsk("channels", "export", "--chirp", "--name-format", "K{number}", set_file, "-o", plan)
    for reader in (generic_csv.CSVRadio, CsvRadioWithCrossMode):
        where = f"{os.path.basename(set_file)} read by {reader.__name__}"
        radio = reader(plan)
        check(f"{where}: errors", radio.errors, [])
        held = memories(radio)
        check(f"{where}: locations", sorted(held), sorted(c["number"] for c in expected_channels))
        for c in expected_channels:
            mem = held.get(c["number"])
            if mem is None:
                continue
            at = f"{where}, Location {c['number']}"
            check(f"{at}: RX", mem.freq, hz(c["rx_frequency"]))
            check(f"{at}: TX", transmit_hz(mem), hz(c["tx_frequency"]))
            check(f"{at}: name", mem.name, f"K{c['number']}")
            check(f"{at}: mode", mem.mode, "NFM" if spacing == "12.5kHz" else "FM")
            sent, expected = tones_of(mem)
            check(f"{at}: tone expected", expected, TONES[c["rx_tone"]])
            if mem.tmode == "Cross" and "CrossMode" not in reader.ATTR_MAP:
                # Without CrossMode this reader cannot tell that a row sends no tone.
                if c["tx_tone"]:
                    check(f"{at}: tone sent", sent, TONES[c["tx_tone"]])
            else:
                check(f"{at}: tone sent", sent, TONES[c["tx_tone"]])


def run_export():
    checked = 0
    for name in sorted(os.listdir(DATA)):
        if name.startswith("hdata") and name.endswith(".nvr"):
            shown = json.loads(vsk("show", "--json", os.path.join(DATA, name)).stdout)
            check_export(os.path.join(DATA, name), shown["channels"], shown["channel_spacing"])
            checked += 1
    check("band files checked", checked > 0, True)
    for name, content in RICH_SETS.items():
        set_file = os.path.join(WORK, name)
        with open(set_file, "w") as f:
            json.dump(content, f)
        check_export(set_file, content["channels"], content["channel_spacing"])


def memory(number, freq, duplex="", offset=None, tmode="", rtone=None, ctone=None, mode="NFM"):
    m = chirp_common.Memory()
    m.number = number
    m.freq = freq
    m.duplex = duplex
    if offset is not None:
        m.offset = offset
    m.tmode = tmode
    if rtone is not None:
        m.rtone = rtone
    if ctone is not None:
        m.ctone = ctone
    m.mode = mode
    return m


def chirp_plan(path, mems):
    radio = generic_csv.CSVRadio(None)
    radio.erase_memory(0)  # a new radio holds a channel of its own there
    for m in mems:
        radio.set_memory(m)
    radio.save(path)


def check_import(base, mems):
    base_file = os.path.join(WORK, "base.json")
    with open(base_file, "w") as f:
        json.dump(base, f)
    plan = os.path.join(WORK, "chirp.csv")
    chirp_plan(plan, mems)
    held = memories(generic_csv.CSVRadio(plan))
    new_file = os.path.join(WORK, "new.json")
    run = vsk("channels", "import", base_file, plan, "-o", new_file, "--templates", DATA)
    check(f"{base['channel_spacing']}: notice", run.stderr,
          f"vsk: {plan}: the columns Name, TStep, Skip and Comment are not read\n")
    with open(new_file) as f:
        channels = {c["number"]: c for c in json.load(f)["channels"]}
    check(f"{base['channel_spacing']}: locations", sorted(channels), sorted(held))
    for number, mem in held.items():
        c = channels.get(number)
        if c is None:
            continue
        at = f"{base['channel_spacing']}, Location {number}"
        check(f"{at}: RX", hz(c["rx_frequency"]), mem.freq)
        check(f"{at}: TX", hz(c["tx_frequency"]), transmit_hz(mem))
        sent, expected = tones_of(mem)
        check(f"{at}: tones", (c["tx_tone"], c["rx_tone"]), (tone_index(sent), tone_index(expected)))
        check(f"{at}: power", c["tx_power"], 1)


def run_import():
    nfm = [
        memory(0, 146010000),
        memory(1, 145600000, "+", 600000, "Tone", rtone=67.0),
        memory(2, 146500000, "-", 1500000, "TSQL", ctone=79.7),
        memory(3, 147000000, "split", 150012500, "Cross", rtone=85.4, ctone=250.3),
        memory(4, 147012500, "", None, "Cross", rtone=71.9, ctone=71.9),
        memory(99, 162000000, "", None, "TSQL", ctone=88.5),
    ]
    nfm[0].name = "Dach"
    nfm[5].skip = "S"
    nfm[5].comment = "Nord, Wagen 2"
    nfm[5].tuning_step = 12.5
    check_import({"band": "2m-146-162", "channel_spacing": "12.5kHz"}, nfm)
    fm = [memory(n, 146000000 + n * 25000, "", None, "Tone", rtone=TONES[n + 1], mode="FM") for n in range(20)]
    check_import({"band": "2m-146-162", "channel_spacing": "25kHz"}, fm)


if __name__ == "__main__":
    part, VSK, DATA = sys.argv[1:4]
    with tempfile.TemporaryDirectory(prefix="chirp-peer-") as WORK:
        {"export": run_export, "import": run_import}[part]()
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)
