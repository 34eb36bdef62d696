#!/usr/bin/env python3
"""Says where two builds of a plug-in differ, in the terms of its file format.

    tools/explain_binary_diff.py EXPECTED ACTUAL

Prints one line per part of the file that holds differing bytes: for a
Mach-O file the header, each load command by name (LC_UUID, say) and the
data a load command points at (a section, the code signature, the symbol
table); for a PE file the COFF and optional headers field by field (the
link time, the checksum), the section table and each section; for an ELF
file the header, the program headers and each section. Exits 0 when the
files are equal, 1 when they differ, 2 when one cannot be read.

The formats are read here from their fixed header layouts with the struct
module alone, so that the release check needs nothing beyond Python.
"""

import struct
import sys

# --- Mach-O (64-bit, little-endian, as both macOS plug-ins are) ---

MACHO_COMMANDS = {
    0x2: "LC_SYMTAB", 0xB: "LC_DYSYMTAB", 0xC: "LC_LOAD_DYLIB", 0xD: "LC_ID_DYLIB",
    0x19: "LC_SEGMENT_64", 0x1B: "LC_UUID", 0x1D: "LC_CODE_SIGNATURE",
    0x22: "LC_DYLD_INFO", 0x80000022: "LC_DYLD_INFO_ONLY", 0x24: "LC_VERSION_MIN_MACOSX",
    0x26: "LC_FUNCTION_STARTS", 0x29: "LC_DATA_IN_CODE", 0x2A: "LC_SOURCE_VERSION",
    0x32: "LC_BUILD_VERSION", 0x80000033: "LC_DYLD_EXPORTS_TRIE",
    0x80000034: "LC_DYLD_CHAINED_FIXUPS",
}
# Load commands of the form (cmd, cmdsize, dataoff, datasize) that point at
# data in __LINKEDIT.
MACHO_LINKEDIT_DATA = {0x1D: "code signature", 0x26: "function starts",
                       0x29: "data in code", 0x80000033: "export trie",
                       0x80000034: "chained fixups"}


def macho_regions(data):
    magic, _cpu, _sub, _type, ncmds, _size, _flags, _res = struct.unpack_from("<8I", data, 0)
    if magic != 0xFEEDFACF:
        return None
    regions = [(0, 32, "Mach-O header")]
    offset = 32
    for _ in range(ncmds):
        cmd, cmdsize = struct.unpack_from("<2I", data, offset)
        name = MACHO_COMMANDS.get(cmd, "load command 0x%x" % cmd)
        if cmd == 0x19:
            segname = data[offset + 8:offset + 24].rstrip(b"\0").decode("ascii", "replace")
            name += " " + segname
            nsects = struct.unpack_from("<I", data, offset + 64)[0]
            for i in range(nsects):
                sect = offset + 72 + 80 * i
                sectname = data[sect:sect + 16].rstrip(b"\0").decode("ascii", "replace")
                size, fileoff = struct.unpack_from("<QI", data, sect + 40)
                section_type = struct.unpack_from("<I", data, sect + 64)[0] & 0xFF
                if section_type not in (0x1, 0xC) and size:  # not zerofill
                    regions.append((fileoff, fileoff + size,
                                    "section %s,%s" % (segname, sectname)))
        elif cmd in MACHO_LINKEDIT_DATA:
            dataoff, datasize = struct.unpack_from("<2I", data, offset + 8)
            regions.append((dataoff, dataoff + datasize,
                            "%s data (%s)" % (MACHO_LINKEDIT_DATA[cmd], name)))
        elif cmd == 0x2:
            symoff, nsyms, stroff, strsize = struct.unpack_from("<4I", data, offset + 8)
            regions.append((symoff, symoff + 16 * nsyms, "symbol table (LC_SYMTAB)"))
            regions.append((stroff, stroff + strsize, "string table (LC_SYMTAB)"))
        elif cmd in (0x22, 0x80000022):
            fields = struct.unpack_from("<10I", data, offset + 8)
            for part, (start, size) in zip(("rebase", "bind", "weak bind", "lazy bind", "export"),
                                           zip(fields[0::2], fields[1::2])):
                if size:
                    regions.append((start, start + size, "%s info (%s)" % (part, name)))
        regions.append((offset, offset + cmdsize, "load command " + name))
        offset += cmdsize
    return regions


# --- PE (PE32+, as the Windows plug-in is) ---

COFF_FIELDS = [("Machine", 2), ("NumberOfSections", 2), ("TimeDateStamp", 4),
               ("PointerToSymbolTable", 4), ("NumberOfSymbols", 4),
               ("SizeOfOptionalHeader", 2), ("Characteristics", 2)]
OPTIONAL_FIELDS = [("Magic", 2), ("LinkerVersion", 2), ("SizeOfCode", 4),
                   ("SizeOfInitializedData", 4), ("SizeOfUninitializedData", 4),
                   ("AddressOfEntryPoint", 4), ("BaseOfCode", 4), ("ImageBase", 8),
                   ("SectionAlignment", 4), ("FileAlignment", 4), ("OperatingSystemVersion", 4),
                   ("ImageVersion", 4), ("SubsystemVersion", 4), ("Win32VersionValue", 4),
                   ("SizeOfImage", 4), ("SizeOfHeaders", 4), ("CheckSum", 4), ("Subsystem", 2),
                   ("DllCharacteristics", 2), ("StackAndHeapSizes", 32), ("LoaderFlags", 4),
                   ("NumberOfRvaAndSizes", 4)]


