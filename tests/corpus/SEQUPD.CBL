       IDENTIFICATION DIVISION.
       PROGRAM-ID. SEQUPD.
       AUTHOR.
           R HALVORSEN, DATA CENTRE TWO.
       INSTALLATION. HEAD OFFICE BATCH.
       DATE-WRITTEN.
           03/11/87.
       DATE-COMPILED.
       SECURITY. INTERNAL USE ONLY.
      *----------------------------------------------------------------
      * MASTER FILE UPDATE. TRANSACTIONS ARE SORTED BY ACCOUNT, THEN
      * MATCHED AGAINST THE OLD MASTER TO WRITE THE NEW MASTER.
      *----------------------------------------------------------------
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       SOURCE-COMPUTER. IBM-370.
       OBJECT-COMPUTER. IBM-370.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TRANS-IN     ASSIGN TO 'SEQTRAN.DAT'
                               ORGANIZATION IS LINE SEQUENTIAL.
           SELECT SORT-WORK    ASSIGN TO 'SORTWK1'.
           SELECT TRANS-SORTED ASSIGN TO 'SEQSRT.TMP'
                               ORGANIZATION IS LINE SEQUENTIAL.
      * THE OLD MASTER CARRIES A FILE STATUS FOR THE OPEN CHECK
           SELECT OLD-MASTER   ASSIGN TO 'SEQMAST.DAT'
                               ORGANIZATION IS LINE SEQUENTIAL
                               FILE STATUS IS WS-OM-STATUS.
           SELECT NEW-MASTER   ASSIGN TO 'SEQNEW.OUT'
                               ORGANIZATION LINE SEQUENTIAL
                               ACCESS MODE IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  TRANS-IN
           LABEL RECORDS ARE STANDARD
           DATA RECORD IS TRANS-IN-REC.
       01  TRANS-IN-REC                PIC X(40).
       SD  SORT-WORK
           DATA RECORD IS SORT-REC.
       01  SORT-REC.
           05  SR-ACCOUNT              PIC 9(6).
           05  SR-CODE                 PIC X.
           05  SR-AMOUNT               PIC 9(7)V99.
           05  FILLER                  PIC X(24).
       FD  TRANS-SORTED
           LABEL RECORDS ARE STANDARD
           RECORD CONTAINS 40 CHARACTERS.
       01  TRANS-REC.
           05  TR-ACCOUNT              PIC 9(6).
           05  TR-CODE                 PIC X.
               88  TR-DEPOSIT          VALUE 'D'.
               88  TR-WITHDRAWAL       VALUE 'W'.
               88  TR-CLOSE            VALUE 'C'.
           05  TR-AMOUNT               PIC 9(7)V99.
           05  FILLER                  PIC X(24).
       FD  OLD-MASTER
           LABEL RECORDS ARE STANDARD.
       01  OLD-MASTER-REC.
           05  OM-ACCOUNT              PIC 9(6).
           05  OM-NAME                 PIC X(20).
           05  OM-BALANCE              PIC S9(7)V99
                                       SIGN IS LEADING SEPARATE.
       FD  NEW-MASTER
           LABEL RECORDS ARE STANDARD.
       01  NEW-MASTER-REC              PIC X(36).
       WORKING-STORAGE SECTION.
       77  WS-OM-STATUS                PIC XX VALUE SPACES.
       77  WS-READS                    PIC 9(5) COMP VALUE ZERO.
       01  WS-SWITCHES.
           05  WS-TRANS-EOF            PIC X VALUE 'N'.
               88  TRANS-AT-END              VALUE 'Y'.
           05  WS-MAST-EOF             PIC X VALUE 'N'.
               88  MAST-AT-END               VALUE 'Y'.
       01  WS-COUNTS.
           05  WS-APPLIED              PIC 9(5) VALUE 0.
           05  WS-REJECTED             PIC 9(5) VALUE 0.
           05  WS-CLOSED               PIC 9(5) VALUE 0.
       01  WS-DISPLAY-AMT              PIC -(7)9.99.
       PROCEDURE DIVISION.
       MAIN-LINE SECTION.
       A000.
           SORT SORT-WORK ON ASCENDING KEY SR-ACCOUNT
               USING TRANS-IN GIVING TRANS-SORTED.
           OPEN INPUT TRANS-SORTED OLD-MASTER
                OUTPUT NEW-MASTER.
           IF WS-OM-STATUS NOT = '00'
               DISPLAY 'OLD MASTER OPEN FAILED ' WS-OM-STATUS
               STOP RUN.
           PERFORM R100 THRU R100-EXIT.
           PERFORM R200.
           PERFORM U100 THRU U900
               UNTIL TRANS-AT-END AND MAST-AT-END.
           CLOSE TRANS-SORTED OLD-MASTER NEW-MASTER.
           DISPLAY 'APPLIED  ' WS-APPLIED.
           DISPLAY 'REJECTED ' WS-REJECTED.
           DISPLAY 'CLOSED   ' WS-CLOSED.
           STOP RUN.
       R100.
           READ TRANS-SORTED
               AT END MOVE 'Y' TO WS-TRANS-EOF
                      MOVE 999999 TO TR-ACCOUNT.
       R100-EXIT.
           EXIT.
       R200.
           READ OLD-MASTER
               AT END MOVE 'Y' TO WS-MAST-EOF
                      MOVE 999999 TO OM-ACCOUNT.
           ADD 1 TO WS-READS.
       U100.
           IF TR-ACCOUNT < OM-ACCOUNT
               ADD 1 TO WS-REJECTED
               DISPLAY 'NO MASTER FOR ' TR-ACCOUNT
               PERFORM R100 THRU R100-EXIT
               GO TO U900.
           IF TR-ACCOUNT > OM-ACCOUNT
               WRITE NEW-MASTER-REC FROM OLD-MASTER-REC
               PERFORM R200
               GO TO U900.
           IF TR-DEPOSIT
               ADD TR-AMOUNT TO OM-BALANCE
               ADD 1 TO WS-APPLIED
           ELSE
               IF TR-WITHDRAWAL
                   SUBTRACT TR-AMOUNT FROM OM-BALANCE
                   ADD 1 TO WS-APPLIED
               ELSE
                   IF TR-CLOSE
                       ADD 1 TO WS-CLOSED
                       MOVE 0 TO OM-BALANCE
                   ELSE
                       ADD 1 TO WS-REJECTED.
           MOVE OM-BALANCE TO WS-DISPLAY-AMT.
           DISPLAY TR-ACCOUNT ' ' TR-CODE ' ' WS-DISPLAY-AMT.
           PERFORM R100 THRU R100-EXIT.
       U900.
           EXIT.
