#!/usr/bin/env python3
"""Writes a synthetic fixed-format COBOL program of about LINES lines that
uses every division: many SELECT entries (sequential, indexed with keys and
dynamic access, a sort file) with their FD and SD entries, thousands of data
description entries with 88-levels, OCCURS, REDEFINES and long literals
continued across cards, sections and short paragraph names referenced by
PERFORM, PERFORM THRU and GO TO, nested IF/ELSE, PERFORM UNTIL, EVALUATE,
READ AT END and EXEC SQL blocks, with comment, EJECT and SKIP lines here and
there. The output is deterministic: the same arguments give the same bytes.

usage: generate.py LINES OUTPUT [--dense N] [--no-sql] [--control-heavy]
                   [--dense-statements]

  --dense N   also writes N one-line paragraphs (name and a statement on the
              same card), so that a small program reaches the capacity of the
              paragraph table (2047 names) and the four-digit labels
  --no-sql    leaves out the EXEC SQL blocks, so that the program and its
              reformatted output can be checked with cobc -fsyntax-only
  --control-heavy  fills most of the program with SELECT entries (FD entries
              only for the first four files): the largest FILE-CONTROL
              paragraph that a program of LINES lines can hold, for measuring
              peak memory
  --dense-statements  the second shape: long data-names, about five words on
              every Procedure Division line, each paragraph a nested IF/ELSE
              with PERFORM ... THRU and a DISPLAY literal, and no comment,
              EJECT or SKIP lines anywhere
"""
import argparse


def card(text, indicator=" "):
    return ("000000" + indicator + text).ljust(72)[:72]


class Program:
    def __init__(self):
        self.lines = []

    def add(self, text, indicator=" "):
        self.lines.append(card(text, indicator))

    def comment(self, text):
        self.add(text, "*")

    def __len__(self):
        return len(self.lines)


def identification(p):
    p.add("IDENTIFICATION DIVISION.")
    p.add("PROGRAM-ID. BENCH.")
    p.add("AUTHOR. SYNTHETIC GENERATOR.")
    p.add("INSTALLATION. BENCHMARK MACHINE.")
    p.add("DATE-WRITTEN. 01/01/99.")
    p.add("DATE-COMPILED.")
    p.add("SECURITY. NONE.")
    p.comment(" A GENERATED PROGRAM FOR TIMING THE REFORMATTER.")


def environment(p, files):
    p.add("ENVIRONMENT DIVISION.")
    p.add("CONFIGURATION SECTION.")
    p.add("SOURCE-COMPUTER. IBM-370.")
    p.add("OBJECT-COMPUTER. IBM-370.")
    p.add("INPUT-OUTPUT SECTION.")
    p.add("FILE-CONTROL.")
    for f in range(files):
        if f % 10 == 5:
            p.comment(" FILE %04d IS KEYED." % f)
        if f % 3 == 1:
            p.add("    SELECT FILE-%04d ASSIGN TO 'K%04d.DAT'" % (f, f))
            p.add("        ORGANIZATION IS INDEXED")
            p.add("        ACCESS MODE IS DYNAMIC")
            p.add("        RECORD KEY IS REC-%04d-KEY" % f)
            p.add("        FILE STATUS IS FS-%04d." % f)
        elif f % 3 == 2:
            p.add("    SELECT FILE-%04d, ASSIGN TO 'R%04d.DAT';" % (f, f))
            p.add("        ACCESS SEQUENTIAL FILE STATUS FS-%04d." % f)
        else:
            p.add("    SELECT FILE-%04d ASSIGN TO 'F%04d.DAT'" % (f, f))
            p.add("        ORGANIZATION IS SEQUENTIAL ACCESS MODE IS SEQUENTIAL")
            p.add("        FILE STATUS IS FS-%04d." % f)
    p.add("    SELECT SORT-FILE ASSIGN TO 'SORTWK'.")


