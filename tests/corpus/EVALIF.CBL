       IDENTIFICATION DIVISION.
       PROGRAM-ID. EVALIF.
       AUTHOR. P ROSSI.
       ENVIRONMENT DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-INPUTS.
           05  WS-AGE          PIC 999.
           05  WS-INCOME       PIC 9(6).
           05  WS-REGION       PIC X.
           05  WS-MEMBER       PIC X.
       01  WS-CASE-DATA        PIC X(48) VALUE
           '017000000NY 065030000SN 035120000EY 040045000WY '.
       01  WS-CASES REDEFINES WS-CASE-DATA.
           05  WS-CASE OCCURS 4 TIMES.
               10  WS-C-AGE    PIC 999.
               10  WS-C-INC    PIC 9(6).
               10  WS-C-REG    PIC X.
               10  WS-C-MEM    PIC X.
               10  FILLER      PIC X.
       01  WS-K                PIC 9.
       01  WS-RATE             PIC 9V99.
       01  WS-BAND             PIC X(10).
       PROCEDURE DIVISION.
       MAIN-PROCEDURE.
           PERFORM VARYING WS-K FROM 1 BY 1 UNTIL WS-K > 4
               MOVE WS-C-AGE (WS-K) TO WS-AGE
               MOVE WS-C-INC (WS-K) TO WS-INCOME
               MOVE WS-C-REG (WS-K) TO WS-REGION
               MOVE WS-C-MEM (WS-K) TO WS-MEMBER
               PERFORM CLASSIFY
               DISPLAY WS-K ' ' WS-BAND ' ' WS-RATE
           END-PERFORM
           STOP RUN.
       CLASSIFY.
           EVALUATE TRUE ALSO WS-MEMBER
               WHEN WS-AGE < 18 ALSO ANY
                   MOVE 'MINOR' TO WS-BAND
                   MOVE 0 TO WS-RATE
               WHEN WS-AGE >= 65 ALSO 'Y'
                   MOVE 'SENIOR-MEM' TO WS-BAND
                   MOVE 0.10 TO WS-RATE
               WHEN WS-AGE >= 65 ALSO 'N'
                   MOVE 'SENIOR' TO WS-BAND
                   MOVE 0.15 TO WS-RATE
               WHEN OTHER
                   IF WS-INCOME > 100000
                       IF WS-REGION = 'E' OR WS-REGION = 'W'
                           MOVE 'HIGH-COAST' TO WS-BAND
                           MOVE 0.40 TO WS-RATE
                       ELSE
                           MOVE 'HIGH' TO WS-BAND
                           MOVE 0.35 TO WS-RATE
                       END-IF
                   ELSE
                       IF WS-INCOME > 40000 AND WS-MEMBER = 'Y'
                           MOVE 'MID-MEMBER' TO WS-BAND
                           MOVE 0.20 TO WS-RATE
                       ELSE
                           MOVE 'STANDARD' TO WS-BAND
                           MOVE 0.25 TO WS-RATE
                       END-IF
                   END-IF
           END-EVALUATE
           EVALUATE WS-REGION
               WHEN 'N'
               WHEN 'S'
                   ADD 0.01 TO WS-RATE
               WHEN 'E' THRU 'F'
                   ADD 0.02 TO WS-RATE
                       ON SIZE ERROR DISPLAY 'RATE OVERFLOW'
                   END-ADD
               WHEN OTHER
                   CONTINUE
           END-EVALUATE.
