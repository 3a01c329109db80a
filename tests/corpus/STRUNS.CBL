       IDENTIFICATION DIVISION.
       PROGRAM-ID. STRUNS.
       AUTHOR. L ANDERSSON.
       ENVIRONMENT DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-CSV              PIC X(40)
                               VALUE 'SMITH,JOHN,42,LONDON;UK'.
       01  WS-FIELDS.
           05  WS-LAST         PIC X(10).
           05  WS-FIRST        PIC X(10).
           05  WS-AGE          PIC X(3).
           05  WS-CITY         PIC X(10).
           05  WS-COUNTRY      PIC X(5).
       01  WS-DELIM            PIC X.
       01  WS-COUNT            PIC 99 VALUE 0.
       01  WS-PTR              PIC 99 VALUE 1.
       01  WS-OUT              PIC X(50) VALUE SPACES.
       01  WS-TEXT             PIC X(30) VALUE 'THE QUICK BROWN FOX'.
       01  WS-TALLY            PIC 99 VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           UNSTRING WS-CSV DELIMITED BY ',' OR ';'
               INTO WS-LAST WS-FIRST WS-AGE WS-CITY
                    WS-COUNTRY DELIMITER IN WS-DELIM
               TALLYING IN WS-COUNT
               ON OVERFLOW DISPLAY 'UNSTRING OVERFLOW'
           END-UNSTRING.
           DISPLAY 'FIELDS ' WS-COUNT ' LAST DELIM [' WS-DELIM ']'.
           STRING WS-FIRST DELIMITED BY SPACE
                  ' ' DELIMITED BY SIZE
                  WS-LAST DELIMITED BY SPACE
                  ', AGED ' DELIMITED BY SIZE
                  WS-AGE DELIMITED BY SPACE
                  ' OF ' DELIMITED BY SIZE
                  WS-CITY DELIMITED BY SPACE
               INTO WS-OUT WITH POINTER WS-PTR
               ON OVERFLOW DISPLAY 'STRING OVERFLOW'
               NOT ON OVERFLOW DISPLAY 'STRING OK'
           END-STRING.
           DISPLAY '[' WS-OUT ']'.
           DISPLAY 'POINTER ' WS-PTR.
           INSPECT WS-TEXT TALLYING WS-TALLY FOR ALL 'O'.
           DISPLAY 'O COUNT ' WS-TALLY.
           INSPECT WS-TEXT REPLACING ALL ' ' BY '-'
               AFTER INITIAL 'QUICK'.
           DISPLAY WS-TEXT.
           INSPECT WS-TEXT CONVERTING 'ABCDEFGHIJ' TO 'abcdefghij'.
           DISPLAY WS-TEXT.
           STOP RUN.
