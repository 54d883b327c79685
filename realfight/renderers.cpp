#include "realfight/renderers.h"

// The renderers by unit kind come with the sprite blitters; until then a scene shows its frame
// pictures, texts and icons.
void DrawFightScene(int, int, int) {}
