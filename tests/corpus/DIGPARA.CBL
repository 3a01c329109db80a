      * Invoice totals with numbered paragraphs, as older shops wrote
      * them: the paragraph names are made of digits only.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DIGPARA.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  LINE-TABLE.
           05  LINE-AMOUNT     PIC 9(4)V99 OCCURS 5 TIMES.
       01  IX                  PIC 9.
       01  TOTAL               PIC 9(6)V99 VALUE 0.
       01  TAX                 PIC 9(5)V99 VALUE 0.
       01  DISCOUNT-CODE       PIC 9 VALUE 2.
       01  EDITED              PIC ZZZ,ZZ9.99.
       PROCEDURE DIVISION.
       100.
           PERFORM 200 THRU 299.
           PERFORM 300 5 TIMES.
           PERFORM 400.
           GO TO 900.
       200.
           MOVE 10.50 TO LINE-AMOUNT (1).
           MOVE 20 TO LINE-AMOUNT (2).
           MOVE 3 TO LINE-AMOUNT (3).
           MOVE 400.25 TO LINE-AMOUNT (4).
           MOVE 5 TO LINE-AMOUNT (5).
           MOVE 0 TO IX.
       299.
           EXIT.
       300.
           ADD 1 TO IX.
           ADD LINE-AMOUNT (IX) TO TOTAL.
       400.
           PERFORM 3 TIMES
               ADD 1 TO TAX
           END-PERFORM.
           COMPUTE TAX = TAX + TOTAL * 0.08.
           GO TO 410 420 DEPENDING ON DISCOUNT-CODE.
           DISPLAY 'NO DISCOUNT'.
           GO TO 499.
       410.
           SUBTRACT 5 FROM TOTAL.
           GO TO 499.
       420.
           SUBTRACT 10 FROM TOTAL.
       499.
           EXIT.
       900.
           MOVE TOTAL TO EDITED.
           DISPLAY 'TOTAL ' EDITED.
           MOVE TAX TO EDITED.
           DISPLAY 'TAX   ' EDITED.
           STOP RUN.
