// The drawing state every screen expects to find when it starts: the whole
// display, no shift, white, opaque, unscaled, unturned, alpha blending.
#pragma once

void ResetDrawingState();
