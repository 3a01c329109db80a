       IDENTIFICATION DIVISION.
       PROGRAM-ID. REDEFRN.
       AUTHOR. T WILKINSON.
       DATE-WRITTEN. 09/09/84.
       ENVIRONMENT DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-DATE-AREA.
           05  WS-DATE                 PIC 9(8) VALUE 19840909.
           05  WS-DATE-PARTS REDEFINES WS-DATE.
               10  WS-YEAR             PIC 9(4).
               10  WS-MONTH            PIC 99.
               10  WS-DAY              PIC 99.
       01  CUSTOMER-RECORD.
           05  CUST-ID                 PIC X(6) VALUE 'C00042'.
           05  CUST-NAME.
               10  CUST-FIRST          PIC X(10) VALUE 'MARGARET'.
               10  CUST-LAST           PIC X(12) VALUE 'HAMILTON'.
           05  CUST-ADDRESS.
               10  CUST-STREET         PIC X(20) VALUE '12 KING STREET'.
               10  CUST-CITY           PIC X(12) VALUE 'LEEDS'.
               10  CUST-POST           PIC X(8) VALUE 'LS1 4AB'.
           05  CUST-BALANCE            PIC S9(5)V99 COMP-3
                                       VALUE -1234.56.
           66  CUST-FULL-NAME RENAMES CUST-FIRST THRU CUST-LAST.
           66  CUST-LOCATION RENAMES CUST-CITY THRU CUST-POST.
           66  CUST-KEY RENAMES CUST-ID.
       01  WS-AMOUNT-AREA.
           05  WS-AMOUNT-X             PIC X(7).
           05  WS-AMOUNT-9 REDEFINES WS-AMOUNT-X PIC 9(5)V99.
       01  WS-BINARY-AREA.
           05  WS-HALF                 PIC S9(4) COMP VALUE 258.
           05  WS-HALF-BYTES REDEFINES WS-HALF PIC XX.
       01  WS-EDIT                     PIC -ZZ,ZZ9.99.
       01  WS-UNION.
           05  WS-KIND                 PIC X VALUE 'N'.
           05  WS-BODY                 PIC X(10) VALUE '0000012345'.
           05  WS-BODY-NUM REDEFINES WS-BODY
                                       PIC 9(8)V99.
           05  WS-BODY-TXT REDEFINES WS-BODY.
               10  WS-BODY-HEAD        PIC X(4).
               10  WS-BODY-TAIL        PIC X(6).
       PROCEDURE DIVISION.
       MAIN-PARA.
           DISPLAY 'YEAR ' WS-YEAR ' MONTH ' WS-MONTH ' DAY ' WS-DAY.
           MOVE 20240229 TO WS-DATE.
           DISPLAY 'NEW DATE ' WS-DAY '/' WS-MONTH '/' WS-YEAR.
           DISPLAY 'NAME [' CUST-FULL-NAME ']'.
           DISPLAY 'LOCATION [' CUST-LOCATION ']'.
           DISPLAY 'KEY ' CUST-KEY.
           MOVE CUST-BALANCE TO WS-EDIT.
           DISPLAY 'BALANCE ' WS-EDIT.
           MOVE '0012550' TO WS-AMOUNT-X.
           ADD 1 TO WS-AMOUNT-9.
           DISPLAY 'AMOUNT ' WS-AMOUNT-X.
           MOVE WS-BODY-NUM TO WS-EDIT.
           DISPLAY 'BODY ' WS-EDIT ' HEAD ' WS-BODY-HEAD
               ' TAIL ' WS-BODY-TAIL.
           IF WS-HALF-BYTES = X'0102'
               DISPLAY 'BIG ENDIAN HALFWORD'
           ELSE
               DISPLAY 'OTHER HALFWORD'.
           STOP RUN.
