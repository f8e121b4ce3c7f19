#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/.

Run by hand when a seed is to change; the files it writes are committed.
The program-file seeds come from seeds/seed.rc: give its compiled .RES
image and the ELF objects made from it as arguments (docs/reliability.md
tells how they are made).
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode("latin-1") if isinstance(data, str) else data)


def reminder(date, minute, duration, frequency, flags, location, text):
    return struct.pack("<HHHBB2s78s256s", date, minute, duration, frequency, flags, b"\0\0",
                       location.encode(), text.encode())


def reminder_seeds():
    two = reminder(17000, 600, 30, 3, 0x07, "Office", "Weekly meeting") + \
        reminder(17001, 1439, 0, 5, 0x01, "", "Birthday")
    put("reminder_file", "two_records", two)
    put("reminder_file", "truncated", two[:500])
    damaged = bytearray(reminder(1, 2000, 65535, 9, 0xFF, "x" * 77, "y" * 255))
    damaged[10:88] = b"L" * 78
    damaged[88:344] = b"T" * 256
    put("reminder_file", "damaged_fields", bytes(damaged) + reminder(0, 0, 0, 0, 0, "", ""))
    put("reminder_file", "empty", b"")


SETTINGS = (
    "[Zentraver]\r\nMainWndL=10\r\nMainWndR=610\r\nMainWndT=0\r\nMainWndB=40\r\n"
    "LastVersionRun=1\r\nGranularity=15\r\nStartHour=7\r\nEndHour=19\r\nEarlyWarning=5\r\n"
    "AlarmFlags=7\r\nChimes=3\r\nRepeatAlarm=60\r\nTimeAndDate=1004\r\n"
    "Alarm=C:\\WINDOWS\\CHIMES.WAV\r\nRuler background=00c0c0c0\r\n"
    "Ruler font=f7ff000000000000bc02000000000000030201224172696100\r\n")


def settings_seeds():
    put("settings", "saved", SETTINGS)
    put("settings", "hand_edited",
        "; edited\n[zentraver]\nGranularity = 0\nStartHour=30\nEndHour=-4\n"
        "RepeatAlarm=99999\nAlarmFlags=0x1ff\nRuler text=\"00FFzz\"\n"
        "Date and time font=12\n[Zentraver]\nGranularity=61\nEarly warning")
    put("settings", "empty", "")


