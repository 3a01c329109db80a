#!/usr/bin/env python3
"""Writes a synthetic fixed-format COBOL program of about N lines that uses
every division: many SELECT and FD entries, thousands of data entries with
88-levels and long literals, short paragraph names referenced by PERFORM and
GO TO, nested IF/ELSE and EXEC SQL blocks.

usage: generate.py LINES OUTPUT
"""
import sys


def card(text, indicator=" "):
    return ("000000" + indicator + text).ljust(72)[:72]


def main():
    target = int(sys.argv[1])
    out = []
    add = out.append
    add(card("IDENTIFICATION DIVISION."))
    add(card("PROGRAM-ID. BENCH."))
    add(card("AUTHOR. SYNTHETIC GENERATOR."))
    add(card("DATE-WRITTEN. 01/01/99."))
    add(card("ENVIRONMENT DIVISION."))
    add(card("CONFIGURATION SECTION."))
    add(card("SOURCE-COMPUTER. IBM-370."))
    add(card("OBJECT-COMPUTER. IBM-370."))
    add(card("INPUT-OUTPUT SECTION."))
    add(card("FILE-CONTROL."))
    files = max(4, target // 2000)
    for f in range(files):
        add(card("    SELECT FILE-%04d ASSIGN TO 'F%04d.DAT'" % (f, f)))
        add(card("        ORGANIZATION IS SEQUENTIAL ACCESS MODE IS SEQUENTIAL"))
        add(card("        FILE STATUS IS FS-%04d." % f))
    add(card("DATA DIVISION."))
    add(card("FILE SECTION."))
    for f in range(files):
        add(card("FD  FILE-%04d" % f))
        add(card("    LABEL RECORDS ARE STANDARD"))
        add(card("    BLOCK CONTAINS 10 RECORDS"))
        add(card("    RECORD CONTAINS 80 CHARACTERS"))
        add(card("    DATA RECORD IS REC-%04d." % f))
        add(card("01  REC-%04d." % f))
        add(card("    05  REC-%04d-KEY        PIC X(10)." % f))
        add(card("    05  REC-%04d-DATA       PIC X(70)." % f))
    add(card("WORKING-STORAGE SECTION."))
    for f in range(files):
        add(card("77  FS-%04d PIC XX VALUE SPACES." % f))
    data_lines = int(target * 0.35)
    group = 0
    while len(out) < data_lines:
        group += 1
        add(card("01  WS-GROUP-%05d." % group))
        add(card("    05  WS-CODE-%05d  PIC X(2) VALUE 'AA'." % group))
        add(card("        88  WS-CODE-%05d-OK VALUE 'AA' 'AB' 'AC'." % group))
        add(card("        88  WS-CODE-%05d-RANGE VALUE 'BA' THRU 'BZ'." % group))
        add(card("    05  WS-AMOUNT-%05d PIC S9(7)V99 COMP-3 VALUE ZERO." % group))
        add(card("    05  WS-TABLE-%05d OCCURS 10 TIMES INDEXED BY IX-%05d." % (group, group)))
        add(card("        10  WS-ITEM-%05d PIC X(8)." % group))
        lit = "LONG LITERAL TEXT FOR GROUP %05d THAT RUNS ACROSS THE CARD BOUNDARY AND ON" % group
        first = ("    05  WS-TEXT-%05d PIC X(90) VALUE '" % group) + lit
        add(card(first[:65]))
        add(card("    '" + first[65:] + "'.", "-"))
    add(card("PROCEDURE DIVISION."))
    para = 0
    while len(out) < target:
        para += 1
        name = "P%05d" % para
        add(card("%s." % name))
        add(card("    IF WS-CODE-%05d-OK" % (1 + para % group)))
        add(card("        PERFORM P%05d THRU P%05d" % (para + 1, para + 2)))
        add(card("        IF WS-AMOUNT-%05d > 100" % (1 + para % group)))
        add(card("            MOVE 'X' TO WS-ITEM-%05d (1)" % (1 + para % group)))
        add(card("        ELSE"))
        add(card("            ADD 1 TO WS-AMOUNT-%05d" % (1 + para % group)))
        add(card("        END-IF"))
        add(card("    ELSE"))
        add(card("        GO TO P%05d"  % (para + 3)))
        add(card("    END-IF."))
        if para % 5 == 0:
            add(card("    EXEC SQL"))
            add(card("        SELECT COL1, COL2 INTO :WS-CODE-%05d, :WS-AMOUNT-%05d"
                     % (1 + para % group, 1 + para % group)))
            add(card("        FROM TABLE1 WHERE COL3 = :WS-CODE-%05d" % (1 + para % group)))
            add(card("    END-EXEC."))
        add(card("    DISPLAY 'PARAGRAPH %s DONE' WS-CODE-%05d." % (name, 1 + para % group)))
    add(card("    STOP RUN."))
    with open(sys.argv[2], "w", newline="") as f:
        for line in out:
            f.write(line + "\r\n")


if __name__ == "__main__":
    main()
