#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""jetgen.py - write a Microsoft Jet 3 (Access 97) database from two TSV files.

Usage:
    jetgen.py --jokes JOKES.tsv --users USERS.tsv --codepage 1253|1252 OUT.mdb

The file gets two user tables

    tblMain       id Long, titlos Text(255), category Text(50),
                  perigrafi Memo, soundFile Text(50)
    tblAuthority  userid Text(50), pass Text(50), encryption Yes/No,
                  usertype Integer

plus the four Jet system tables (MSysObjects, MSysACEs, MSysQueries,
MSysRelationships) so that readers find the user tables through the catalog.
All text is stored in Windows-1253, whatever the header says: with
--codepage 1252 the header (and the per-column code page) claims 1252 while the
bytes are Greek, as in many old Greek databases.

Input TSV: UTF-8, first line is a header naming the columns (any order),
fields separated by TAB, one record per line.  Inside a field the escapes
\\n (line feed), \\t (tab), \\r (carriage return) and \\\\ (backslash) are
decoded; an empty field is Null.  Yes/No accepts true/false/yes/no/1/0/-1
(an empty Yes/No field is stored as No, since Jet booleans cannot be Null).

The layout follows the public format notes in the mdbtools HACKING document
and what a real Access 97 file looks like:

  page 0        database definition page (bytes 0x18..0x95 RC4-masked)
  page 1        global usage maps (row 0: free pages, row 1: empty)
  pages 2-5     TDEFs of MSysObjects, MSysACEs, MSysQueries, MSysRelationships
  next pages    usage-map pages of the system tables (133-byte map rows)
  next page(s)  MSysObjects data (the catalog)
  per table     TDEF, its usage-map page, then data pages and LVAL pages in
                the order a row-by-row insert would allocate them

No indexes are written (num_idx = num_real_idx = 0); readers then scan the
tables through their usage maps.  Memo values are stored as Access does:
inline in the row up to 64 bytes, in one LVAL record (on a shared LVAL page)
up to 2032 bytes, otherwise as a chain of LVAL pages of 2032 bytes each.

