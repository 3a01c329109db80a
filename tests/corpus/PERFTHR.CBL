       IDENTIFICATION DIVISION.
       PROGRAM-ID. PERFTHR.
       AUTHOR. D MACLEOD.
       INSTALLATION. NORTHERN DATA SERVICES, ABERDEEN BRANCH.
       DATE-WRITTEN. 01.02.90.
       ENVIRONMENT DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-COUNTERS.
           05  WS-I            PIC 99 VALUE 0.
           05  WS-J            PIC 99 VALUE 0.
           05  WS-STEP         PIC 9  VALUE 1.
           05  WS-TOTAL        PIC 9(5) VALUE 0.
           05  WS-LOOPS        PIC 99 VALUE 0.
       PROCEDURE DIVISION.
       P000.
           PERFORM P100 THRU P199.
           PERFORM P200 THRU P200-X 3 TIMES.
           PERFORM P300 THRU P399 VARYING WS-I FROM 1 BY 2
               UNTIL WS-I > 9.
           MOVE 1 TO WS-STEP.
       P010.
           GO TO P020, P030, P040 DEPENDING ON WS-STEP.
           GO TO P090.
       P020.
           DISPLAY 'STEP ONE'.
           MOVE 3 TO WS-STEP.
           GO TO P010.
       P030.
           DISPLAY 'STEP TWO'.
           GO TO P090.
       P040.
           DISPLAY 'STEP THREE'.
           MOVE 2 TO WS-STEP.
           GO TO P010.
       P090.
           DISPLAY 'TOTAL ' WS-TOTAL ' LOOPS ' WS-LOOPS.
           STOP RUN.
       P100.
           MOVE 5 TO WS-J.
       P110.
           ADD WS-J TO WS-TOTAL.
           SUBTRACT 1 FROM WS-J.
           IF WS-J > 0 GO TO P110.
       P199.
           EXIT.
       P200.
           ADD 1 TO WS-LOOPS.
           IF WS-LOOPS = 2
               GO TO P200-X.
           ADD 100 TO WS-TOTAL.
       P200-X.
           EXIT.
       P300.
           IF WS-I = 5 GO TO P399.
           ADD WS-I TO WS-TOTAL.
       P399.
           EXIT.
