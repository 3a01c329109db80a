      * Two sections with paragraphs of the same names; the main line
      * names the one it means with IN or OF.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SECTQUAL.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  ORDER-COUNT         PIC 99 VALUE 0.
       01  STOCK-COUNT         PIC 99 VALUE 0.
       01  LOG-LINE            PIC X(30) VALUE SPACES.
       01  LOG-POS             PIC 99 VALUE 1.
       PROCEDURE DIVISION.
       CONTROL-PART SECTION.
       MAIN.
           PERFORM OPEN-UP IN ORDERS.
           PERFORM OPEN-UP IN STOCK.
           PERFORM COUNT-IT IN ORDERS 3 TIMES.
           PERFORM COUNT-IT OF STOCK THRU WRAP OF STOCK.
           PERFORM WRAP IN ORDERS.
           DISPLAY LOG-LINE.
           DISPLAY 'ORDERS ' ORDER-COUNT ' STOCK ' STOCK-COUNT.
           STOP RUN.
       ORDERS SECTION.
       OPEN-UP.
           STRING 'O' DELIMITED BY SIZE INTO LOG-LINE
               WITH POINTER LOG-POS.
       COUNT-IT.
           ADD 1 TO ORDER-COUNT.
           PERFORM NOTE-IT.
       NOTE-IT.
           STRING 'o' DELIMITED BY SIZE INTO LOG-LINE
               WITH POINTER LOG-POS.
       WRAP.
           STRING '/' DELIMITED BY SIZE INTO LOG-LINE
               WITH POINTER LOG-POS.
       STOCK SECTION.
       OPEN-UP.
           STRING 'S' DELIMITED BY SIZE INTO LOG-LINE
               WITH POINTER LOG-POS.
       COUNT-IT.
           ADD 2 TO STOCK-COUNT.
           PERFORM NOTE-IT.
       NOTE-IT.
           STRING 's' DELIMITED BY SIZE INTO LOG-LINE
               WITH POINTER LOG-POS.
       WRAP.
           STRING '|' DELIMITED BY SIZE INTO LOG-LINE
               WITH POINTER LOG-POS.
