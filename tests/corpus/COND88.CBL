       IDENTIFICATION DIVISION.
       PROGRAM-ID. COND88.
       AUTHOR. S NAKAMURA.
       ENVIRONMENT DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-SCORE                    PIC 999.
           88  SCORE-FAIL              VALUE 0 THRU 39.
           88  SCORE-PASS              VALUE 40 THRU 69.
           88  SCORE-MERIT             VALUES ARE 70 THROUGH 84.
           88  SCORE-DISTINCTION       VALUE 85 THRU 100.
           88  SCORE-INVALID           VALUE 101 THRU 999.
       01  WS-GRADE-CODE               PIC X.
           88  GRADE-VOWEL             VALUES 'A' 'E' 'I' 'O' 'U'.
           88  GRADE-EARLY             VALUE 'A' THRU 'F', 'X'.
       01  WS-MONTH                    PIC 99.
           88  MONTH-Q1                VALUE 1 2 3.
           88  MONTH-Q2                VALUE 4, 5, 6.
           88  MONTH-SUMMER            VALUE 6 THRU 8.
           88  MONTH-VALID             VALUE 1 THRU 12.
       01  WS-STATUS                   PIC XX VALUE '00'.
           88  STATUS-OK               VALUE '00' '02' '04' '05' '07'
                                             '10'.
           88  STATUS-EOF              VALUE '10'.
       01  WS-SCORES-LIST              PIC X(15)
                                       VALUE '000039040069085'.
       01  WS-SCORE-TAB REDEFINES WS-SCORES-LIST.
           05  WS-SC                   PIC 999 OCCURS 5 TIMES.
       01  WS-I                        PIC 9.
       01  WS-LETTERS                  PIC X(6) VALUE 'ABEGXZ'.
       PROCEDURE DIVISION.
       MAIN.
           PERFORM CHECK-SCORE VARYING WS-I FROM 1 BY 1
               UNTIL WS-I > 5.
           MOVE 250 TO WS-SCORE.
           IF SCORE-INVALID DISPLAY '250 INVALID'.
           PERFORM VARYING WS-I FROM 1 BY 1 UNTIL WS-I > 6
               MOVE WS-LETTERS (WS-I:1) TO WS-GRADE-CODE
               IF GRADE-VOWEL
                   DISPLAY WS-GRADE-CODE ' VOWEL'
               ELSE
                   IF GRADE-EARLY
                       DISPLAY WS-GRADE-CODE ' EARLY'
                   ELSE
                       DISPLAY WS-GRADE-CODE ' OTHER'
                   END-IF
               END-IF
           END-PERFORM.
           PERFORM VARYING WS-MONTH FROM 0 BY 3 UNTIL WS-MONTH > 13
               EVALUATE TRUE
                   WHEN NOT MONTH-VALID
                       DISPLAY WS-MONTH ' NOT A MONTH'
                   WHEN MONTH-Q1
                       DISPLAY WS-MONTH ' Q1'
                   WHEN MONTH-SUMMER
                       DISPLAY WS-MONTH ' SUMMER'
                   WHEN OTHER
                       DISPLAY WS-MONTH ' LATER'
               END-EVALUATE
           END-PERFORM.
           SET STATUS-EOF TO TRUE.
           IF STATUS-OK AND STATUS-EOF DISPLAY 'STATUS 10 OK AND EOF'.
           STOP RUN.
       CHECK-SCORE.
           MOVE WS-SC (WS-I) TO WS-SCORE.
           IF SCORE-FAIL DISPLAY WS-SCORE ' FAIL'.
           IF SCORE-PASS DISPLAY WS-SCORE ' PASS'.
           IF SCORE-MERIT DISPLAY WS-SCORE ' MERIT'.
           IF SCORE-DISTINCTION DISPLAY WS-SCORE ' DISTINCTION'.
