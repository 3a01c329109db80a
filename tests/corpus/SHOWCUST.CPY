           MOVE CR-BALANCE TO WS-EDITED.
           DISPLAY CR-ID '    ' CR-NAME '  ' WS-EDITED.
