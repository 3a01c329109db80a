           05  :PFX:-AMOUNT       PIC 9(:LEN:).
           05  :PFX:-NOTE         PIC X(10) VALUE 'PRICE'.
