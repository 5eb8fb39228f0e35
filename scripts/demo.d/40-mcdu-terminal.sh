# mcdu-terminal: below the FCU on the left.
h=$(make_home mcdu-terminal)
first_layout mcdu-terminal "$h" 0 316
start mcdu-terminal "$h"
