       IDENTIFICATION DIVISION.
       PROGRAM-ID. AREALVL.
      * LEVEL NUMBERS AND A COPY STATEMENT THAT BEGIN IN AREA A, AND
      * NO ENVIRONMENT DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-ITEM.
       05  WS-CODE              PIC X(4) VALUE 'AB12'.
       05  WS-QTY               PIC 9(3) VALUE 142.
       88  WS-QTY-BIG           VALUE 100 THRU 999.
       05  WS-PARTS.
         10  WS-PART            PIC X(2) OCCURS 3 TIMES.
       01  WS-PRICE-REC.
       COPY PRICEREC REPLACING ==:PFX:== BY ==PR==
                               ==:LEN:== BY ==6==.
       77  WS-COUNT             PIC 9 VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE 123456 TO PR-AMOUNT
           MOVE 'XXYYZZ' TO WS-PARTS
           DISPLAY WS-CODE ' ' WS-QTY ' ' PR-AMOUNT ' ' PR-NOTE
           DISPLAY WS-PART (2)
           IF WS-QTY-BIG
               DISPLAY 'BIG'
           ELSE
               DISPLAY 'SMALL'
           END-IF
           STOP RUN.
