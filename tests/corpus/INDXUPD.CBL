       IDENTIFICATION DIVISION.
       PROGRAM-ID. INDXUPD.
       AUTHOR. H VOGEL.
       SECURITY. CONFIDENTIAL.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       SOURCE-COMPUTER. IBM-3090.
       OBJECT-COMPUTER. IBM-3090.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT STOCK-FILE ASSIGN TO 'INDXSTK.IDX'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS ST-PART
               FILE STATUS IS WS-ST-STATUS.
           SELECT MOVES-IN ASSIGN TO 'INDXMOV.DAT'
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  STOCK-FILE
           LABEL RECORDS ARE STANDARD
           DATA RECORD IS STOCK-REC.
       01  STOCK-REC.
           05  ST-PART         PIC X(5).
           05  ST-DESC         PIC X(15).
           05  ST-QTY          PIC S9(5) COMP-3.
       FD  MOVES-IN.
       01  MOVE-REC.
           05  MV-PART         PIC X(5).
           05  MV-QTY          PIC S9(4) SIGN LEADING SEPARATE.
       WORKING-STORAGE SECTION.
       01  WS-ST-STATUS        PIC XX.
       01  WS-EOF              PIC X VALUE 'N'.
       01  WS-QTY-OUT          PIC -(5)9.
       01  WS-PARTS.
           05  FILLER PIC X(20) VALUE 'P0001BOLTS M6       '.
           05  FILLER PIC X(20) VALUE 'P0002NUTS M6        '.
           05  FILLER PIC X(20) VALUE 'P0003WASHERS 6MM    '.
       01  WS-PART-TAB REDEFINES WS-PARTS.
           05  WS-PART-ENTRY OCCURS 3 TIMES.
               10  WS-P-ID     PIC X(5).
               10  WS-P-DESC   PIC X(15).
       01  WS-N                PIC 9.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN OUTPUT STOCK-FILE.
           PERFORM VARYING WS-N FROM 1 BY 1 UNTIL WS-N > 3
               MOVE WS-P-ID (WS-N) TO ST-PART
               MOVE WS-P-DESC (WS-N) TO ST-DESC
               MOVE 100 TO ST-QTY
               WRITE STOCK-REC
                   INVALID KEY DISPLAY 'DUPLICATE ' ST-PART
               END-WRITE
           END-PERFORM.
           CLOSE STOCK-FILE.
           OPEN I-O STOCK-FILE.
           OPEN INPUT MOVES-IN.
           PERFORM APPLY-MOVE UNTIL WS-EOF = 'Y'.
           CLOSE MOVES-IN.
           MOVE LOW-VALUES TO ST-PART.
           START STOCK-FILE KEY IS NOT LESS THAN ST-PART
               INVALID KEY DISPLAY 'START FAILED'
           END-START.
           MOVE 'N' TO WS-EOF.
           PERFORM UNTIL WS-EOF = 'Y'
               READ STOCK-FILE NEXT RECORD
                   AT END MOVE 'Y' TO WS-EOF
                   NOT AT END
                       MOVE ST-QTY TO WS-QTY-OUT
                       DISPLAY ST-PART ' ' ST-DESC WS-QTY-OUT
               END-READ
           END-PERFORM.
           CLOSE STOCK-FILE.
           STOP RUN.
       APPLY-MOVE.
           READ MOVES-IN AT END MOVE 'Y' TO WS-EOF.
           IF WS-EOF NOT = 'Y'
               MOVE MV-PART TO ST-PART
               READ STOCK-FILE
                   INVALID KEY
                       DISPLAY 'UNKNOWN PART ' MV-PART
                   NOT INVALID KEY
                       ADD MV-QTY TO ST-QTY
                       REWRITE STOCK-REC
                           INVALID KEY DISPLAY 'REWRITE FAILED'
                       END-REWRITE
               END-READ
           END-IF.