Only the Python 3 standard library is used.  The output is deterministic.
"""

import argparse
import datetime
import struct
import sys

PAGE_SIZE = 2048
DATA_HDR = 10            # Jet3 data page header: type, 1, free(2), owner(4), nrows(2)
MAX_ROWS_PER_PAGE = 255  # Jet3 limit on rows in one data page
MAX_ROW_SIZE = 2012      # Jet3 limit on one row
MAX_INLINE_LVAL = 64     # memo bytes kept inside the row
MAX_LVAL_ROW = 2032      # largest single LVAL record / chunk payload
MAP_BYTES = 128          # bitmap bytes of a type-0 usage map (Jet3)
MAP_ROW_LEN = 5 + MAP_BYTES
TEXT_ENCODING = 'cp1253'  # how the text bytes are really encoded

# Column types (HACKING "Column Type")
T_BOOL, T_BYTE, T_INT, T_LONG = 0x01, 0x02, 0x03, 0x04
T_DATETIME, T_BINARY, T_TEXT, T_OLE, T_MEMO = 0x08, 0x09, 0x0A, 0x0B, 0x0C
FIXED_SIZE = {T_BOOL: 1, T_BYTE: 1, T_INT: 2, T_LONG: 4, T_DATETIME: 8}
LONG_TYPES = (T_OLE, T_MEMO)

# Column flag bits: 0x01 fixed length, 0x02 updatable/nullable (set on all
# ordinary columns); system-table columns also carry 0x10 (and 0x20 on the
# binary Owner/SID columns), exactly as in a real Access 97 file.
FLAG_FIXED, FLAG_UPD = 0x01, 0x02

# Ids / flags used by Access 97 in MSysObjects
ID_TABLES, ID_DATABASES, ID_RELATIONSHIPS = 0x0F000001, 0x0F000002, 0x0F000003
ID_ROOT = 0x0F000000
ID_MSYSDB = 0x10000000
SYS_FLAG = 0x80000000
OWNER_ENGINE = b'\x02\x03'   # SID stored for objects created by the engine
OWNER_ADMIN = b'\x03\x01'    # SID stored for objects created by Admin

# Header key used to mask bytes 0x18.. of page 0 (HACKING / libmdb file.c)
HEADER_RC4_KEY = bytes([0xC7, 0xDA, 0x39, 0x6B])
HEADER_MASKED_LEN = 126


def rc4(key, data):
    """Plain RC4; masking and unmasking are the same operation."""
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def ole_date(dt):
    """Access Date/Time: days since 1899-12-30 as a double."""
    delta = dt - datetime.datetime(1899, 12, 30)
    return delta.days + delta.seconds / 86400.0


def pg_row(page, row):
    """Jet 'data pointer': page number in the upper 24 bits, row in the low 8."""
    return (page << 8) | row


# ---------------------------------------------------------------------------
# Table and column definitions
# ---------------------------------------------------------------------------

class Column:
    def __init__(self, name, ctype, length=0, flags=None):
        self.name = name
        self.type = ctype
        self.fixed = ctype in FIXED_SIZE
        if self.fixed:
            length = FIXED_SIZE[ctype]
        self.length = length          # bytes (Text: max characters = bytes in Jet3)
        self.flags = flags            # None = default for a user table
        self.col_num = 0
        self.var_index = 0            # var columns: slot in the row offset table
        self.fixed_offset = 0         # fixed columns: offset in the fixed area
        self.maps = None              # long columns: (used slot, free slot)


class Table:
    def __init__(self, name, columns, system=False):
        self.name = name
        self.columns = columns
        self.system = system
        self.rows = []                # encoded rows (bytes), insertion order
        self.tdef_page = None
        self.maps = None              # (used slot, free slot) of the table
        self.data_pages = []          # DataPage objects owned by the table
        nvar = 0
        fixed_off = 0
        for i, c in enumerate(columns):
            c.col_num = i
            if c.fixed:
                # a fixed column's "var index" is the number of var columns
                # before it; Yes/No takes no room (its value is the null bit)
                c.var_index = nvar
                if c.type == T_BOOL:
                    c.fixed_offset = 0
                else:
                    c.fixed_offset = fixed_off
                    fixed_off += c.length
            else:
                c.var_index = nvar
                nvar += 1
            if c.flags is None:
                c.flags = (FLAG_FIXED | FLAG_UPD) if c.fixed else FLAG_UPD
        self.fixed_size = fixed_off
        self.num_var = nvar
        self.var_cols = [c for c in columns if not c.fixed]
        self.long_cols = [c for c in columns if c.type in LONG_TYPES]
        self.by_name = {c.name: c for c in columns}


def sys_col(name, ctype, length=0):
    """A column of a system table, with the flags a real Access 97 file shows."""
    if ctype in FIXED_SIZE:
        flags = 0x13
    elif ctype == T_BINARY and name in ('Owner', 'SID'):
        flags = 0x32
    else:
        flags = 0x12
    return Column(name, ctype, length, flags)


def system_tables():
    msysobjects = Table('MSysObjects', [
        sys_col('Id', T_LONG), sys_col('ParentId', T_LONG),
        sys_col('Name', T_TEXT, 255), sys_col('Type', T_INT),
        sys_col('DateCreate', T_DATETIME), sys_col('DateUpdate', T_DATETIME),
        sys_col('Owner', T_BINARY, 255), sys_col('Flags', T_LONG),
        sys_col('Database', T_MEMO), sys_col('Connect', T_MEMO),
        sys_col('ForeignName', T_TEXT, 255), sys_col('RmtInfoShort', T_BINARY, 255),
        sys_col('RmtInfoLong', T_OLE), sys_col('Lv', T_OLE),
        sys_col('LvProp', T_OLE), sys_col('LvModule', T_OLE),
        sys_col('LvExtra', T_OLE)], system=True)
    msysaces = Table('MSysACEs', [
        sys_col('ObjectId', T_LONG), sys_col('SID', T_BINARY, 255),
        sys_col('ACM', T_LONG), sys_col('FInheritable', T_BOOL)], system=True)
    msysqueries = Table('MSysQueries', [
        sys_col('ObjectId', T_LONG), sys_col('Attribute', T_BYTE),
        sys_col('Order', T_BINARY, 255), sys_col('Name1', T_TEXT, 255),
        sys_col('Name2', T_TEXT, 255), sys_col('Expression', T_MEMO),
        sys_col('Flag', T_INT)], system=True)
    msysrel = Table('MSysRelationships', [
        sys_col('szRelationship', T_TEXT, 255), sys_col('grbit', T_LONG),
        sys_col('ccolumn', T_LONG), sys_col('icolumn', T_LONG),
        sys_col('szObject', T_TEXT, 255), sys_col('szColumn', T_TEXT, 255),
        sys_col('szReferencedObject', T_TEXT, 255),
        sys_col('szReferencedColumn', T_TEXT, 255)], system=True)
    return [msysobjects, msysaces, msysqueries, msysrel]


def user_tables():
    tbl_main = Table('tblMain', [
        Column('id', T_LONG), Column('titlos', T_TEXT, 255),
        Column('category', T_TEXT, 50), Column('perigrafi', T_MEMO),
        Column('soundFile', T_TEXT, 50)])
    tbl_auth = Table('tblAuthority', [
        Column('userid', T_TEXT, 50), Column('pass', T_TEXT, 50),
        Column('encryption', T_BOOL), Column('usertype', T_INT)])
    return [tbl_main, tbl_auth]


# ---------------------------------------------------------------------------
# Pages
# ---------------------------------------------------------------------------

class DataPage:
    """A Jet3 data page (type 0x01).  owner is the TDEF page number, or the
    bytes b'LVAL' for long-value pages, or 0 for usage-map pages.  Rows are
    stored from the end of the page towards the row-offset table."""

    def __init__(self, number, owner):
        self.number = number
        self.owner = owner
        self.rows = []

    def used(self):
        return sum(len(r) for r in self.rows)

    def free_space(self):
        return PAGE_SIZE - DATA_HDR - 2 * len(self.rows) - self.used()

    def fits(self, length):
        return (len(self.rows) < MAX_ROWS_PER_PAGE
                and length + 2 <= self.free_space())

    def add(self, row):
        assert self.fits(len(row)), 'row does not fit'
        self.rows.append(bytes(row))
        return len(self.rows) - 1

    def to_bytes(self):
        buf = bytearray(PAGE_SIZE)
        buf[0] = 0x01
        buf[1] = 0x01
        struct.pack_into('<H', buf, 2, self.free_space())
        if isinstance(self.owner, bytes):
            buf[4:8] = self.owner
        else:
            struct.pack_into('<I', buf, 4, self.owner)
        struct.pack_into('<H', buf, 8, len(self.rows))
        end = PAGE_SIZE
        for i, row in enumerate(self.rows):
            start = end - len(row)
            buf[start:end] = row
            struct.pack_into('<H', buf, DATA_HDR + 2 * i, start)
            end = start
        assert end >= DATA_HDR + 2 * len(self.rows)
        return bytes(buf)


class Database:
    def __init__(self, codepage, when):
        if codepage not in (1252, 1253):
            raise ValueError('codepage must be 1252 or 1253')
        self.codepage = codepage
        # sort order (LCID) that goes with the code page: 0x409 General,
        # 0x408 Greek
        self.sort_order = 0x0409 if codepage == 1252 else 0x0408
        self.when = ole_date(when)
        self.pages = {}               # number -> bytes or DataPage/TDEF placeholder
        self.next_page = 0
        self.map_pages = []           # DataPage objects holding usage maps
        self.map_contents = {}        # (page, row) -> (start, set of pages)
        self.stats = {'inline': 0, 'single': 0, 'multi': 0, 'multi_pages': 0,
                      'null_memo': 0, 'jump_rows': 0, 'dummy_jump_rows': 0,
                      'max_row': 0}

    # -- page allocation ---------------------------------------------------
    def alloc(self):
        n = self.next_page
        self.next_page += 1
        self.pages[n] = None
        return n

    def new_data_page(self, owner):
        p = DataPage(self.alloc(), owner)
        self.pages[p.number] = p
        return p

    # -- usage maps ----------------------------------------------------------
    def alloc_map_slot(self, own_page=False):
        """Reserve a 133-byte usage-map row; returns its (page,row) pointer.
        own_page=True starts a new map page (each user table gets its own,
        right after its TDEF, as Access does)."""
        if own_page or not self.map_pages or not self.map_pages[-1].fits(MAP_ROW_LEN):
            self.map_pages.append(self.new_data_page(0))
        page = self.map_pages[-1]
        row = page.add(bytes(MAP_ROW_LEN))    # filled in by set_map()
        return pg_row(page.number, row)

    def set_map(self, ptr, pages):
        self.map_contents[ptr] = set(pages)

    def map_row_bytes(self, pages):
        """Type-0 usage map: type byte 0, start page, 128-byte bitmap."""
        bitmap = bytearray(MAP_BYTES)
        start = 0
        if pages and max(pages) >= MAP_BYTES * 8:
            start = min(pages) & ~7
            if max(pages) - start >= MAP_BYTES * 8:
                raise ValueError('table spans too many pages for a type-0 usage map')
        for p in pages:
            bitmap[(p - start) // 8] |= 1 << ((p - start) % 8)
        return bytes([0]) + struct.pack('<I', start) + bytes(bitmap)

    # -- text ------------------------------------------------------------------
    def text(self, value, column):
        data = encode_text(value, column.name)
        if column.type == T_TEXT and len(data) > column.length:
            raise ValueError('%s: value of %d bytes longer than Text(%d): %r'
                             % (column.name, len(data), column.length, value[:40]))
        return data


# ---------------------------------------------------------------------------
# Rows
# ---------------------------------------------------------------------------

def encode_text(value, where):
    """Text as stored in the file: Windows-1253 bytes."""
    try:
        return value.encode(TEXT_ENCODING)
    except UnicodeEncodeError as e:
        raise ValueError('%s: %r cannot be written in Windows-1253 (%r)'
                         % (where, value[e.start:e.end], value[:40]))


def pack_fixed(col, value):
    if col.type == T_LONG:
        return struct.pack('<I', value & 0xFFFFFFFF)
    if col.type == T_INT:
        return struct.pack('<H', value & 0xFFFF)
    if col.type == T_BYTE:
        return struct.pack('<B', value)
    if col.type == T_DATETIME:
        return struct.pack('<d', value)
    raise ValueError('unsupported fixed type %d' % col.type)


def encode_row(db, table, values):
    """Build a Jet3 row.  values: dict column name -> value, where var
    columns already hold the bytes to store (text bytes, or the 12-byte memo
    descriptor possibly followed by inline data) and None means Null.

    Layout (low to high address):
      num_cols | fixed area | var data | eod | var offsets (last..first)
      | jump table (last..first) | num var cols | null mask
    Offsets are single bytes; every 256-byte boundary below the row length
    gets a jump-table entry holding the index of the first offset (eod
    counts as index num_var) at or past that boundary, 0xff if none."""
    ncols = len(table.columns)
    mask = bytearray((ncols + 7) // 8)
    fixed = bytearray(table.fixed_size)
    for c in table.columns:
        v = values.get(c.name)
        if c.type == T_BOOL:
            if v:
                mask[c.col_num // 8] |= 1 << (c.col_num % 8)
            continue
        if v is None:
            continue
        mask[c.col_num // 8] |= 1 << (c.col_num % 8)
        if c.fixed:
            fixed[c.fixed_offset:c.fixed_offset + c.length] = pack_fixed(c, v)
    body = bytearray([ncols]) + fixed
    if table.num_var == 0:
        return bytes(body + mask)
    offsets = []
    for c in sorted(table.var_cols, key=lambda col: col.var_index):
        offsets.append(len(body))
        v = values.get(c.name)
        if v is not None:
            body += v
    eod = len(body)
    entries = offsets + [eod]
    base = eod + len(entries) + 1 + len(mask)
    jumps = 0
    while True:                      # jumps = (row_len - 1) // 256, row_len = base + jumps
        n = (base + jumps - 1) // 256
        if n == jumps:
            break
        jumps = n
    jump_table = []
    for k in range(1, jumps + 1):
        idx = next((i for i, o in enumerate(entries) if o >= 256 * k), 0xFF)
        jump_table.append(idx)
    row = (body + bytes(o & 0xFF for o in reversed(entries))
           + bytes(reversed(jump_table)) + bytes([table.num_var]) + mask)
    assert len(row) == base + jumps
    if len(row) > MAX_ROW_SIZE:
        raise ValueError('row of %d bytes is larger than Jet3 allows' % len(row))
    if jumps:
        db.stats['jump_rows'] += 1
        if 0xFF in jump_table:
            db.stats['dummy_jump_rows'] += 1
    db.stats['max_row'] = max(db.stats['max_row'], len(row))
    return bytes(row)


class LongValueWriter:
    """Stores memo/OLE values of one column in LVAL pages."""

    def __init__(self, db):
        self.db = db
        self.pages = []          # every LVAL page of the column
        self.shared = None       # current page for single-record values

    def store(self, data):
        """Return the 12-byte descriptor (+inline data) for the row."""
        n = len(data)
        if n >= 1 << 24:
            raise ValueError('memo too long')
        if n <= MAX_INLINE_LVAL:
            self.db.stats['inline'] += 1
            return struct.pack('<I', n | 0x80000000) + bytes(8) + data
        if n <= MAX_LVAL_ROW:
            # one LVAL record; records share a page while they fit
            if self.shared is None or not self.shared.fits(n):
                self.shared = self.db.new_data_page(b'LVAL')
                self.pages.append(self.shared)
            row = self.shared.add(data)
            self.db.stats['single'] += 1
            return (struct.pack('<I', n | 0x40000000)
                    + struct.pack('<I', pg_row(self.shared.number, row)) + bytes(4))
        # chain of pages, each holding [next pointer][up to 2032 bytes]
        chunks = [data[i:i + MAX_LVAL_ROW] for i in range(0, n, MAX_LVAL_ROW)]
        chain = [self.db.new_data_page(b'LVAL') for _ in chunks]
        for i, (page, chunk) in enumerate(zip(chain, chunks)):
            nxt = pg_row(chain[i + 1].number, 0) if i + 1 < len(chain) else 0
            page.add(struct.pack('<I', nxt) + chunk)
        self.pages.extend(chain)
        self.db.stats['multi'] += 1
        self.db.stats['multi_pages'] += len(chain)
        return struct.pack('<I', n) + struct.pack('<I', pg_row(chain[0].number, 0)) + bytes(4)

    def free_pages(self):
        # like Access/Jackcess: only the page still open for new records
        return [self.shared.number] if self.shared is not None else []


def insert_rows(db, table, records):
    """Insert rows one by one, allocating data and LVAL pages as needed."""
    writers = {c.name: LongValueWriter(db) for c in table.long_cols}
    current = None
    for rec in records:
        values = {}
        for c in table.columns:
            v = rec.get(c.name)
            if v is None:
                if c.type in LONG_TYPES:
                    db.stats['null_memo'] += 1
                values[c.name] = None
            elif c.type == T_TEXT:
                values[c.name] = db.text(v, c)
            elif c.type == T_MEMO:
                values[c.name] = writers[c.name].store(encode_text(v, c.name))
            elif c.type in (T_OLE, T_BINARY):
                values[c.name] = writers[c.name].store(v) if c.type == T_OLE else v
            else:
                values[c.name] = v
        row = encode_row(db, table, values)
        if current is None or not current.fits(len(row)):
            current = db.new_data_page(table.tdef_page)
            table.data_pages.append(current)
        current.add(row)
        table.rows.append(row)
    table.writers = writers
    table.open_page = current


def finish_maps(db, table):
    pages = [p.number for p in table.data_pages]
    db.set_map(table.maps[0], pages)
    # free-space map: only the last page is still open for inserts
    db.set_map(table.maps[1], [table.open_page.number] if table.open_page else [])
    for c in table.long_cols:
        w = getattr(table, 'writers', {}).get(c.name)
        db.set_map(c.maps[0], [p.number for p in w.pages] if w else [])
        db.set_map(c.maps[1], w.free_pages() if w else [])


def reserve_maps(db, table, own_page):
    table.maps = (db.alloc_map_slot(own_page), db.alloc_map_slot())
    for c in table.long_cols:
        c.maps = (db.alloc_map_slot(), db.alloc_map_slot())


# ---------------------------------------------------------------------------
# TDEF
# ---------------------------------------------------------------------------

def build_tdef(db, table):
    """Table definition page (type 0x02), Jet3 layout."""
    body = bytearray()
    body += struct.pack('<I', 0)                      # tdef_len, set below
    body += struct.pack('<I', len(table.rows))        # num_rows
    body += struct.pack('<I', 0)                      # next autonumber
    body += bytes([0x53 if table.system else 0x4E])   # 'S' system / 'N' user
    body += struct.pack('<HHH', len(table.columns), table.num_var, len(table.columns))
    body += struct.pack('<II', 0, 0)                  # num_idx, num_real_idx
    body += struct.pack('<II', table.maps[0], table.maps[1])
    for c in table.columns:
        ent = bytearray(18)
        ent[0] = c.type
        struct.pack_into('<H', ent, 1, c.col_num)
        struct.pack_into('<H', ent, 3, c.var_index)
        struct.pack_into('<H', ent, 5, 0 if table.system else c.col_num)
        struct.pack_into('<H', ent, 7, 1)
        struct.pack_into('<H', ent, 9, db.sort_order)
        struct.pack_into('<H', ent, 11, db.codepage)
        ent[13] = c.flags
        struct.pack_into('<H', ent, 14, c.fixed_offset if c.fixed else 0)
        struct.pack_into('<H', ent, 16, c.length)
        body += ent
    for c in table.columns:
        name = c.name.encode('ascii')
        body += bytes([len(name)]) + name
    # usage maps of the long-value (memo/OLE) columns, then a terminator
    for c in table.long_cols:
        body += struct.pack('<HII', c.col_num, c.maps[0], c.maps[1])
    body += struct.pack('<HII', 0xFFFF, 0, 0)
    struct.pack_into('<I', body, 0, len(body))
    if len(body) > PAGE_SIZE - 8:
        raise ValueError('TDEF too large for one page')
    page = bytearray(PAGE_SIZE)
    page[0:4] = b'\x02\x01VC'                         # type 2, 'VC'; next_pg = 0
    page[8:8 + len(body)] = body
    return bytes(page)


# ---------------------------------------------------------------------------
# Page 0 and page 1
# ---------------------------------------------------------------------------

def build_header(db):
    page = bytearray(PAGE_SIZE)
    page[0:4] = b'\x00\x01\x00\x00'
    page[4:20] = b'Standard Jet DB\x00'
    page[0x14] = 0x00                                 # Jet version: 0 = Jet3
    plain = bytearray(HEADER_MASKED_LEN)             # covers 0x18 .. 0x95
    # bytes seen in real Access 97 files at 0x18..0x2f
    plain[0:24] = bytes([0, 1, 0, 0, 1, 1, 0, 0, 2, 0, 0, 0,
                         3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0])
    off = lambda a: a - 0x18
    struct.pack_into('<H', plain, off(0x38), 1)
    struct.pack_into('<H', plain, off(0x3A), db.sort_order)   # collating order
    struct.pack_into('<H', plain, off(0x3C), db.codepage)     # code page
    struct.pack_into('<I', plain, off(0x3E), 0)               # db key 0: no page encryption
    # 0x42..0x55: database password, all zero = none
    struct.pack_into('<H', plain, off(0x56), 0x251E)          # as in real files
    page[0x18:0x18 + HEADER_MASKED_LEN] = rc4(HEADER_RC4_KEY, bytes(plain))
    return bytes(page)


def build_global_map_page(db, total_pages):
    """Page 1: row 0 maps the pages free for reuse (here: all pages past
    the end of the file that the 1024-bit map covers), row 1 is empty."""
    page = DataPage(1, 1)
    free = [p for p in range(total_pages, MAP_BYTES * 8)]
    page.add(db.map_row_bytes(free))
    page.add(db.map_row_bytes([]))
    return page.to_bytes()


# ---------------------------------------------------------------------------
# Catalog (MSysObjects rows)
# ---------------------------------------------------------------------------

def kkd_access_version():
    """MSysDb property blob (LvProp): AccessVersion = '07.53' (Access 97)."""
    names = struct.pack('<H', 13) + b'AccessVersion'
    name_chunk = struct.pack('<IH', 6 + len(names), 0x80) + names
    value = b'07.53'
    entry = struct.pack('<HBBHH', 8 + len(value), 0, T_TEXT, 0, len(value)) + value
    block = struct.pack('<IH', 6, 0) + entry
    value_chunk = struct.pack('<IH', 6 + len(block), 0x00) + block
    return b'KKD\x00' + name_chunk + value_chunk


def catalog_records(db, tables):
    """MSysObjects rows of a minimal Access 97 database."""
    recs = []

    def add(oid, parent, name, otype, flags, owner, lvprop=None):
        recs.append({'Id': oid, 'ParentId': parent, 'Name': name,
                     'Type': otype, 'DateCreate': db.when,
                     'DateUpdate': db.when, 'Owner': owner, 'Flags': flags,
                     'LvProp': lvprop})
    add(ID_TABLES, ID_ROOT, 'Tables', 3, SYS_FLAG, OWNER_ENGINE)
    add(ID_DATABASES, ID_ROOT, 'Databases', 3, SYS_FLAG, OWNER_ENGINE)
    add(ID_RELATIONSHIPS, ID_ROOT, 'Relationships', 3, SYS_FLAG, OWNER_ENGINE)
    add(ID_MSYSDB, ID_DATABASES, 'MSysDb', 2, SYS_FLAG, OWNER_ADMIN,
        kkd_access_version())
    for t in tables:
        if t.system:
            add(t.tdef_page, ID_TABLES, t.name, 1, SYS_FLAG, OWNER_ENGINE)
    for i, name in enumerate(('Forms', 'Reports', 'Scripts', 'Modules', 'SysRel')):
        add(0x80000002 + i, ID_ROOT, name, 3, 0, OWNER_ADMIN)
    for t in tables:
        if not t.system:
            add(t.tdef_page, ID_TABLES, t.name, 1, 0, OWNER_ADMIN)
    return recs


# ---------------------------------------------------------------------------
# TSV input
# ---------------------------------------------------------------------------

def unescape(field, where):
    out = []
    i = 0
    while i < len(field):
        ch = field[i]
        if ch == '\\':
            if i + 1 >= len(field):
                raise ValueError('%s: backslash at end of field' % where)
            nxt = field[i + 1]
            rep = {'n': '\n', 't': '\t', 'r': '\r', '\\': '\\'}.get(nxt)
            if rep is None:
                raise ValueError('%s: unknown escape \\%s' % (where, nxt))
            out.append(rep)
            i += 2
        else:
            out.append(ch)
            i += 1
    return ''.join(out)


def read_tsv(path, expected):
    with open(path, encoding='utf-8', newline='') as f:
        lines = f.read().split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    lines = [l[:-1] if l.endswith('\r') else l for l in lines]
    header = lines[0].lstrip('\ufeff').split('\t')
    if sorted(header) != sorted(expected):
        raise ValueError('%s: header %r, expected columns %r' % (path, header, expected))
    records = []
    for n, line in enumerate(lines[1:], start=2):
        fields = line.split('\t')
        if len(fields) != len(header):
            raise ValueError('%s:%d: %d fields, expected %d' % (path, n, len(fields), len(header)))
        rec = {}
        for name, field in zip(header, fields):
            rec[name] = None if field == '' else unescape(field, '%s:%d' % (path, n))
        records.append(rec)
    return records


def to_int(value, where, lo, hi):
    if value is None:
        return None
    try:
        n = int(value.strip())
    except ValueError:
        raise ValueError('%s: not an integer: %r' % (where, value))
    if not lo <= n <= hi:
        raise ValueError('%s: %d out of range' % (where, n))
    return n


def to_bool(value, where):
    if value is None:
        return False
    v = value.strip().lower()
    if v in ('true', 'yes', '1', '-1'):
        return True
    if v in ('false', 'no', '0'):
        return False
    raise ValueError('%s: not a Yes/No value: %r' % (where, value))


# ---------------------------------------------------------------------------
# Assembly
# ---------------------------------------------------------------------------

def build(jokes, users, codepage, when):
    db = Database(codepage, when)
    systables = system_tables()
    msysobjects = systables[0]
    main, auth = user_tables()

    # pages 0..5: header, global map, system TDEFs
    assert db.alloc() == 0 and db.alloc() == 1
    for t in systables:
        t.tdef_page = db.alloc()
    assert msysobjects.tdef_page == 2
    # usage-map rows of the system tables (15 rows fit a page)
    for t in systables:
        reserve_maps(db, t, own_page=(t is msysobjects))

    # the catalog goes next; its size does not depend on the Ids, so the
    # pages it needs can be reserved before the user tables get their pages
    cat_pages_needed = pages_needed(db, msysobjects,
                                    catalog_records(db, systables + [main, auth]))
    cat_pages = [db.alloc() for _ in range(cat_pages_needed)]

    # user tables: TDEF, own usage-map page, then rows
    for t, recs in ((main, jokes), (auth, users)):
        t.tdef_page = db.alloc()
        reserve_maps(db, t, own_page=True)
        insert_rows(db, t, recs)

    # catalog rows with the real Ids, placed on the reserved pages
    user_stats = dict(db.stats)        # keep the statistics about user data
    recs = catalog_records(db, systables + [main, auth])
    lv = LongValueWriter(db)   # LvProp values are small enough to be inline
    current = None
    for rec in recs:
        vals = dict(rec)
        vals['Name'] = db.text(rec['Name'], msysobjects.by_name['Name'])
        if rec['LvProp'] is not None:
            vals['LvProp'] = lv.store(rec['LvProp'])
        row = encode_row(db, msysobjects, vals)
        if current is None or not current.fits(len(row)):
            current = DataPage(cat_pages.pop(0), msysobjects.tdef_page)
            db.pages[current.number] = current
            msysobjects.data_pages.append(current)
        current.add(row)
        msysobjects.rows.append(row)
    assert not cat_pages and not lv.pages
    msysobjects.open_page = current
    db.stats = user_stats

    for t in systables[1:]:
        t.open_page = None
    for t in systables + [main, auth]:
        finish_maps(db, t)

    total = db.next_page
    out = bytearray()
    for n in range(total):
        if n == 0:
            out += build_header(db)
        elif n == 1:
            out += build_global_map_page(db, total)
        else:
            obj = db.pages[n]
            t = next((t for t in systables + [main, auth] if t.tdef_page == n), None)
            if t is not None:
                out += build_tdef(db, t)
            elif isinstance(obj, DataPage):
                if obj.owner == 0:        # usage-map page: fill in the maps
                    for r in range(len(obj.rows)):
                        obj.rows[r] = db.map_row_bytes(db.map_contents[pg_row(n, r)])
                out += obj.to_bytes()
            else:
                raise AssertionError('page %d was allocated but never filled' % n)
    return bytes(out), db, (main, auth)


def pages_needed(db, table, recs):
    saved = dict(db.stats)
    lv = LongValueWriter(db)
    used = []
    for rec in recs:
        vals = dict(rec)
        vals['Id'] = 0
        vals['Name'] = db.text(rec['Name'], table.by_name['Name'])
        if rec['LvProp'] is not None:
            vals['LvProp'] = struct.pack('<I', len(rec['LvProp']) | 0x80000000) + bytes(8) + rec['LvProp']
            if len(rec['LvProp']) > MAX_INLINE_LVAL:
                raise ValueError('catalog property blob must stay inline')
        used.append(len(encode_row(db, table, vals)))
    db.stats = saved
    pages, free, nrows = 1, PAGE_SIZE - DATA_HDR, 0
    for n in used:
        if n + 2 > free or nrows == MAX_ROWS_PER_PAGE:
            pages, free, nrows = pages + 1, PAGE_SIZE - DATA_HDR, 0
        free -= n + 2
        nrows += 1
    return pages


def load_inputs(jokes_path, users_path):
    jokes = read_tsv(jokes_path, ['id', 'titlos', 'category', 'perigrafi', 'soundFile'])
    for n, r in enumerate(jokes, start=2):
        r['id'] = to_int(r['id'], '%s:%d id' % (jokes_path, n), -2**31, 2**31 - 1)
    users = read_tsv(users_path, ['userid', 'pass', 'encryption', 'usertype'])
    for n, r in enumerate(users, start=2):
        r['encryption'] = to_bool(r['encryption'], '%s:%d encryption' % (users_path, n))
        r['usertype'] = to_int(r['usertype'], '%s:%d usertype' % (users_path, n), -2**15, 2**15 - 1)
    return jokes, users


def main(argv=None):
    ap = argparse.ArgumentParser(description='Write a Jet 3 (Access 97) .mdb from TSV files.')
    ap.add_argument('--jokes', required=True, help='UTF-8 TSV for tblMain')
    ap.add_argument('--users', required=True, help='UTF-8 TSV for tblAuthority')
    ap.add_argument('--codepage', type=int, choices=(1252, 1253), required=True,
                    help='code page written in the header (text is always Windows-1253)')
    ap.add_argument('--date', default='1999-03-14T12:00:00',
                    help='DateCreate/DateUpdate of the catalog entries (ISO format)')
    ap.add_argument('-q', '--quiet', action='store_true')
    ap.add_argument('out')
    args = ap.parse_args(argv)
    try:
        jokes, users = load_inputs(args.jokes, args.users)
        data, db, (main_t, auth_t) = build(jokes, users, args.codepage,
                                           datetime.datetime.fromisoformat(args.date))
    except (ValueError, OSError) as e:
        print('jetgen: error: %s' % e, file=sys.stderr)
        return 1
    with open(args.out, 'wb') as f:
        f.write(data)
    if not args.quiet:
        s = db.stats
        print('%s: %d pages (%d bytes); tblMain %d rows on %d data pages, '
              'tblAuthority %d rows on %d data pages' % (
                  args.out, len(data) // PAGE_SIZE, len(data), len(main_t.rows),
                  len(main_t.data_pages), len(auth_t.rows), len(auth_t.data_pages)),
              file=sys.stderr)
        print('  memos: %d inline, %d single LVAL record, %d multi-page (%d pages), %d Null; '
              'LVAL pages of perigrafi: %d; rows with jump table: %d (dummy entry: %d); '
              'largest row %d bytes' % (
                  s['inline'], s['single'], s['multi'], s['multi_pages'], s['null_memo'],
                  len(main_t.writers['perigrafi'].pages), s['jump_rows'],
                  s['dummy_jump_rows'], s['max_row']), file=sys.stderr)
    return 0


if __name__ == '__main__':
    sys.exit(main())
