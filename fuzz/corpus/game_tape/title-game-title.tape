# A game from the title screen to a game over and back, for the whole-game tests (played
# with --seed 20261216 --fixed-clock). Lines: <frames> <held keys> <pressed keys> <mouse x> <mouse y>
# The demo pilot's first 110 frames (recorded): it starts a game and scores.
19 - - 0 0
1 D8 D8 0 0
14 - - 0 0
1 D8 D8 192 16
53 - - 192 16
1 D8 D8 608 16
2 - - 608 16
1 D8 D8 352 16
16 - - 352 16
1 D8 D8 608 16
1 - - 608 16
# Up to the top row, then sweep across it until something lands on the ship.
28 C8 - 608 16
18 CB - 608 16
38 CD - 608 16
38 CB - 608 16
38 CD - 608 16
# Well after the game over, fire returns to the title.
19 - - 320 240
1 D8 D8 320 240
50 - - 320 240
