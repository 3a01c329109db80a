      * A main program with a nested helper, and a second program
      * after it in the same source file, each ended by END PROGRAM.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. NESTPGM.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  AMOUNT              PIC 9(5) VALUE 120.
       01  RESULT              PIC 9(5) VALUE 0.
       PROCEDURE DIVISION.
       MAIN.
           PERFORM SHOW.
           CALL 'DOUBLER' USING AMOUNT RESULT.
           DISPLAY 'DOUBLED ' RESULT.
           CALL 'BANNER'.
           STOP RUN.
       SHOW.
           DISPLAY 'AMOUNT  ' AMOUNT.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DOUBLER.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  CALLS               PIC 9 VALUE 0.
       LINKAGE SECTION.
       01  L-IN                PIC 9(5).
       01  L-OUT               PIC 9(5).
       PROCEDURE DIVISION USING L-IN L-OUT.
       MAIN.
           PERFORM SHOW.
           COMPUTE L-OUT = L-IN * 2.
           GOBACK.
       SHOW.
           ADD 1 TO CALLS.
           DISPLAY 'DOUBLER CALL ' CALLS.
       END PROGRAM DOUBLER.
       END PROGRAM NESTPGM.
      * The second program of the file.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. BANNER.
       PROCEDURE DIVISION.
       MAIN.
           PERFORM SHOW 2 TIMES.
           GOBACK.
       SHOW.
           DISPLAY '*****'.
       END PROGRAM BANNER.