def file_section(p, files, described):
    p.add("DATA DIVISION.")
    p.add("FILE SECTION.")
    for f in range(min(files, described)):
        p.add("FD  FILE-%04d" % f)
        p.add("    LABEL RECORDS ARE STANDARD")
        p.add("    BLOCK CONTAINS 10 RECORDS")
        p.add("    RECORD CONTAINS 80 CHARACTERS")
        p.add("    DATA RECORD IS REC-%04d." % f)
        p.add("01  REC-%04d." % f)
        p.add("    05  REC-%04d-KEY        PIC X(10)." % f)
        p.add("    05  REC-%04d-DATA       PIC X(70)." % f)
    p.add("SD  SORT-FILE")
    p.add("    DATA RECORD IS SORT-REC.")
    p.add("01  SORT-REC.")
    p.add("    05  SORT-KEY            PIC X(10).")
    p.add("    05  SORT-DATA           PIC X(70).")


def working_storage(p, files, data_lines):
    p.add("WORKING-STORAGE SECTION.")
    for f in range(files):
        p.add("77  FS-%04d PIC XX VALUE SPACES." % f)
        if len(p) >= data_lines:
            break
    p.add("77  WS-COUNT PIC 9(7) COMP VALUE ZERO.")
    p.add("77  WS-LIMIT PIC 9(7) COMP VALUE 100.")
    group = 0
    while len(p) < data_lines or group == 0:
        group += 1
        g = group
        if g % 50 == 0:
            p.add("    EJECT")
        if g % 20 == 0:
            p.comment(" GROUP %05d AND ITS CONDITION NAMES." % g)
        p.add("01  WS-GROUP-%05d." % g)
        p.add("    05  WS-CODE-%05d  PIC X(2) VALUE 'AA'." % g)
        p.add("        88  WS-CODE-%05d-OK VALUE 'AA' 'AB' 'AC'." % g)
        p.add("        88  WS-CODE-%05d-RANGE VALUE 'BA' THRU 'BZ'." % g)
        p.add("    05  WS-AMOUNT-%05d PIC S9(7)V99 COMP-3 VALUE ZERO." % g)
        p.add("    05  WS-TABLE-%05d OCCURS 10 TIMES, INDEXED BY IX-%05d." % (g, g))
        p.add("        10  WS-ITEM-%05d PIC X(8)." % g)
        p.add("        10  WS-FLAG-%05d PIC 9 VALUE 0." % g)
        p.add("            88  WS-FLAG-%05d-ON VALUE 1." % g)
        p.add("    05  WS-DATE-%05d PIC 9(8) VALUE ZEROS." % g)
        p.add("    05  WS-DATE-%05d-R REDEFINES WS-DATE-%05d." % (g, g))
        p.add("        10  WS-YEAR-%05d PIC 9(4)." % g)
        p.add("        10  WS-MONTH-%05d PIC 99." % g)
        p.add("        10  WS-DAY-%05d PIC 99." % g)
        lit = ("LONG LITERAL TEXT FOR GROUP %05d THAT RUNS ACROSS THE CARD"
               " BOUNDARY AND ON" % g)
        first = ("    05  WS-TEXT-%05d PIC X(90) VALUE '" % g) + lit
        p.add(first[:65])
        p.add("    '" + first[65:] + "'.", "-")


def dense_working_storage(p, files, data_lines):
    p.add("WORKING-STORAGE SECTION.")
    for f in range(files):
        p.add("77  FS-%04d PIC XX VALUE SPACES." % f)
    p.add("77  WS-LOOP-COUNT PIC 9(7) COMP VALUE ZERO.")
    p.add("77  WS-GRAND-TOTAL PIC S9(11)V99 COMP-3 VALUE ZERO.")
    group = 0
    while len(p) < data_lines or group == 0:
        group += 1
        g = group
        p.add("01  CUSTOMER-ACCOUNT-RECORD-%05d." % g)
        p.add("    05  CUST-STATUS-CODE-%05d PIC X(2) VALUE 'AA'." % g)
        p.add("        88  CUST-ACTIVE-%05d VALUE 'AA' 'AB' 'AC'." % g)
        p.add("    05  CUST-BALANCE-%05d PIC S9(9)V99 COMP-3 VALUE ZERO." % g)
        p.add("    05  CUST-TRANS-COUNT-%05d PIC 9(5) COMP VALUE ZERO." % g)
        p.add("    05  CUST-AMOUNT-%05d PIC Z(8)9.99- VALUE ZERO." % g)
        p.add("    05  CUST-LAST-NAME-%05d PIC X(30) VALUE SPACES." % g)


