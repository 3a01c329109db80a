       IDENTIFICATION DIVISION.
       PROGRAM-ID. TBLSRCH.
       AUTHOR. J PETERSEN.
       ENVIRONMENT DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  RATE-VALUES.
           05  FILLER PIC X(10) VALUE 'AB00150001'.
           05  FILLER PIC X(10) VALUE 'CD00275002'.
           05  FILLER PIC X(10) VALUE 'EF00030003'.
           05  FILLER PIC X(10) VALUE 'GH01200004'.
           05  FILLER PIC X(10) VALUE 'KL00999005'.
       01  RATE-TABLE REDEFINES RATE-VALUES.
           05  RATE-ENTRY OCCURS 5 TIMES
                   ASCENDING KEY IS RATE-CODE
                   INDEXED BY RATE-IX.
               10  RATE-CODE       PIC XX.
               10  RATE-AMOUNT     PIC 9(3)V99.
               10  RATE-GROUP      PIC 999.
       01  MONTH-NAMES.
           05  FILLER PIC X(9) VALUE 'JANUARY'.
           05  FILLER PIC X(9) VALUE 'FEBRUARY'.
           05  FILLER PIC X(9) VALUE 'MARCH'.
           05  FILLER PIC X(9) VALUE 'APRIL'.
       01  MONTH-TABLE REDEFINES MONTH-NAMES.
           05  MONTH-NAME PIC X(9) OCCURS 4 TIMES INDEXED BY MON-IX.
       01  MATRIX.
           05  MATRIX-ROW OCCURS 3 TIMES INDEXED BY ROW-IX.
               10  MATRIX-CELL OCCURS 4 TIMES INDEXED BY COL-IX
                                   PIC S9(4) COMP-3.
       01  WS-LOOKUPS.
           05  WS-CODE-LIST    PIC X(10) VALUE 'CDZZABKLGH'.
           05  WS-CODE         PIC XX OCCURS 5 TIMES
                               REDEFINES WS-CODE-LIST.
       01  WS-SUB              PIC 99 COMP.
       01  WS-ROW              PIC 9.
       01  WS-COL              PIC 9.
       01  WS-SUM              PIC S9(6) VALUE ZERO.
       01  WS-OUT-AMT          PIC ZZ9.99.
       01  WS-OUT-SUM          PIC -(6)9.
       PROCEDURE DIVISION.
       BEGIN.
           PERFORM VARYING WS-SUB FROM 1 BY 1 UNTIL WS-SUB > 5
               SET RATE-IX TO 1
               SEARCH RATE-ENTRY
                   AT END
                       DISPLAY 'SERIAL ' WS-CODE (WS-SUB) ' NOT FOUND'
                   WHEN RATE-CODE (RATE-IX) = WS-CODE (WS-SUB)
                       MOVE RATE-AMOUNT (RATE-IX) TO WS-OUT-AMT
                       DISPLAY 'SERIAL ' WS-CODE (WS-SUB) ' ' WS-OUT-AMT
               END-SEARCH
               SEARCH ALL RATE-ENTRY
                   AT END
                       DISPLAY 'BINARY ' WS-CODE (WS-SUB) ' NOT FOUND'
                   WHEN RATE-CODE (RATE-IX) = WS-CODE (WS-SUB)
                       DISPLAY 'BINARY ' WS-CODE (WS-SUB) ' GROUP '
                           RATE-GROUP (RATE-IX)
               END-SEARCH
           END-PERFORM.
           PERFORM FILL-MATRIX.
           PERFORM SHOW.
           STOP RUN.
       FILL-MATRIX.
           PERFORM VARYING ROW-IX FROM 1 BY 1 UNTIL ROW-IX > 3
               AFTER COL-IX FROM 1 BY 1 UNTIL COL-IX > 4
               SET WS-ROW TO ROW-IX
               SET WS-COL TO COL-IX
               COMPUTE MATRIX-CELL (ROW-IX, COL-IX) =
                   WS-ROW * 10 - WS-COL * 3
               ADD MATRIX-CELL (ROW-IX, COL-IX) TO WS-SUM
           END-PERFORM.
       SHOW.
           MOVE WS-SUM TO WS-OUT-SUM.
           DISPLAY 'MATRIX SUM ' WS-OUT-SUM.
           SET MON-IX TO 1.
           SEARCH MONTH-NAME VARYING MON-IX
               AT END DISPLAY 'NO MARCH'
               WHEN MONTH-NAME (MON-IX) = 'MARCH'
                   SET WS-SUB TO MON-IX
                   DISPLAY 'MARCH IS MONTH ' WS-SUB.
