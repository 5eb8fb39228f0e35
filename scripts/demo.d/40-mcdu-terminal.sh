# mcdu-terminal: at the top right, right of the server's window.
h=$(make_home mcdu-terminal)
first_layout mcdu-terminal "$h" 1241 0
start mcdu-terminal "$h"