class Paragraphs:
    """Paragraph names P00001, P00002, ... in source order; every name given
    out as a reference is a paragraph that close() makes sure exists."""

    def __init__(self, p, group_count):
        self.p = p
        self.groups = group_count
        self.count = 0
        self.highest_reference = 0

    def name(self, n):
        self.highest_reference = max(self.highest_reference, n)
        return "P%05d" % n

    def close(self):
        while self.count < self.highest_reference:
            self.count += 1
            self.p.add("P%05d. EXIT." % self.count)


class DenseProcedure(Paragraphs):
    """Paragraphs each a nested IF/ELSE with PERFORM ... THRU and a DISPLAY
    literal, about five words on a line."""

    def paragraph(self):
        self.count += 1
        n = self.count
        g = 1 + n % self.groups
        add = self.p.add
        add("P%05d." % n)
        add("    IF CUST-ACTIVE-%05d AND WS-LOOP-COUNT > 1" % g)
        add("        PERFORM %s THRU %s" % (self.name(n + 1), self.name(n + 2)))
        add("        IF CUST-BALANCE-%05d IS GREATER THAN ZERO" % g)
        add("            MOVE CUST-BALANCE-%05d TO CUST-AMOUNT-%05d" % (g, g))
        add("            ADD CUST-TRANS-COUNT-%05d TO WS-LOOP-COUNT" % g)
        add("        ELSE ADD 1 TO CUST-TRANS-COUNT-%05d" % g)
        add("            MOVE SPACES TO CUST-LAST-NAME-%05d END-IF" % g)
        add("    ELSE MOVE 'AB' TO CUST-STATUS-CODE-%05d" % g)
        add("        COMPUTE WS-GRAND-TOTAL = WS-GRAND-TOTAL + 1" )
        add("    END-IF.")
        add("    DISPLAY 'GROUP %05d DONE' CUST-STATUS-CODE-%05d." % (n, g))