def profile_seeds():
    put("profile", "win_ini",
        "[windows]\r\nload=\r\nrun=\r\n\r\n[intl]\r\nsLongDate=dddd, MMMM d, yyyy\r\n"
        "sTime=:\r\ns1159=AM\r\ns2359=PM\r\niTime=0\r\niTLZero=1\r\n")
    put("profile", "bom_lf_duplicates",
        "\xef\xbb\xbf[a]\nk=1\nk=2\n[A]\nk=3\n;comment=x\n  [ b ]  \n = empty key\nnoequals\n[c")
    put("profile", "nuls_and_cr", "[s]\r\nkey=va\0lue\r\r\n\0[t]\nx=\"quoted\"\rrest")
    put("profile", "many_keys", "[big]\n" + "".join("key%d=%d\n" % (i, i) for i in range(300)))
    put("profile", "thousands_of_keys",
        "".join("[s%d]\r\n" % (i // 500) * (i % 500 == 0) + "k%d=%s\r\n" % (i, "v" * (i % 40))
                for i in range(2000)))


def date_seed(flags, day, minutes, sep, am, pm, picture):
    head = struct.pack("<BHB", flags, day, minutes)
    fields = b"".join(bytes([len(t)]) + t.encode() for t in (sep, am, pm))
    return head + fields + picture.encode()


def date_seeds():
    put("date_text", "long_date", date_seed(2, 17000, 90, ":", "AM", "PM", "dddd, MMMM d, yyyy"))
    put("date_text", "short_date", date_seed(1, 1, 0, ".", "", "", "d/M/yy"))
    put("date_text", "quoted", date_seed(3, 65535, 205, "h", "morning", "evening",
                                         "'Week of' dd MMM ''yy 'open"))


def station_record(kind, serial, reply_to, source, message, wparam, lparam, payload):
    return struct.pack("<IIIIIIQqI", 0x3153545A, kind, serial, reply_to, source, message,
                       wparam, lparam, len(payload)) + payload


def station_seeds():
    post = station_record(1, 0, 0, 0x600001, 0x3E0, 0x600001, 0x00C000C1, b"")
    send = station_record(2, 7, 0x600002, 0x600001, 0x3E8, 0x600001, 0x10000, b"\x01[open]\0")
    reply = station_record(3, 7, 0, 0, 0, 0, 1, b"")
    put("station", "records", post + send + reply)
    put("station", "cut_record", send[:-3])
    put("station", "name_table", b"ZENTRAVE\0Zentraver_Topic\0SysTopic\0unterminated")


def dde_step(step, lparam, payload=None):
    data = struct.pack("<BI", step, lparam)
    if payload is not None:
        data += struct.pack("<H", len(payload)) + payload
    return data


def dde_seeds():
    # Offsets from WM_DDE_FIRST: 4 ACK, 5 DATA, 8 EXECUTE, 7 POKE, 2 ADVISE,
    # 1 TERMINATE; 0x80 marks an answer from this program.
    execute = dde_step(8, 0, b"\x01[ShowReminders()]\0") + dde_step(0x84, 0x80000001)
    put("dde", "execute_ack", execute)
    data = dde_step(5, 0xC0010000, b"\x01\x00\xa0\x01\x00hello\0") + \
        dde_step(7, 0xC0020000, b"\x01\x00\x20\x01\x00no nul") + dde_step(0x84, 0xC0020000 | 0x8000)
    put("dde", "data_poke", data)
    put("dde", "short_blocks", dde_step(2, 0, b"\x01\x01") + dde_step(5, 0, b"\x01") +
        dde_step(1, 0) + dde_step(0x81, 0))


RC_SCRIPTS = {
    "menu_and_strings.rc":
        "#define IDM_OPEN 100\nMainMenu MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n"
        "    MENUITEM \"&Open\", IDM_OPEN\n    MENUITEM SEPARATOR\n  END\nEND\n"
        "STRINGTABLE\nBEGIN\n  IDM_OPEN, \"Open a file\"\nEND\n",
    "rcdata_and_expressions.rc":
        "#define BASE (2 + 3 * 4)\n#if BASE > 10\nData RCDATA\nBEGIN\n  BASE, -1, 0x7fffL, \"t\\x41\"\n"
        "END\n#else\n#error no\n#endif\n",
    "broken.rc": "Broken DIALOG 0, 0, 10\nBEGIN\n  PUSHBUTTON \"unterminated, 1\nEND\n",
}


def rc_seeds():
    for name, text in RC_SCRIPTS.items():
        put("rc_script", name, text)
    with open(os.path.join(HERE, "seeds", "seed.rc"), "rb") as f:
        put("rc_script", "seed.rc", f.read())


def progman_seeds():
    put("group_list", "three", "Main\r\nGames\r\nStartup\r\n")
    put("group_list", "mixed", "A\rB\r\n\r\nC")
    put("progman_commands", "install",
        '[CreateGroup("Zentraver")][ShowGroup("Zentraver",1)][ReplaceItem("Zentraver")]'
        '[AddItem("C:\\ZENTRAVE\\ZENTRAVE.EXE","Zentraver")]')
    put("progman_commands", "bare", "[AddItem(C:\\A.EXE, T ,,0,,,C:\\)]\r\n[Reload]")


def res_entries(image):
    """(type, name, data) of each entry of a .RES image."""
    def ident(at):
        if image[at] == 0xFF:
            return struct.unpack_from("<H", image, at + 1)[0], at + 3
        end = image.index(0, at)
        return image[at:end].decode(), end + 1
    at, entries = 0, []
    while at < len(image):
        kind, at = ident(at)
        name, at = ident(at)
        _, size = struct.unpack_from("<HI", image, at)
        at += 6
        entries.append((kind, name, image[at:at + size]))
        at += size
    return entries


def program_file_seeds(res, *elf_files):
    with open(res, "rb") as f:
        image = f.read()
    for path in elf_files:
        with open(path, "rb") as f:
            put("file_resources", os.path.basename(path), f.read())
    put("file_resources", "not_elf", "just text")
    put("resource_blocks", "res_image", image)
    block = b"ZTRSRC1\0" + struct.pack("<II", len(image), 0) + image
    block += b"\0" * (-len(block) % 16)
    put("resource_blocks", "section_block", block)
    for kind, name, data in res_entries(image):
        if kind == 16:
            put("resource_blocks", "version_info", data)
        if kind == 5:
            put("dialog_template", "dialog_%s" % str(name).lower(), data)
            put("resource_blocks", "dialog_template", data)
    put("dialog_template", "cut", image[:40])


def intl_locale_seeds():
    # D_FMT, T_FMT, T_FMT_AMPM, AM_STR, PM_STR, each ended by a NUL.
    def seed(*texts):
        return b"\0".join(t.encode() for t in texts)
    put("intl_locale", "de_DE", seed("%d.%m.%Y", "%T", "", "", ""))
    put("intl_locale", "en_US", seed("%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"))
    put("intl_locale", "quoted", seed("%e 'de' %B %Y", "%-I.%M %P", "", "a. m.", "p. m."))


def main():
    reminder_seeds()
    settings_seeds()
    profile_seeds()
    date_seeds()
    intl_locale_seeds()
    station_seeds()
    dde_seeds()
    rc_seeds()
    progman_seeds()
    if len(sys.argv) > 2:
        program_file_seeds(*sys.argv[1:])
    else:
        print("program-file seeds left as they are (give the .res and the ELF files)")


if __name__ == "__main__":
    main()
