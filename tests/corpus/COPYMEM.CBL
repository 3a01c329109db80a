000100* COPYMEM - CUSTOMER LISTING BUILT FROM COPY MEMBERS              CPYMEM  
000200 IDENTIFICATION DIVISION.                                         CPYMEM  
000300   PROGRAM-ID.  COPYMEM.                                          CPYMEM  
000400   AUTHOR.   B OKAFOR.                                            CPYMEM  
000500   DATE-WRITTEN.   1989-06-30.                                    CPYMEM  
000600* --------------------------------------------------              CPYMEM  
000700 ENVIRONMENT DIVISION.                                            CPYMEM  
000800 CONFIGURATION SECTION.                                           CPYMEM  
000900 SOURCE-COMPUTER.   GNU-LINUX.                                    CPYMEM  
001000 OBJECT-COMPUTER.   GNU-LINUX.                                    CPYMEM  
001100 INPUT-OUTPUT SECTION.                                            CPYMEM  
001200 FILE-CONTROL.                                                    CPYMEM  
001300     SELECT   CUST-FILE   ASSIGN   TO   'COPYCUS.DAT'             CPYMEM  
001400         ORGANIZATION   IS   LINE   SEQUENTIAL.                   CPYMEM  
001500                                                                  CPYMEM  
001600     EJECT                                                        CPYMEM  
001700 DATA DIVISION.                                                   CPYMEM  
001800 FILE SECTION.                                                    CPYMEM  
001900 FD  CUST-FILE                                                    CPYMEM  
002000     LABEL RECORDS ARE STANDARD.                                  CPYMEM  
002100 01  CUST-FILE-REC.                                               CPYMEM  
002200     COPY CUSTREC.                                                CPYMEM  
002300 WORKING-STORAGE SECTION.                                         CPYMEM  
002400* SWITCHES AND COUNTERS                                           CPYMEM  
002500 01    WS-EOF     PIC   X     VALUE   'N'.                        CPYMEM  
002600         88   END-OF-CUSTOMERS      VALUE   'Y'.                  CPYMEM  
002700   01  WS-COUNT   PIC 9(3)   COMP-3   VALUE ZERO.                 CPYMEM  
002800 01  WS-TOTAL     PIC S9(7)V99  VALUE ZERO.                       CPYMEM  
002900 01  WS-EDITED    PIC ZZZ,ZZ9.99-.                                CPYMEM  
003000     SKIP2                                                        CPYMEM  
003100 01  WS-HEADER.                                                   CPYMEM  
003200     05  FILLER   PIC X(10)  VALUE  'CUST-ID'.                    CPYMEM  
003300     05  FILLER   PIC X(22)  VALUE  'NAME'.                       CPYMEM  
003400     05  FILLER   PIC X(12)  VALUE  'BALANCE'.                    CPYMEM  
003500 PROCEDURE DIVISION.                                              CPYMEM  
003600/ MAIN CONTROL                                                    CPYMEM  
003700 MAIN-CTL.                                                        CPYMEM  
003800     OPEN INPUT CUST-FILE.                                        CPYMEM  
003900     DISPLAY WS-HEADER.                                           CPYMEM  
004000     PERFORM READ-CUST.                                           CPYMEM  
004100     PERFORM LIST-ONE UNTIL END-OF-CUSTOMERS.                     CPYMEM  
004200     CLOSE CUST-FILE.                                             CPYMEM  
004300     MOVE WS-TOTAL TO WS-EDITED.                                  CPYMEM  
004400     DISPLAY 'CUSTOMERS ' WS-COUNT ' TOTAL ' WS-EDITED.           CPYMEM  
004500     STOP RUN.                                                    CPYMEM  
004600     SKIP1                                                        CPYMEM  
004700  READ-CUST.                                                      CPYMEM  
004800     READ CUST-FILE AT END SET END-OF-CUSTOMERS TO TRUE.          CPYMEM  
004900     EJECT                                                        CPYMEM  
005000 LIST-ONE.                                                        CPYMEM  
005100     COPY SHOWCUST.                                               CPYMEM  
005200     ADD 1 TO WS-COUNT.                                           CPYMEM  
005300     ADD CR-BALANCE TO WS-TOTAL.                                  CPYMEM  
005400     PERFORM READ-CUST.                                           CPYMEM  