def fields(start, layout, what):
    regions = []
    for name, size in layout:
        regions.append((start, start + size, "%s %s" % (what, name)))
        start += size
    return regions, start


def pe_regions(data):
    if data[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return None
    regions = [(0, pe, "DOS header and stub"), (pe, pe + 4, "PE signature")]
    coff, optional = fields(pe + 4, COFF_FIELDS, "COFF header")
    regions += coff
    nsections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    opt, directories = fields(optional, OPTIONAL_FIELDS, "optional header")
    regions += opt
    table = optional + optional_size
    regions.append((directories, table, "optional header data directories"))
    for i in range(nsections):
        entry = table + 40 * i
        name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
        raw_size, raw_pointer = struct.unpack_from("<2I", data, entry + 16)
        regions.append((entry, entry + 40, "section table entry " + name))
        if raw_size:
            regions.append((raw_pointer, raw_pointer + raw_size, "section " + name))
    return regions


# --- ELF (64- or 32-bit, little-endian) ---

def elf_regions(data):
    if data[:4] != b"\x7fELF":
        return None
    wide = data[4] == 2
    if wide:
        phoff, shoff = struct.unpack_from("<QQ", data, 32)
        phentsize, phnum, shentsize, shnum, shstrndx = struct.unpack_from("<5H", data, 54)
        header_size = 64
    else:
        phoff, shoff = struct.unpack_from("<II", data, 28)
        phentsize, phnum, shentsize, shnum, shstrndx = struct.unpack_from("<5H", data, 42)
        header_size = 52
    regions = [(0, header_size, "ELF header"),
               (phoff, phoff + phentsize * phnum, "program headers"),
               (shoff, shoff + shentsize * shnum, "section headers")]

    def section(i):
        entry = shoff + shentsize * i
        if wide:
            name, kind, _flags, _addr, offset, size = struct.unpack_from("<IIQQQQ", data, entry)
        else:
            name, kind, _flags, _addr, offset, size = struct.unpack_from("<6I", data, entry)
        return name, kind, offset, size

    names_offset = section(shstrndx)[2] if shnum else 0
    for i in range(1, shnum):
        name, kind, offset, size = section(i)
        if kind == 8 or not size:  # SHT_NOBITS holds no bytes in the file
            continue
        end = data.index(b"\0", names_offset + name)
        label = data[names_offset + name:end].decode("ascii", "replace")
        regions.append((offset, offset + size, "section " + label))
    return regions


def regions_of(data):
    for reader in (macho_regions, pe_regions, elf_regions):
        try:
            found = reader(data)
        except (struct.error, ValueError, IndexError):
            found = None
        if found is not None:
            return found
    return []


def differing_runs(a, b):
    """Half-open ranges of offsets where the two files differ (a tail that
    only one of them has counts as differing)."""
    runs = []
    start = None
    common = min(len(a), len(b))
    for i in range(common):
        if a[i] != b[i]:
            if start is None:
                start = i
        elif start is not None:
            runs.append((start, i))
            start = None
    if start is not None:
        runs.append((start, common))
    if len(a) != len(b):
        runs.append((common, max(len(a), len(b))))
    return runs


def byte_count(count):
    return "1 byte" if count == 1 else "%d bytes" % count


def explain(a, b):
    """Lines that name each part of the file holding differing bytes, with
    the number of differing bytes in it."""
    runs = differing_runs(a, b)
    if not runs:
        return []
    regions = regions_of(a)
    lines = []
    if len(a) != len(b):
        lines.append("sizes differ: %d and %d bytes" % (len(a), len(b)))
    counted = {}
    unplaced = 0
    for start, end in runs:
        for offset in range(start, end):
            # The innermost part: the smallest region holding the offset.
            holding = [r for r in regions if r[0] <= offset < r[1]]
            if holding:
                name = min(holding, key=lambda r: r[1] - r[0])[2]
                counted[name] = counted.get(name, 0) + 1
            else:
                unplaced += 1
    total = sum(end - start for start, end in runs)
    lines.append("%s differ, first at offset 0x%x" % (byte_count(total), runs[0][0]))
    for name, count in counted.items():
        lines.append("  %s: %s" % (name, byte_count(count)))
    if unplaced:
        lines.append("  outside every header, load command and section: %s" % byte_count(unplaced))
    return lines


def main(argv):
    if len(argv) != 3:
        print("usage: tools/explain_binary_diff.py EXPECTED ACTUAL", file=sys.stderr)
        return 2
    try:
        with open(argv[1], "rb") as f:
            a = f.read()
        with open(argv[2], "rb") as f:
            b = f.read()
    except OSError as error:
        print("explain_binary_diff: %s" % error, file=sys.stderr)
        return 2
    lines = explain(a, b)
    for line in lines:
        print(line)
    return 1 if lines else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
