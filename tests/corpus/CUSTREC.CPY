           05  CR-ID               PIC X(6).
           05  CR-NAME             PIC X(20).
           05  CR-BALANCE          PIC S9(5)V99
                                   SIGN IS TRAILING SEPARATE.
