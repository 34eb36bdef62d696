#!/usr/bin/env python3
"""Verifies the ad-hoc code signature of a 64-bit Mach-O file.

    check_code_signature.py FILE

The LC_CODE_SIGNATURE command points at a superblob (big-endian) whose code
directory holds one SHA-256 hash per page of the file up to the signature
itself. Each hash is recomputed from the file's bytes; the directory must be
ad hoc, cover the file up to the signature exactly, and use SHA-256.
"""

import hashlib
import struct
import sys

MH_MAGIC_64 = 0xFEEDFACF
LC_CODE_SIGNATURE = 0x1D
CSMAGIC_EMBEDDED_SIGNATURE = 0xFADE0CC0
CSMAGIC_CODEDIRECTORY = 0xFADE0C02
CSSLOT_CODEDIRECTORY = 0
CS_ADHOC = 0x2
CS_HASHTYPE_SHA256 = 2


class SignatureError(Exception):
    pass


def code_signature_range(data):
    if len(data) < 32 or struct.unpack_from("<I", data, 0)[0] != MH_MAGIC_64:
        raise SignatureError("not a 64-bit little-endian Mach-O file")
    ncmds, sizeofcmds = struct.unpack_from("<II", data, 16)
    offset, end = 32, 32 + sizeofcmds
    if end > len(data):
        raise SignatureError("load commands run past the end of the file")
    for _ in range(ncmds):
        if offset + 8 > end:
            raise SignatureError("truncated load command")
        cmd, cmdsize = struct.unpack_from("<II", data, offset)
        if cmdsize < 8 or offset + cmdsize > end:
            raise SignatureError("malformed load command")
        if cmd == LC_CODE_SIGNATURE:
            dataoff, datasize = struct.unpack_from("<II", data, offset + 8)
            if dataoff + datasize > len(data):
                raise SignatureError("signature runs past the end of the file")
            return dataoff, datasize
        offset += cmdsize
    raise SignatureError("no LC_CODE_SIGNATURE: the file is not signed")


def check(data):
    dataoff, datasize = code_signature_range(data)
    blob = data[dataoff:dataoff + datasize]
    if len(blob) < 12:
        raise SignatureError("signature too short")
    magic, length, count = struct.unpack_from(">III", blob, 0)
    if magic != CSMAGIC_EMBEDDED_SIGNATURE or length > len(blob) or 12 + 8 * count > length:
        raise SignatureError("not an embedded signature superblob")
    directory = None
    for i in range(count):
        slot, offset = struct.unpack_from(">II", blob, 12 + 8 * i)
        if slot == CSSLOT_CODEDIRECTORY:
            directory = offset
    if directory is None or directory + 44 > length:
        raise SignatureError("no code directory")
    (cd_magic, cd_length, _version, flags, hash_offset, ident_offset, special_slots,
     code_slots, code_limit, hash_size, hash_type, _platform, page_shift) = struct.unpack_from(
         ">IIIIIIIIIBBBB", blob, directory)
    if cd_magic != CSMAGIC_CODEDIRECTORY or directory + cd_length > length:
        raise SignatureError("malformed code directory")
    cd = blob[directory:directory + cd_length]
    if not flags & CS_ADHOC:
        raise SignatureError(f"code directory flags {flags:#x} are not ad hoc")
    if hash_type != CS_HASHTYPE_SHA256 or hash_size != 32:
        raise SignatureError(f"hash type {hash_type} of size {hash_size}, not SHA-256")
    if code_limit != dataoff:
        raise SignatureError(f"signature covers {code_limit} bytes, the file has {dataoff} before it")
    page = 1 << page_shift
    if page_shift == 0 or code_slots != (code_limit + page - 1) // page:
        raise SignatureError(f"{code_slots} hashes for {code_limit} bytes in pages of {page}")
    if hash_offset + code_slots * hash_size > cd_length or hash_offset < special_slots * hash_size:
        raise SignatureError("hash slots outside the code directory")
    for index in range(code_slots):
        start = index * page
        expected = cd[hash_offset + index * hash_size:hash_offset + (index + 1) * hash_size]
        actual = hashlib.sha256(data[start:min(start + page, code_limit)]).digest()
        if actual != expected:
            raise SignatureError(f"page {index} (bytes {start}-{min(start + page, code_limit)}) "
                                 "does not match its hash")
    ident_end = cd.find(b"\0", ident_offset)
    identifier = cd[ident_offset:ident_end].decode("utf-8", "replace")
    return identifier, code_slots, page


def main(argv):
    if len(argv) != 2:
        print("usage: check_code_signature.py FILE", file=sys.stderr)
        return 2
    with open(argv[1], "rb") as handle:
        data = handle.read()
    try:
        identifier, pages, page = check(data)
    except (SignatureError, struct.error) as exc:
        print(f"code signature: {exc}")
        return 1
    print(f"code signature: ad hoc, identifier {identifier}, {pages} page hashes of {page} bytes verified")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