def dense_program(target):
    p = Program()
    files = max(4, target // 2000)
    p.add("IDENTIFICATION DIVISION.")
    p.add("PROGRAM-ID. BENCH.")
    p.add("AUTHOR. SYNTHETIC GENERATOR.")
    environment_lines = len(p)
    environment(p, files)
    # environment() writes a comment line every ten files: none in this shape
    p.lines = p.lines[:environment_lines] + [line for line in p.lines[environment_lines:] if line[6] != "*"]
    file_section(p, files, files)
    dense_working_storage(p, files, int(target * 0.3))
    groups = sum(1 for line in p.lines if line[7:11] == "01  " and "CUSTOMER-ACCOUNT-RECORD" in line)
    p.add("PROCEDURE DIVISION.")
    p.add("MAIN-LOGIC SECTION.")
    p.add("    PERFORM P00001 THRU P00002.")
    p.add("    STOP RUN.")
    p.add("WORK-PART SECTION.")
    proc = DenseProcedure(p, groups)
    section = 0
    while len(p) < target - 8:
        proc.paragraph()
        if proc.count % 500 == 0:
            section += 1
            p.add("WORK-%03d SECTION." % section)
    proc.close()
    p.add("LAST-PART SECTION.")
    p.add("PLAST.")
    p.add("    STOP RUN.")
    return p


class Procedure(Paragraphs):
    """The standard shape's paragraphs, with EXEC SQL blocks where `sql`
    (stubs close the program)."""

    def __init__(self, p, sql, group_count):
        super().__init__(p, group_count)
        self.sql = sql

    def item(self, para):
        return 1 + para % self.groups

    def paragraph(self):
        self.count += 1
        n = self.count
        g = self.item(n)
        add = self.p.add
        add("%s." % ("P%05d" % n))
        kind = n % 6
        if kind == 0:
            add("    PERFORM %s." % self.name(n + 1))
            return
        add("    IF WS-CODE-%05d-OK" % g)
        add("        PERFORM %s THRU %s" % (self.name(n + 1), self.name(n + 2)))
        add("        IF WS-AMOUNT-%05d > 100" % g)
        add("            MOVE 'X' TO WS-ITEM-%05d (1)" % g)
        add("        ELSE")
        add("            ADD 1 TO WS-AMOUNT-%05d" % g)
        add("        END-IF")
        add("    ELSE")
        add("        GO TO %s" % self.name(n + 3))
        add("    END-IF.")
        if kind == 1:
            add("    PERFORM VARYING WS-COUNT FROM 1 BY 1")
            add("            UNTIL WS-COUNT > WS-LIMIT")
            add("        ADD 1 TO WS-AMOUNT-%05d" % g)
            add("    END-PERFORM.")
        elif kind == 2:
            add("    EVALUATE TRUE")
            add("        WHEN WS-CODE-%05d-RANGE" % g)
            add("            MOVE 'BB' TO WS-CODE-%05d" % g)
            add("        WHEN OTHER")
            add("            MOVE 'AA' TO WS-CODE-%05d" % g)
            add("    END-EVALUATE.")
        elif kind == 3:
            add("    READ FILE-0000")
            add("        AT END MOVE 'AA' TO WS-CODE-%05d" % g)
            add("    END-READ.")
        elif kind == 4 and self.sql:
            add("    EXEC SQL")
            add("        SELECT COL1, COL2 INTO :WS-CODE-%05d, :WS-AMOUNT-%05d" % (g, g))
            add("        FROM TABLE1 WHERE COL3 = :WS-CODE-%05d" % g)
            add("    END-EXEC.")
        if n % 25 == 0:
            self.p.comment(" END OF PARAGRAPH %05d." % n)
        add("    DISPLAY 'PARAGRAPH P%05d DONE' WS-CODE-%05d." % (n, g))

    def dense(self):
        self.count += 1
        n = self.count
        self.p.add("P%05d. PERFORM %s." % (n, self.name(n + 1)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lines", type=int)
    parser.add_argument("output")
    parser.add_argument("--dense", type=int, default=0)
    parser.add_argument("--no-sql", action="store_true")
    parser.add_argument("--control-heavy", action="store_true")
    parser.add_argument("--dense-statements", action="store_true")
    args = parser.parse_args()
    target = args.lines
    if args.dense_statements:
        write(dense_program(target), args.output)
        return

    p = Program()
    files = max(4, target // 2000)
    described = files
    if args.control_heavy:
        files = max(4, int(target * 0.85 / 3.7))
        described = 4
    identification(p)
    environment(p, files)
    file_section(p, files, described)
    data_lines = int((target - args.dense) * 0.35)
    working_storage(p, files, data_lines)
    groups = sum(1 for line in p.lines if line[7:11] == "01  " and "WS-GROUP" in line)

    p.add("PROCEDURE DIVISION.")
    proc = Procedure(p, not args.no_sql, groups)
    p.add("MAIN-LOGIC SECTION.")
    p.add("    PERFORM P00001.")
    p.add("    STOP RUN.")
    p.add("WORK-PART SECTION.")
    body_end = target - args.dense - 8
    section = 0
    while len(p) < body_end:
        proc.paragraph()
        if proc.count % 500 == 0:
            section += 1
            p.add("WORK-%03d SECTION." % section)
            p.add("    SKIP1")
    if args.dense:
        p.add("DENSE-PART SECTION.")
        for _ in range(args.dense):
            proc.dense()
    proc.close()
    p.add("LAST-PART SECTION.")
    p.add("PLAST.")
    p.add("    STOP RUN.")
    write(p, args.output)


def write(p, path):
    with open(path, "w", newline="") as out:
        for line in p.lines:
            out.write(line + "\r\n")


if __name__ == "__main__":
    main()
